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
    file.close();
    ZTTreeNode* node = RichTextImport::NewTextFromFile(*tree, path, QSizeF(1000, 500));
    ASSERT_TRUE(node && node->sprite());
    EXPECT_EQ(node->name(), QStringLiteral("Opening titles"));
    EXPECT_EQ(node->sprite()->spriteKind(), kCastKind2DText);
    EXPECT_EQ(node->sprite()->mParametersCode()[6].front(), 800.0f);
    EXPECT_EQ(node->sprite()->mParametersCode()[7].front(), 500.0f);
    auto* text = dynamic_cast<ZTGLText*>(node->sprite()->gCastOfSprite());
    ASSERT_TRUE(text);
    EXPECT_EQ(text->plainTextContent().trimmed(), QStringLiteral("Once upon a time"));
}

TEST_F(RichTextImportGLTest, AnUnreadableFileMakesNothingAndSaysWhy)
{
    load({});
    QTemporaryDir folder;
    ScriptedAlertService alerts;
    ScopedAlertService installed(alerts);
    alerts.answerAlert(0);
    const QString path = folder.filePath(QStringLiteral("missing.rtf"));
    EXPECT_EQ(RichTextImport::NewTextFromFile(*tree, path, QSizeF(1000, 500)), nullptr);
    ASSERT_EQ(alerts.alerts().size(), 1u);
    EXPECT_TRUE(alerts.alerts()[0].title.contains(QStringLiteral("missing.rtf")));
    EXPECT_FALSE(alerts.alerts()[0].text.isEmpty());
    EXPECT_EQ(tree->rootNode()->numberOfChildren(), 0);
}

} // namespace
