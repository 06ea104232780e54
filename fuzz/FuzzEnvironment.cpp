/*
 * Gives the fuzz targets their shared process state: function-local statics hold the application
 * and the scratch folder, each made on first use and kept until the process exits.
 */
#include "FuzzEnvironment.h"

#include "Platform/PropertyList/PropertyListCodec.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>

void FuzzEnvironment::ensure()
{
    static int argc = 1;
    static char name[] = "fuzz";
    static char* argv[] = {name, nullptr};
    // No alert service is installed: alerts go to the log and take their default button.
    static QCoreApplication application(argc, argv);
}

QString FuzzEnvironment::writeScratchFile(const QString& fileName, const uint8_t* data, size_t size)
{
    static QTemporaryDir folder;
    const QString path = folder.filePath(fileName);
    QFile file(path);
    // Truncating drops the rest of a longer earlier input under the same name. The path is
    // answered even if opening fails.
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        file.write(reinterpret_cast<const char*>(data), static_cast<qint64>(size));
    return path;
}

std::optional<Value> FuzzEnvironment::propertyList(const uint8_t* data, size_t size)
{
    QString error;
    return PropertyListCodec::fromData(QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)),
                                       &error);
}
