#pragma once

#include <QByteArray>
#include <QColor>
#include <QHash>
#include <QString>
#include <QStringList>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextOption>

#include <functional>
#include <vector>

class QImage;
class QTextDocument;

// Reads the RTF the program writes and the rich text users drop on it: font and colour tables, family,
// size, bold, italic, underline, colour, paragraph alignment, indents and tab stops, \uN and \'hh characters,
// stroke width and colour, shadow, PNG and JPEG pictures (embedded, or attached to an .rtfd folder).
// Everything else is skipped. The bytes come from strangers: the input, the nesting, the tables and the
// pictures are bounded.
class RtfReader
{
public:
    // The bytes of an .rtfd folder's attachment by its file name; empty when there is none.
    using AttachmentLoader = std::function<QByteArray(const QString& name)>;

    static constexpr qsizetype kMaxInputBytes = 64 * 1024 * 1024;
    static constexpr int kMaxGroupDepth = 256;
    static constexpr int kMaxTableEntries = 4096;
    static constexpr qsizetype kMaxPictureBytes = 32 * 1024 * 1024;
    static constexpr int kMaxPictures = 1000;
    static constexpr int kMaxPictureSide = 16384;
    static constexpr int kMaxTabStops = 64;
    // Indents and tab stops, in twips.
    static constexpr int kMaxIndent = 20 * 20000;

    void setAttachmentLoader(AttachmentLoader loader) { mLoadAttachment = std::move(loader); }

    // Replaces the document's content. False, with errorString(), when the bytes are no RTF or pass a
    // bound; the document then holds what was read before the fault.
    bool read(const QByteArray& rtf, QTextDocument& document);
    QString errorString() const { return mError; }

    // Whether the bytes start as RTF does.
    static bool looksLikeRtf(const QByteArray& bytes);

private:
    enum class Destination
    {
        Text,
        FontTable,
        ColorTable,
        ExpandedColorTable,
        Picture,
        Attachment,
        Skip
    };

    struct State
    {
        Destination destination = Destination::Text;
        int font = -1;
        int halfPoints = 24;
        bool bold = false;
        bool italic = false;
        bool underline = false;
        int colour = 0;
        int strokeWidth = 0;
        int strokeColour = 0;
        bool shadow = false;
        int shadowX = 0;
        int shadowY = 0;
        int shadowBlur = 0;
        int shadowColour = 0;
        int unicodeSkip = 1;
        Qt::Alignment alignment = Qt::AlignLeft;
        int firstIndent = 0;
        int leftIndent = 0;
        int rightIndent = 0;
        QList<QTextOption::Tab> tabs;
        QTextOption::TabType nextTabType = QTextOption::LeftTab;
    };

    struct Picture
    {
        QByteArray hex;
        QByteArray format;
        int goalWidth = 0;
        int goalHeight = 0;
    };

    bool parse(const QByteArray& rtf);
    bool openGroup();
    bool closeGroup();
    bool controlWord(const QByteArray& word, bool hasParameter, int parameter);
    bool destinationWord(const QByteArray& word);
    void characterWord(const QByteArray& word, bool hasParameter, int parameter);
    bool paragraphWord(const QByteArray& word, int parameter);
    void tableWord(const QByteArray& word, int parameter);
    void textByte(char byte);
    void textCharacter(QChar character);
    void endOfTableEntry();
    void flushText();
    QString takePendingText();
    void newParagraph();
    void applyParagraphFormat();
    bool finishPicture();
    void finishAttachment();
    void insertImage(const QImage& image, double widthPoints, double heightPoints);
    static QImage decodeImage(const QByteArray& bytes, const QByteArray& format);
    QString decode(const QByteArray& bytes) const;
    QTextCharFormat characterFormat() const;
    QColor tableColour(int index) const;
    bool fail(const QString& reason);

    AttachmentLoader mLoadAttachment;
    QString mError;
    QTextDocument* mDocument = nullptr;
    QTextCursor mCursor;
    std::vector<State> mStates;
    QString mPending;
    QByteArray mPendingBytes;
    QByteArray mCodePage = "windows-1252";
    int mSkipCharacters = 0;
    bool mStarred = false;
    bool mDropAttachmentCharacter = false;

    // Tables.
    QHash<int, QString> mFonts;
    int mFontNumber = -1;
    std::vector<QColor> mColours;
    std::vector<double> mAlphas;
    std::vector<int> mColourValues;
    bool mColourHasValues = false;

    Picture mPicture;
    QByteArray mAttachmentName;
    int mPictureCount = 0;
};
