/*
 * Checks RtfReader and RtfWriter in memory, without files. One test builds a document with many
 * attributes, writes it and compares what is read back; the others feed hand-written RTF to the
 * reader and check its characters, its attributes, its refusals and its handling of bad pictures.
 * Most go through readRtf, which expects success, and flatten the result with runsOf to compare
 * formats run by run. The refusal test calls RtfReader directly, since it needs the failure and
 * its message.
 */
#include "Platform/Text/RichTextAttributes.h"
#include "Platform/Text/RtfReader.h"
#include "Platform/Text/RtfWriter.h"

#include <gtest/gtest.h>

#include <QFont>
#include <QImage>
#include <QPointF>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFragment>
#include <QTextImageFormat>
#include <QUrl>

#include <memory>
#include <vector>

namespace {

// A stretch of text in one character format, copied out of the document so that tests can index
// it.
struct TextRun
{
    QString text;
    QTextCharFormat format;
};

// Flattens the document in reading order and keeps no block boundaries, so paragraph formats have
// to be checked on the blocks themselves. A new run begins at each change of format and at each
// new block.
std::vector<TextRun> runsOf(const QTextDocument& document)
{
    std::vector<TextRun> runs;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next())
        for (auto it = block.begin(); !it.atEnd(); ++it)
            runs.push_back({it.fragment().text(), it.fragment().charFormat()});
    return runs;
}

// A failed read is recorded with EXPECT, not ASSERT, so the caller still gets a document, never
// null, and its own checks run too.
std::unique_ptr<QTextDocument> readRtf(const QByteArray& rtf)
{
    auto document = std::make_unique<QTextDocument>();
    RtfReader reader;
    EXPECT_TRUE(reader.read(rtf, *document)) << reader.errorString().toStdString();
    return document;
}

// Sets all five attributes explicitly, even normal weight and upright, so the read-back is
// compared with known values and not with a default font.
QTextCharFormat styled(const QString& family, double size, bool bold, bool italic, const QColor& colour)
{
    QTextCharFormat format;
    format.setFontFamilies({family});
    format.setFontPointSize(size);
    format.setFontWeight(bold ? QFont::Bold : QFont::Normal);
    format.setFontItalic(italic);
    format.setForeground(colour);
    return format;
}

} // namespace

// Everything a text object keeps in its text survives our writer and reader: fonts, sizes, traits,
// colours with opacity, alignment, indents and tab stops per paragraph, stroke, shadow, pictures, and
// characters RTF escapes.
TEST(RtfTest, WrittenTextReadsBackTheSame)
{
    QTextDocument document;
    QTextCursor cursor(&document);
    QTextBlockFormat centred;
    centred.setAlignment(Qt::AlignHCenter);
    // A negative indent makes a hanging first line: with the left margin of 36 it starts at 24.
    // The sign has to survive the trip.
    centred.setTextIndent(-12);
    centred.setLeftMargin(36);
    // Half points are used on purpose: RTF counts twips, 20 to a point, so 18.5 is 370 and the tab
    // at 250.5 is 5010. Rounding to whole points would show.
    centred.setRightMargin(18.5);
    const QList<QTextOption::Tab> tabs{QTextOption::Tab(100, QTextOption::LeftTab),
                                       QTextOption::Tab(250.5, QTextOption::RightTab),
                                       QTextOption::Tab(300, QTextOption::CenterTab)};
    centred.setTabPositions(tabs);
    cursor.setBlockFormat(centred);
    cursor.insertText(QStringLiteral("Tab\there {braces} \\ é€ 𝄞"),
                      styled(QStringLiteral("DejaVu Sans"), 36, true, false, QColor(200, 10, 20, 128)));
    // RTF gives font sizes in half points, so 13.5 is stored as 27.
    QTextCharFormat outlined = styled(QStringLiteral("DejaVu Serif"), 13.5, false, true, Qt::green);
    // The negative width must keep its sign; the stroke and shadow are properties of
    // RichTextAttributes, which Qt's own character format does not know.
    outlined.setProperty(RichTextAttributes::kStrokeWidth, -3.0);
    outlined.setProperty(RichTextAttributes::kStrokeColor, QColor(Qt::blue));
    outlined.setProperty(RichTextAttributes::kShadowOffset, QPointF(2.0, -3.5));
    outlined.setProperty(RichTextAttributes::kShadowBlur, 4.0);
    outlined.setProperty(RichTextAttributes::kShadowColor, QColor(0, 0, 0, 85));
    cursor.insertText(QStringLiteral(" outlined"), outlined);
    QTextBlockFormat right;
    right.setAlignment(Qt::AlignRight);
    // This paragraph has neither margins nor tab stops, so whatever the first one set must be
    // reset and not carried over.
    cursor.insertBlock(right);
    QImage picture(4, 3, QImage::Format_ARGB32);
    picture.fill(QColor(10, 20, 30, 255));
    // One pixel off the centre in another colour, so that a flipped, mirrored or shifted picture
    // would not compare equal.
    picture.setPixelColor(1, 2, Qt::red);
    document.addResource(QTextDocument::ImageResource, QUrl(QStringLiteral("picture")), picture);
    QTextImageFormat image;
    image.setName(QStringLiteral("picture"));
    // The shown size is twice the 4 x 3 pixels, so the size in the text and the size of the image
    // data are checked apart.
    image.setWidth(8);
    image.setHeight(6);
    cursor.insertImage(image);

    const std::unique_ptr<QTextDocument> readBack = readRtf(RtfWriter().write(document));
    const QTextDocument& read = *readBack;

    EXPECT_EQ(read.toPlainText(), document.toPlainText());
    const QTextBlockFormat firstBlock = read.begin().blockFormat();
    EXPECT_EQ(firstBlock.alignment(), Qt::AlignHCenter);
    EXPECT_EQ(firstBlock.textIndent(), -12.0);
    EXPECT_EQ(firstBlock.leftMargin(), 36.0);
    EXPECT_EQ(firstBlock.rightMargin(), 18.5);
    EXPECT_EQ(firstBlock.tabPositions(), tabs);
    const QTextBlockFormat lastBlock = read.lastBlock().blockFormat();
    EXPECT_EQ(lastBlock.alignment(), Qt::AlignRight);
    EXPECT_EQ(lastBlock.leftMargin(), 0.0);
    EXPECT_TRUE(lastBlock.tabPositions().isEmpty());
    const std::vector<TextRun> runs = runsOf(read);
    // The plain text, the outlined text and the picture. An ASSERT, because the indexing below
    // would otherwise run past the end.
    ASSERT_EQ(runs.size(), 3u);
    const QTextCharFormat& first = runs[0].format;
    EXPECT_EQ(first.fontFamilies().toStringList(), QStringList{QStringLiteral("DejaVu Sans")});
    EXPECT_EQ(first.fontPointSize(), 36.0);
    EXPECT_EQ(first.fontWeight(), QFont::Bold);
    EXPECT_FALSE(first.fontItalic());
    EXPECT_EQ(first.foreground().color(), QColor(200, 10, 20, 128));
    // The first run has no stroke or shadow, and the properties must be absent, not merely zero:
    // those of the next run may not spread to it.
    EXPECT_FALSE(first.hasProperty(RichTextAttributes::kStrokeWidth));
    EXPECT_FALSE(first.hasProperty(RichTextAttributes::kShadowOffset));
    const QTextCharFormat& second = runs[1].format;
    EXPECT_EQ(second.fontFamilies().toStringList(), QStringList{QStringLiteral("DejaVu Serif")});
    EXPECT_EQ(second.fontPointSize(), 13.5);
    EXPECT_TRUE(second.fontItalic());
    EXPECT_EQ(second.foreground().color(), QColor(Qt::green));
    EXPECT_EQ(second.doubleProperty(RichTextAttributes::kStrokeWidth), -3.0);
    EXPECT_EQ(second.colorProperty(RichTextAttributes::kStrokeColor), QColor(Qt::blue));
    EXPECT_EQ(second.property(RichTextAttributes::kShadowOffset).toPointF(), QPointF(2.0, -3.5));
    EXPECT_EQ(second.doubleProperty(RichTextAttributes::kShadowBlur), 4.0);
    EXPECT_EQ(second.colorProperty(RichTextAttributes::kShadowColor), QColor(0, 0, 0, 85));
    ASSERT_TRUE(runs[2].format.isImageFormat());
    const QTextImageFormat readImage = runs[2].format.toImageFormat();
    EXPECT_EQ(readImage.width(), 8.0);
    EXPECT_EQ(readImage.height(), 6.0);
    // The picture is looked up by the name that the reader gave it, which need not be "picture".
    // The conversion brings it to the format of the original, so that only pixels can make the
    // comparison fail.
    const QImage readPicture = read.resource(QTextDocument::ImageResource, QUrl(readImage.name()))
                                   .value<QImage>()
                                   .convertToFormat(QImage::Format_ARGB32);
    EXPECT_EQ(readPicture, picture);
}

// Hand-written RTF of the kinds other programs write: what the text shows, character by character.
TEST(RtfTest, ReadsTheCharactersOfTheSubset)
{
    // One input and the exact text expected of it; the label is printed when the case fails.
    struct Case
    {
        const char* what;
        QByteArray rtf;
        QString plain;
    };
    const std::vector<Case> cases{
        {"paragraphs and lines", "{\\rtf1 one\\par two\\line three}",
         QStringLiteral("one\u2029two\u2028three")},
        {"code page escapes", "{\\rtf1\\ansi\\ansicpg1252 caf\\'e9 \\'80}", QStringLiteral("café €")},
        {"mac roman", "{\\rtf1\\mac caf\\'8e}", QStringLiteral("café")},
        {"unicode with its fallback skipped", "{\\rtf1 a\\u8364?b\\uc2\\u-10188\\'3f\\'3f\\u-8930??c}",
         QStringLiteral("a€b\U0001D11Ec")},
        {"escaped braces and backslash", "{\\rtf1 \\{x\\}\\\\}", QStringLiteral("{x}\\")},
        {"tables, styles and information are no text",
         "{\\rtf1{\\fonttbl\\f0\\fswiss Helvetica;}{\\colortbl;\\red1\\green2\\blue3;}{\\stylesheet{\\s0 "
         "Normal;}}"
         "{\\info{\\title T}}{\\*\\generator G;}body}",
         QStringLiteral("body")},
        {"unknown starred groups are skipped, known groups are not",
         "{\\rtf1 {\\*\\unknown x}{\\unknownword y}z}", QStringLiteral("yz")},
        {"fields show their result", "{\\rtf1{\\field{\\*\\fldinst HYPERLINK \"u\"}{\\fldrslt link}}}",
         QStringLiteral("link")},
        {"binary data is skipped", "{\\rtf1 a{\\*\\blob\\bin3 }}}}b}", QStringLiteral("ab")},
        {"a text cut short keeps what was read", "{\\rtf1 kept\\par {\\b bold",
         QStringLiteral("kept\u2029bold")},
        {"special characters", "{\\rtf1 a\\tab b\\emdash\\~c\\ldblquote\\rdblquote}",
         QStringLiteral("a\tb\u2014\u00A0c\u201C\u201D")},
        {"a stray replacement character is no picture", "{\\rtf1 a\\u65532?b}", QStringLiteral("ab")},
    };
    // Compares raw text because toPlainText turns paragraph and line separators into newlines and
    // no-break spaces into plain ones, which would hide the differences tested here.
    for (const Case& test : cases)
        EXPECT_EQ(readRtf(test.rtf)->toRawText(), test.plain) << test.what;
}

// Fonts named as PostScript names carry their traits; colours come from the table, opacity from the
// expanded table; indents and tab stops are in twips; \plain and \pard reset.
TEST(RtfTest, ReadsTheAttributesOfTheSubset)
{
    // Twips are divided by 20: \fi-360 is -18, \li720 is 36, \tx1440 is 72. \fs counts half
    // points, so 48 is 24. \tqr applies to the next \tx only, which makes the stop at 144 a right
    // one and leaves that at 72 a left one. The empty first entry of the colour table is number 0,
    // so \cf1 is red and \cf2 blue; the expanded table leaves the first two entries empty and
    // gives blue an opacity of 50000 in 100000.
    const std::unique_ptr<QTextDocument> read = readRtf(
        "{\\rtf1\\ansi{\\fonttbl\\f0\\fnil\\fcharset0 Helvetica-BoldOblique;\\f1\\fswiss Times-Roman;}"
        "{\\colortbl;\\red255\\green0\\blue0;\\red0\\green0\\blue255;}"
        "{\\*\\expandedcolortbl;;\\csgenericrgb\\c0\\c0\\c100000\\c50000;}"
        "\\pard\\qc\\fi-360\\li720\\ri144\\tx1440\\tqr\\tx2880\\f0\\fs48\\cf1 A\\plain\\f1\\fs20\\ul\\cf2"
        "\\strokewidth60\\strokec1 B\\par"
        "\\pard C}");
    const QTextDocument& document = *read;
    const std::vector<TextRun> runs = runsOf(document);
    ASSERT_EQ(runs.size(), 3u);
    // The part after the hyphen becomes weight and slant, and only the family name is left.
    EXPECT_EQ(runs[0].format.fontFamilies().toStringList(), QStringList{QStringLiteral("Helvetica")});
    EXPECT_EQ(runs[0].format.fontWeight(), QFont::Bold);
    EXPECT_TRUE(runs[0].format.fontItalic());
    EXPECT_EQ(runs[0].format.fontPointSize(), 24.0);
    EXPECT_EQ(runs[0].format.foreground().color(), QColor(Qt::red));
    EXPECT_EQ(runs[1].format.fontFamilies().toStringList(), QStringList{QStringLiteral("Times")});
    // The bold of the first run came from its font's name, so it must end when \f1 chooses another
    // font.
    EXPECT_EQ(runs[1].format.fontWeight(), QFont::Normal);
    EXPECT_EQ(runs[1].format.fontPointSize(), 10.0);
    EXPECT_TRUE(runs[1].format.fontUnderline());
    QColor halfBlue(Qt::blue);
    // Made the same way as an opacity of one half, as QColor stores alpha in 16 bits and a value
    // of 128 in 255 would not compare equal.
    halfBlue.setAlphaF(0.5f);
    EXPECT_EQ(runs[1].format.foreground().color(), halfBlue);
    EXPECT_EQ(runs[1].format.doubleProperty(RichTextAttributes::kStrokeWidth), 3.0);
    EXPECT_EQ(runs[1].format.colorProperty(RichTextAttributes::kStrokeColor), QColor(Qt::red));
    const QTextBlockFormat first = document.begin().blockFormat();
    EXPECT_EQ(first.alignment(), Qt::AlignHCenter);
    EXPECT_EQ(first.textIndent(), -18.0);
    EXPECT_EQ(first.leftMargin(), 36.0);
    // 144 twips are 7.2 points, so the division must not be done in whole numbers.
    EXPECT_EQ(first.rightMargin(), 7.2);
    EXPECT_EQ(first.tabPositions(), (QList<QTextOption::Tab>{QTextOption::Tab(72, QTextOption::LeftTab),
                                                             QTextOption::Tab(144, QTextOption::RightTab)}));
    // \pard comes after \par and so resets the second paragraph only; the first keeps its
    // alignment and tab stops, checked above.
    const QTextBlockFormat last = document.lastBlock().blockFormat();
    EXPECT_EQ(last.alignment(), Qt::AlignLeft);
    EXPECT_EQ(last.textIndent(), 0.0);
    EXPECT_EQ(last.leftMargin(), 0.0);
    EXPECT_TRUE(last.tabPositions().isEmpty());
}

// Each refusal must return false and say why. The last two inputs are built from the reader's own
// limits, so they still pass them if the constants change.
TEST(RtfTest, RefusesWhatIsNoRtfOrPassesABound)
{
    struct Case
    {
        const char* what;
        QByteArray bytes;
        const char* reason;
    };
    // The opening brace of the file counts as a group as well, so kMaxGroupDepth + 1 more are
    // surely too deep. The oversized text reaches kMaxInputBytes with its letters alone, and the
    // header and closing brace take it over.
    const std::vector<Case> cases{
        {"plain text", "just text", "not RTF"},
        {"nothing", "", "not RTF"},
        {"nesting without end", "{\\rtf1 " + QByteArray(RtfReader::kMaxGroupDepth + 1, '{'), "nested deeper"},
        {"oversized input", "{\\rtf1 " + QByteArray(RtfReader::kMaxInputBytes, 'a') + "}", "larger than"},
    };
    for (const Case& test : cases) {
        // A new document and reader for each case, so no text or error message is left from the
        // one before.
        QTextDocument document;
        RtfReader reader;
        EXPECT_FALSE(reader.read(test.bytes, document)) << test.what;
        EXPECT_TRUE(reader.errorString().contains(QLatin1String(test.reason))) << test.what;
    }
}

// Pictures that cannot be decoded, or that would be huge, are left out and the text around them stays.
TEST(RtfTest, BadPicturesAreLeftOut)
{
    // The three fail in different ways: data that is no PNG, a picture kind that is not read, and
    // a size that at 4 bytes a pixel would need 40 GB. The last must be refused by its claimed
    // size, before memory is taken for it.
    const QByteArray cases[] = {
        "{\\rtf1 a{\\pict\\pngblip 0badc0de}b}",
        "{\\rtf1 a{\\pict\\wmetafile8 0102}b}",
        // A PNG header that claims 100000 x 100000 pixels.
        "{\\rtf1 a{\\pict\\pngblip 89504e470d0a1a0a0000000d49484452000186a0000186a00806000000}b}",
    };
    for (const QByteArray& rtf : cases) {
        const std::unique_ptr<QTextDocument> read = readRtf(rtf);
        const QTextDocument& document = *read;
        // A picture left in place would put an object replacement character between the letters,
        // so this equality already rules it out; the loop below checks the formats too.
        EXPECT_EQ(document.toPlainText(), QStringLiteral("ab")) << rtf.constData();
        for (const TextRun& run : runsOf(document))
            EXPECT_FALSE(run.format.isImageFormat()) << rtf.constData();
    }
}
