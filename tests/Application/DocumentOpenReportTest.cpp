#include "Application/DocumentOpenReport.h"

#include <gtest/gtest.h>

namespace {

// A hostile document's names, in every list of the open alert: each stays one visible line.
TEST(DocumentOpenReportTest, NamesOfTheDocumentShowTheirInvisibleCharacters)
{
    DocumentOpenReport report;
    report.documentPath = QStringLiteral("/films/Walk\x1b]0;owned\x07.ovx");
    report.missingMedia = {QStringLiteral("sky\nThese media files were read:.png")};
    report.refusedMedia = {QStringLiteral("../../\x1b[31mred.png")};
    report.leftOutItems = {QStringLiteral("Cube\u202Egnp.sh")};
    report.unshownObjects = {QStringLiteral("Title\r")};
    report.leftOutKeys = {QStringLiteral("glView\tSize")};
    report.outOfRangeKeys = {QStringLiteral("frame\u0085Rate")};

    EXPECT_EQ(report.title(), QString::fromUtf8("The document “Walk\\x1b]0;owned\\x07” opened without some of "
                                                "its contents."));
    const QStringList lines = report.text().split('\n');
    for (const QString& shown :
         {QStringLiteral("    sky\\nThese media files were read:.png"), QStringLiteral("    ../../\\x1b[31mred.png"),
          QStringLiteral("    Cube\\u202egnp.sh"), QStringLiteral("    Title\\r"),
          QString::fromUtf8("    “glView\\tSize” (its value has the wrong type; the default is used)"),
          QString::fromUtf8("    “frame\\x85Rate” (its value is out of range; the default is used)")})
        EXPECT_TRUE(lines.contains(shown)) << shown.toStdString() << " in\n" << report.text().toStdString();
    EXPECT_EQ(lines.size(), 15) << "five headings, six entries, four blank lines between";
}

// A document with thousands of damaged sprites of huge names keeps its alert on the screen: a section lists
// its first entries and counts the rest, and a long entry keeps its beginning and end around an ellipsis.
TEST(DocumentOpenReportTest, LongListsAndLongNamesAreBounded)
{
    DocumentOpenReport report;
    report.documentPath = QStringLiteral("/films/Walk.ovx");
    for (int i = 0; i < 2000; ++i)
        report.leftOutItems.push_back(QStringLiteral("the sprite \u201c%1%2\u201d whose data is damaged")
                                          .arg(QString(5000, 'S'))
                                          .arg(i));
    // An emoji (two halves) right where the cut falls, and a control character in the kept end.
    report.missingMedia = {QString(58, 'a') + QString::fromUtf8("\U0001F600") + QString(200, 'b') +
                           QStringLiteral("\x1b.png")};

    const QStringList lines = report.text().split('\n');
    ASSERT_EQ(lines.size(), 1 + 1 + 2 + 20 + 1);
    EXPECT_EQ(lines.back(), QStringLiteral("    and 1980 more"));
    for (const QString& line : lines) {
        EXPECT_LE(line.size(), 4 + 100 + 3) << line.toStdString();
        EXPECT_FALSE(line.contains(QChar(0xFFFD))) << "no character cut in half: " << line.toStdString();
    }
    EXPECT_TRUE(lines[4].startsWith(QStringLiteral("    the sprite \u201cSSS")));
    EXPECT_TRUE(lines[4].endsWith(QStringLiteral("S0\u201d whose data is damaged")))
        << lines[4].toStdString();
    EXPECT_TRUE(lines[4].contains(QChar(0x2026)));
    EXPECT_TRUE(lines[1].startsWith("    " + QString(58, 'a') + QChar(0x2026))) << lines[1].toStdString();
    EXPECT_TRUE(lines[1].endsWith(QStringLiteral("b\\x1b.png"))) << lines[1].toStdString();
}

} // namespace
