#pragma once

#include <QString>

#include <memory>

class QTextDocument;

// Rich-text files as users drop them and as the program keeps them: an .rtf file, or an .rtfd folder that
// holds "TXT.rtf" and the pictures it names. Files come from strangers: regular files only, bounded
// sizes, and attachment names never leave the folder.
class RichTextFile
{
public:
    static constexpr qint64 kMaxTextBytes = 64 * 1024 * 1024;
    static constexpr qint64 kMaxAttachmentBytes = 32 * 1024 * 1024;

    // The text of an .rtf file or .rtfd folder; null with a sentence naming the file and the reason.
    static std::unique_ptr<QTextDocument> read(const QString& path, QString* error);
    // Writes an .rtfd folder: "TXT.rtf" and one PNG file per picture.
    static bool writeFolder(const QTextDocument& text, const QString& folderPath, QString* error);

private:
    static QByteArray readBounded(const QString& path, qint64 limit, QString* reason);
};
