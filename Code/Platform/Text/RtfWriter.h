#pragma once

#include <QByteArray>
#include <QColor>
#include <QHash>
#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

class QImage;
class QTextBlock;
class QTextCharFormat;
class QTextDocument;
class QTextImageFormat;

// Writes a rich text as the RTF that RtfReader reads back to the same text: fonts, sizes, bold, italic,
// underline, colours with their opacity, alignment, indents, tab stops, stroke, shadow and pictures (PNG,
// embedded or kept in the .rtfd folder beside the text).
class RtfWriter
{
public:
    // The file name under which an .rtfd folder keeps a picture; unset: pictures are embedded.
    using AttachmentNamer = std::function<QString(const QImage& picture)>;

    void setAttachmentNamer(AttachmentNamer namer) { mNameAttachment = std::move(namer); }

    QByteArray write(const QTextDocument& document);

private:
    struct Font
    {
        QString family;
        double pointSize = 12.0;
    };

    void collectTables(const QTextDocument& document);
    Font fontOf(const QTextCharFormat& format) const;
    int fontIndex(const QString& family);
    int colourIndex(const QColor& colour);
    void writeTables();
    void writeBlock(const QTextBlock& block);
    void writeRun(const QTextCharFormat& format, const QString& text);
    void writePicture(const QTextImageFormat& format);
    void writeText(const QString& text);

    AttachmentNamer mNameAttachment;
    const QTextDocument* mDocument = nullptr;
    QByteArray mOut;
    QStringList mFamilies;
    QHash<QString, int> mFamilyIndexes;
    std::vector<QColor> mColours;
    QHash<QRgb, int> mColourIndexes;
};
