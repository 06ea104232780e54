/*
 * Finds file names whose bytes are lost when Qt turns them into a QString, and writes them in a
 * readable form. The folder itself is searched first, then each folder below it, and the search
 * stops at the first hit. Names are read with readdir(), since only the raw bytes show the loss.
 */
#include "Platform/System/UndecodableNames.h"

#include <QDirIterator>
#include <QFile>
#include <QStringDecoder>

#include <cstring>
#include <memory>

#include <dirent.h>

QString UndecodableNames::firstBelow(const QString& folder)
{
    if (QString found = firstIn(folder); !found.isEmpty())
        return found;
    // A subfolder with an undecodable name need not be listed here: the search of its parent has
    // already returned it.
    QDirIterator it(folder, QDir::Dirs | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QFileInfo entry = it.nextFileInfo();
        if (entry.isSymLink())
            continue;
        if (QString found = firstIn(entry.filePath()); !found.isEmpty())
            return found;
    }
    return QString();
}

QString UndecodableNames::firstIn(const QString& folder)
{
    const QList<QByteArray> names = namesIn(folder, 1);
    return names.isEmpty() ? QString() : folder + "/" + escaped(names.first());
}

QList<QByteArray> UndecodableNames::namesIn(const QString& folder, qsizetype most)
{
    QList<QByteArray> names;
    const std::unique_ptr<DIR, int (*)(DIR*)> dir(::opendir(QFile::encodeName(folder).constData()),
                                                  ::closedir);
    if (!dir)
        return names;
    while (names.size() < most) {
        const dirent* entry = ::readdir(dir.get());
        if (!entry)
            break;
        const QByteArray name(entry->d_name);
        // A bad byte decodes to U+FFFD, which encodes as other bytes, so the round trip differs.
        if (QFile::encodeName(QFile::decodeName(name)) != name)
            names << name;
    }
    return names;
}

QString UndecodableNames::escaped(const QByteArray& name)
{
    QString text;
    // For the bytes a, FF, b the run shrinks to "a", FF is escaped, then "b" follows: a\xFFb.
    for (qsizetype i = 0; i < name.size();) {
        // The longest run from i that decodes whole.
        qsizetype end = name.size();
        while (end > i) {
            // Stateless makes a sequence cut off at the run's end an error instead of being held
            // back.
            QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
            const QString part = decoder.decode(name.mid(i, end - i));
            if (!decoder.hasError()) {
                text += part;
                break;
            }
            --end;
        }
        if (end > i) {
            i = end;
            continue;
        }
        text += QStringLiteral("\\x") + QString::number(uchar(name[i]), 16).toUpper().rightJustified(2, '0');
        ++i;
    }
    return text;
}
