/*
 * Composes the names of numbered files, finds the first one already on disk, and proposes a path
 * for a new export. The search works backwards from the folder's list: it cuts the counter out of
 * a name, tests its range, then composes the name again and compares. Composing and searching
 * therefore have to agree on the underscore and the padding.
 */
#include "Export/ExportFileNames.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

QString ExportFileNames::ExportPictureComposeFileName(const QString& base, long counter, int digits,
                                                      const QString& extension)
{
    QString number = QString::number(counter);
    if (number.size() < digits)
        number.prepend(QString(digits - number.size(), QLatin1Char('0')));
    // The three-argument arg fills the markers in one pass, so a "%1" inside the base is left
    // alone.
    return QStringLiteral("%1_%2%3").arg(base, number, extension);
}

int ExportFileNames::DigitsOfCounter(int popUpTag, int lastFrame)
{
    // With this tag a last frame of 1200 gives 4 digits; another tag is itself the number of
    // digits.
    if (popUpTag == kDigitsOfLastFrame)
        return static_cast<int>(QString::number(lastFrame).size());
    return popUpTag;
}

QString ExportFileNames::FirstExistingFile(const QString& base, long firstCounter, int count, int digits,
                                           const QString& extension)
{
    const QFileInfo baseInfo(base);
    const QString prefix = baseInfo.fileName() + QLatin1Char('_');
    const QDir folder = baseInfo.absoluteDir();
    // Hidden files are listed too, since a base name that starts with a dot makes such files on
    // Unix.
    for (const QString& name : folder.entryList(QDir::Files | QDir::Hidden, QDir::Name)) {
        // The size test leaves at least one character between prefix and extension for the
        // counter.
        if (!name.startsWith(prefix) || !name.endsWith(extension) ||
            name.size() <= prefix.size() + extension.size())
            continue;
        bool isNumber = false;
        const long counter =
            name.mid(prefix.size(), name.size() - prefix.size() - extension.size()).toLong(&isNumber);
        // From 10 with a count of 3, the counters 10 to 12 pass.
        if (!isNumber || counter < firstCounter || counter - firstCounter >= count)
            continue;
        // "_7" and "_007" are different files: only the name the sequence writes counts.
        if (QFileInfo(ExportPictureComposeFileName(prefix.chopped(1), counter, digits, extension))
                .fileName() == name)
            return folder.filePath(name);
    }
    return {};
}

QString ExportFileNames::SuggestedPath(const QString& lastFolder, const QString& documentFile,
                                       const QString& suffix, const QString& untitled)
{
    const QString documentFolder =
        documentFile.isEmpty() ? QString() : QFileInfo(documentFile).absolutePath();
    const QString candidates[] = {lastFolder, documentFolder,
                                  QStandardPaths::writableLocation(QStandardPaths::DesktopLocation)};
    // Stays the answer when no candidate is an existing folder.
    QString folder = QDir::homePath();
    for (const QString& candidate : candidates) {
        if (!candidate.isEmpty() && QFileInfo(candidate).isDir()) {
            folder = candidate;
            break;
        }
    }
    // Only the last extension is dropped: "a.b.c" gives "a.b" before the suffix.
    const QString name =
        documentFile.isEmpty() ? untitled : QFileInfo(documentFile).completeBaseName() + suffix;
    return QDir(folder).filePath(name);
}
