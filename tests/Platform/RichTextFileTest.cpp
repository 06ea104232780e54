/*
 * Writes rich text to disk and reads it back through RichTextFile, as single RTF files and as
 * .rtfd folders that hold TXT.rtf and its pictures. Each test makes its inputs in its own
 * QTemporaryDir, so the tests share no files and need no order. Results are judged by the plain
 * text and the number of pictures in the document read, or by the error message when reading must
 * fail. The last test compares our reader with pandoc and is skipped where pandoc is not
 * installed.
 */
#include "Platform/Text/RichTextFile.h"
#include "Platform/Text/RtfWriter.h"

#include "FifoFixture.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextImageFormat>
#include <QUrl>

namespace {

// The ASSERT needs a void function and leaves only this helper, so a caller goes on after a failed
// open. The bytes are flushed when the QFile is destroyed on return, before the caller reads the
// path.
void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

QImage smallPicture()
{
    QImage picture(3, 2, QImage::Format_ARGB32);
    picture.fill(Qt::yellow);
    return picture;
}

// Walks each block's fragments and counts those with an image format, so it does not depend on a
// picture's name or on whether its data was loaded.
int pictureCount(const QTextDocument& document)
{
    int count = 0;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next())
        for (auto it = block.begin(); !it.atEnd(); ++it)
            count += it.fragment().charFormat().isImageFormat() ? 1 : 0;
    return count;
}

// Lines of text without the empty ones, as plain-text converters differ in blank lines and in the line
// separator they use.
QStringList lines(QString text)
{
    // Line separators must become newlines before the split, or text joined by a line break would
    // stay one entry here and be two on the other side.
    text.replace(QChar(0x2028), u'\n').replace(QChar(0x00A0), u' ');
    QStringList result;
    for (const QString& line : text.split(u'\n'))
        if (!line.trimmed().isEmpty())
            result.append(line.trimmed());
    return result;
}

} // namespace

TEST(RichTextFileTest, AnRtfdFolderKeepsItsPicturesBesideTheText)
{
    QTemporaryDir dir;
    QTextDocument document;
    QTextCursor cursor(&document);
    cursor.insertText(QStringLiteral("Before "));
    // The resource is stored under the same name that the image format carries below; that name is
    // the only link between the two.
    document.addResource(QTextDocument::ImageResource, QUrl(QStringLiteral("p")), smallPicture());
    QTextImageFormat image;
    image.setName(QStringLiteral("p"));
    cursor.insertImage(image);
    cursor.insertText(QStringLiteral(" after"));
    const QString folder = dir.filePath(QStringLiteral("Note.rtfd"));
    QString error;
    ASSERT_TRUE(RichTextFile::writeFolder(document, folder, &error)) << error.toStdString();
    // The file's name is a numbered one made by the writer, not the resource name "p".
    EXPECT_TRUE(QFile::exists(QDir(folder).filePath(QStringLiteral("Picture 1.png"))));

    const std::unique_ptr<QTextDocument> read = RichTextFile::read(folder, &error);
    ASSERT_TRUE(read) << error.toStdString();
    // Plain text keeps an object replacement character where a picture stands, so this also checks
    // that the picture is still between the two words.
    EXPECT_EQ(read->toPlainText(), document.toPlainText());
    EXPECT_EQ(pictureCount(*read), 1);
}

// An attachment name is a file of the folder, never a path out of it.
TEST(RichTextFileTest, AttachmentsOutsideTheFolderAreNotRead)
{
    QTemporaryDir dir;
    // A real, decodable picture: were it missing or broken, the count of 0 below would prove
    // nothing about the folder's bounds.
    ASSERT_TRUE(smallPicture().save(dir.filePath(QStringLiteral("outside.png"))));
    const QString folder = dir.filePath(QStringLiteral("Bad.rtfd"));
    QDir().mkpath(folder);
    // Tries both ways out of the folder, a relative path with ".." and an absolute one. Each \'ac
    // is the character that stands for the attachment in the text, and it must vanish with the
    // refused picture, which leaves "abc".
    writeFile(QDir(folder).filePath(QStringLiteral("TXT.rtf")),
              "{\\rtf1 a{{\\NeXTGraphic ../outside.png \\width60 \\height40}\\'ac}b"
              "{{\\NeXTGraphic " +
                  dir.filePath(QStringLiteral("outside.png")).toUtf8() + "}\\'ac}c}");
    QString error;
    const std::unique_ptr<QTextDocument> read = RichTextFile::read(folder, &error);
    ASSERT_TRUE(read) << error.toStdString();
    EXPECT_EQ(read->toPlainText(), QStringLiteral("abc"));
    EXPECT_EQ(pictureCount(*read), 0);
}

TEST(RichTextFileTest, UnreadableFilesAreNamedWithTheReason)
{
    QTemporaryDir dir;
    writeFile(dir.filePath(QStringLiteral("plain.rtf")), "no rich text here");
    QDir().mkpath(dir.filePath(QStringLiteral("Empty.rtfd")));
    // Opening a pipe that has no writer blocks, so the reader has to see that this is not a
    // regular file before it opens it.
    ASSERT_TRUE(FifoFixture::make(dir.filePath(QStringLiteral("pipe.rtf"))));
    struct Case
    {
        QString name;
        const char* reason;
    };
    const Case cases[] = {
        {QStringLiteral("plain.rtf"), "not RTF"},
        {QStringLiteral("missing.rtf"), ""},
        {QStringLiteral("Empty.rtfd"), ""},
        {QStringLiteral("pipe.rtf"), "regular"},
    };
    for (const Case& test : cases) {
        // Fresh for each case, so that a message left by the case before cannot satisfy the
        // checks.
        QString error;
        EXPECT_TRUE(FifoFixture::returnsWithin(dir.filePath(QStringLiteral("pipe.rtf")), [&] {
            EXPECT_FALSE(RichTextFile::read(dir.filePath(test.name), &error)) << test.name.toStdString();
        }));
        EXPECT_TRUE(error.contains(test.name)) << error.toStdString();
        EXPECT_TRUE(error.contains(QLatin1String(test.reason))) << error.toStdString();
    }
}

// pandoc, a reader written by others, sees the same characters in our files and in hand-written ones.
TEST(RichTextFileTest, PandocReadsTheSamePlainText)
{
    // An optional tool: without it the test is skipped rather than failed.
    const QString pandoc = QStandardPaths::findExecutable(QStringLiteral("pandoc"));
    if (pandoc.isEmpty())
        GTEST_SKIP() << "pandoc is not installed";
    QTextDocument written;
    QTextCursor cursor(&written);
    // Braces and the backslash are RTF syntax and must be escaped, while the snowman in the next
    // paragraph is in no Western code page and needs a Unicode escape.
    cursor.insertText(QStringLiteral("Première ligne {avec} \\ accolades"));
    cursor.insertBlock();
    cursor.insertText(QStringLiteral("Zweite Zeile: Grüße, € und ☃"));
    const QByteArray files[] = {
        RtfWriter().write(written),
        "{\\rtf1\\ansi\\ansicpg1252{\\fonttbl\\f0\\fswiss Helvetica;}{\\colortbl;\\red255\\green0\\blue0;}"
        "\\pard\\qc\\f0\\fs48\\cf1 Caf\\'e9 \\b bold\\b0\\par\\pard\\qr x\\uc0\\u8364 y\\par}",
        "{\\rtf1 {\\*\\ignored z}one\\line two\\par{\\i three}}",
    };
    QTemporaryDir dir;
    for (const QByteArray& rtf : files) {
        const QString path = dir.filePath(QStringLiteral("oracle.rtf"));
        writeFile(path, rtf);
        QProcess process;
        // Without --wrap=none pandoc would break long paragraphs, and each piece would count as a
        // line of its own in the comparison.
        process.start(pandoc, {QStringLiteral("-f"), QStringLiteral("rtf"), QStringLiteral("-t"),
                               QStringLiteral("plain"), QStringLiteral("--wrap=none"), path});
        // Waits up to a minute; it also fails if pandoc could not be started.
        ASSERT_TRUE(process.waitForFinished(60000));
        const QString theirs = QString::fromUtf8(process.readAllStandardOutput());
        QString error;
        const std::unique_ptr<QTextDocument> ours = RichTextFile::read(path, &error);
        ASSERT_TRUE(ours) << error.toStdString();
        EXPECT_EQ(lines(ours->toPlainText()), lines(theirs)) << rtf.constData();
    }
}
