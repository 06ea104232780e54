/*
 * Imports small RTF files, written to a temporary folder, into an empty document tree and inspects
 * the text sprite that results. NewTextFromFile receives the tree, the path, the stage's size and
 * its background colour; the size decides the new text's box and the background decides which runs
 * are recoloured. On failure it returns null, leaves the tree as it was and reports through the
 * alert service, which a scripted one replaces for that test.
 */
#include "Animation/ZTTreeNode.h"
#include "DocumentTreeFixture.h"
#include "Objects/CastKind.h"
#include "ScopedAlertService.h"
#include "ScriptedAlertService.h"
#include "TextKinds/RichTextImport.h"
#include "TextKinds/ZTGLText.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTextCursor>
#include <QTextDocument>

namespace {

using RichTextImportGLTest = DocumentTreeFixture;

TEST_F(RichTextImportGLTest, ADroppedRichTextFileBecomesATextNamedAfterIt)
{
    load({});
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("Opening titles.rtf"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("{\\rtf1\\ansi{\\fonttbl{\\f0 DejaVu Sans;}}\\f0\\fs48 Once upon a time\\par}");
    // Closing flushes QFile's buffer; the import opens the same path by itself and could otherwise
    // read a file that is still empty.
    file.close();
    ZTTreeNode* node = RichTextImport::NewTextFromFile(*tree, path, QSizeF(1000, 500), Qt::black);
    ASSERT_TRUE(node && node->sprite());
    EXPECT_EQ(node->name(), QStringLiteral("Opening titles"));
    EXPECT_EQ(node->sprite()->spriteKind(), kCastKind2DText);
    // Parameters 6 and 7 are the box's width and height: on this 1000 by 500 stage the text gets
    // 800 by 500.
    EXPECT_EQ(node->sprite()->mParametersCode()[6].front(), 800.0f);
    EXPECT_EQ(node->sprite()->mParametersCode()[7].front(), 500.0f);
    auto* text = dynamic_cast<ZTGLText*>(node->sprite()->gCastOfSprite());
    ASSERT_TRUE(text);
    EXPECT_EQ(text->plainTextContent().trimmed(), QStringLiteral("Once upon a time"));
}

// Text written without a colour, or in black, was drawn black on the black stage: nothing showed. Those runs
// take a colour that shows on the stage's background; a colour of the author's that shows stays.
TEST_F(RichTextImportGLTest, ADroppedTextShowsOnTheStagesBackground)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("Colours.rtf"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // The colour table opens with an empty entry, so \cf1 is the black one, \cf2 the red and \cf3
    // the near-white. The word "plain" comes before any \cf and so carries no colour of its own.
    file.write("{\\rtf1\\ansi{\\fonttbl{\\f0 DejaVu Sans;}}{\\colortbl;\\red0\\green0\\blue0;\\red255\\green0"
               "\\blue0;\\red250\\green250\\blue250;}\\f0 plain \\cf1 black \\cf2 red \\cf3 white\\par}");
    file.close();
    struct Case
    {
        QColor stage;
        QColor plain, black, red, white;
    };
    const QColor red(255, 0, 0), white(250, 250, 250);
    // Near-white 250 stays on the black stage but turns black on the white one, where it would not
    // show; red shows on both and is kept.
    const Case cases[] = {
        {Qt::black, Qt::white, Qt::white, red, white},
        {Qt::white, Qt::black, Qt::black, red, Qt::black},
    };
    for (const Case& c : cases) {
        load({});
        ZTTreeNode* node = RichTextImport::NewTextFromFile(*tree, path, QSizeF(1000, 500), c.stage);
        ASSERT_TRUE(node && node->sprite());
        auto* text = dynamic_cast<ZTGLText*>(node->sprite()->gCastOfSprite());
        ASSERT_TRUE(text);
        const std::unique_ptr<QTextDocument> shown = text->GetString();
        const auto colourOf = [&shown](const QString& word) {
            QTextCursor cursor(shown.get());
            // A cursor's charFormat describes the character before it, so the position is one past
            // the word's first letter. At the index itself it would report the run before the
            // word.
            cursor.setPosition(shown->toPlainText().indexOf(word) + 1);
            return cursor.charFormat().foreground().color();
        };
        EXPECT_EQ(colourOf("plain"), c.plain) << c.stage.name().toStdString();
        EXPECT_EQ(colourOf("black"), c.black) << c.stage.name().toStdString();
        EXPECT_EQ(colourOf("red"), c.red) << c.stage.name().toStdString();
        EXPECT_EQ(colourOf("white"), c.white) << c.stage.name().toStdString();
    }
}

TEST_F(RichTextImportGLTest, AnUnreadableFileMakesNothingAndSaysWhy)
{
    load({});
    QTemporaryDir folder;
    ScriptedAlertService alerts;
    ScopedAlertService installed(alerts);
    // The answer is queued before the import, because the alert is raised and answered inside
    // NewTextFromFile.
    alerts.answerAlert(0);
    const QString path = folder.filePath(QStringLiteral("missing.rtf"));
    EXPECT_EQ(RichTextImport::NewTextFromFile(*tree, path, QSizeF(1000, 500), Qt::black), nullptr);
    ASSERT_EQ(alerts.alerts().size(), 1u);
    EXPECT_TRUE(alerts.alerts()[0].title.contains(QStringLiteral("missing.rtf")));
    EXPECT_FALSE(alerts.alerts()[0].text.isEmpty());
    // The failed import must not leave an empty node behind in the tree.
    EXPECT_EQ(tree->rootNode()->numberOfChildren(), 0);
}

} // namespace
