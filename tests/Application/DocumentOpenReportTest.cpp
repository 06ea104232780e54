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

} // namespace
