// Kills a process with SIGKILL at random moments while it saves a document over and over, as a crash or a
// power cut would, and checks after each kill what the user would find: the document readable and wholly
// one of the versions saved, and, once the document is next opened, no file beside it. Usage:
//   SaveKills <empty folder> <kills> <unnamed|named> [random seed]
// "named" saves as on a file system without unnamed temporary files. bench/save_kills.sh runs both.

#include "Platform/PropertyList/PropertyListCodec.h"
#include "Platform/PropertyList/Value.h"
#include "Platform/System/AtomicSaveFile.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTextStream>

#include <csignal>
#include <random>

#include <sys/wait.h>
#include <unistd.h>

namespace {

// A document of a few megabytes, so that a kill can fall anywhere in a save.
Dict documentVersion(int version)
{
    ValueArray sprites;
    for (int i = 0; i < 3000; ++i)
        sprites.push_back(Dict{{"name", QString("Sprite %1").arg(i)},
                               {"kind", 3},
                               {"padding", QByteArray(512, char(i + version))}});
    return Dict{{"fileVersion", 160000}, {"gEndTime", 100 + version}, {"sprites", sprites}};
}

QByteArray contentsOf(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QStringList othersBeside(const QString& folder, const QString& document)
{
    QStringList others =
        QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    others.removeAll(document);
    return others;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    QTextStream out(stdout);
    const QStringList arguments = application.arguments();
    if (arguments.size() < 4 || (arguments[3] != "unnamed" && arguments[3] != "named")) {
        out << "usage: SaveKills <empty folder> <kills> <unnamed|named> [random seed]" << Qt::endl;
        return 2;
    }
    const QString folder = arguments[1];
    const int kills = arguments[2].toInt();
    const bool unnamed = arguments[3] == "unnamed";
    std::mt19937 random(arguments.size() > 4 ? arguments[4].toUInt() : 52u);
    QDir().mkpath(folder);
    const QString name = QStringLiteral("Anim.ovx");
    const QString document = folder + "/" + name;

    const Dict versions[] = {documentVersion(0), documentVersion(1)};
    QByteArray written[2];
    for (int v = 0; v < 2; ++v) {
        if (!PropertyListCodec::writeFile(document, versions[v], PropertyListCodec::Format::Xml, nullptr))
            return 1;
        written[v] = contentsOf(document);
    }
    QElapsedTimer timer;
    timer.start();
    PropertyListCodec::writeFile(document, versions[1], PropertyListCodec::Format::Xml, nullptr);
    const qint64 saveMicroseconds = std::max<qint64>(timer.nsecsElapsed() / 1000, 1000);

    int readable = 0;
    int whole = 0;
    int leftTemporaries = 0;
    int leftAfterOpen = 0;
    for (int kill = 0; kill < kills; ++kill) {
        // The child says when it begins saving, so that the moments are drawn within its saves and not
        // within its start.
        int started[2];
        if (pipe(started) != 0)
            return 1;
        const pid_t child = fork();
        if (child < 0)
            return 1;
        if (child == 0) {
            AtomicSaveFile::setUnnamedTemporariesAllowed(unnamed);
            // The moments are drawn over two of the child's own saves, after a first one that says how long
            // its saves take (fsync included, which the parent's warm saves may not wait for).
            QElapsedTimer childTimer;
            childTimer.start();
            PropertyListCodec::writeFile(document, versions[0], PropertyListCodec::Format::Xml, nullptr);
            const qint64 childSave = std::max<qint64>(childTimer.nsecsElapsed() / 1000, 1000);
            (void)!write(started[1], &childSave, sizeof childSave);
            for (int i = 1;; ++i)
                PropertyListCodec::writeFile(document, versions[i % 2], PropertyListCodec::Format::Xml, nullptr);
        }
        qint64 childSave = saveMicroseconds;
        (void)!read(started[0], &childSave, sizeof childSave);
        close(started[0]);
        close(started[1]);
        usleep(useconds_t(std::uniform_int_distribution<qint64>(0, 2 * childSave)(random)));
        ::kill(child, SIGKILL);
        int status = 0;
        waitpid(child, &status, 0);

        const QByteArray left = contentsOf(document);
        readable += PropertyListCodec::readFile(document, nullptr) ? 1 : 0;
        whole += left == written[0] || left == written[1] ? 1 : 0;
        leftTemporaries += othersBeside(folder, name).isEmpty() ? 0 : 1;
        // What opening the document does first.
        AtomicSaveFile::removeLeftovers(folder);
        leftAfterOpen += int(othersBeside(folder, name).size());
    }
    out << (unnamed ? "unnamed temporaries" : "named temporaries") << ": " << kills << " kills, one save "
        << saveMicroseconds / 1000 << " ms; readable " << readable << "/" << kills << ", a whole version "
        << whole << "/" << kills << "; kills that left a temporary " << leftTemporaries
        << "; files left after the next open " << leftAfterOpen << Qt::endl;
    return readable == kills && whole == kills && leftAfterOpen == 0 ? 0 : 1;
}
