/*
 * Operates the modal save panel from a timer while run() blocks, then checks the path and the
 * texture choice that run() answers. The helper must be called before run(), since nothing after
 * run() executes until the panel closes.
 */
#include "Application/SaveSpritePanel.h"

#include "WidgetTestEnvironment.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QFileDialog>
#include <QTemporaryDir>
#include <QTimer>

namespace {

auto* const gSaveSpritePanelEnvironment = ::testing::AddGlobalTestEnvironment(new WidgetTestEnvironment);

// Ticks the check box as asked, names the file and saves, once the panel runs modally.
void whenThePanelRuns(const QString& path, bool pathReferences, QString* seenSelection)
{
    // Fires from the panel's own event loop, once run() has entered it. The captured pointer stays
    // valid because the caller's string outlives run().
    QTimer::singleShot(0, [=] {
        auto* panel = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(panel, nullptr);
        auto* box = panel->findChild<QCheckBox*>("saveTexturesAsPathReferences");
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->text(), "Save Textures as path references");
        EXPECT_FALSE(box->toolTip().isEmpty());
        *seenSelection = panel->selectedFiles().value(0);
        box->setChecked(pathReferences);
        panel->selectFile(path);
        // QFileDialog::accept is protected, so it is called by name through the meta-object.
        QMetaObject::invokeMethod(panel, "accept");
    });
}

TEST(SaveSpritePanelTest, AnswersTheSpriteFileAndTheTextureChoice)
{
    QTemporaryDir dir;
    for (const bool pathReferences : {false, true}) {
        QString seenSelection;
        whenThePanelRuns(dir.filePath("Ball"), pathReferences, &seenSelection);
        const std::optional<SpriteSaveChoice> choice = SaveSpritePanel::run("Ball", nullptr);
        ASSERT_TRUE(choice);
        EXPECT_TRUE(seenSelection.endsWith("/Ball.ovxobj")) << seenSelection.toStdString();
        // The name was chosen without an extension and comes back with one.
        EXPECT_EQ(choice->path, dir.filePath("Ball.ovxobj"));
        EXPECT_EQ(choice->texturesAsPathReferences, pathReferences);
    }
}

TEST(SaveSpritePanelTest, TheSpriteExtensionIsAddedOnlyWhenMissing)
{
    EXPECT_EQ(SaveSpritePanel::withSpriteExtension("/a/Ball"), "/a/Ball.ovxobj");
    EXPECT_EQ(SaveSpritePanel::withSpriteExtension("/a/Ball.OVXOBJ"), "/a/Ball.OVXOBJ");
}

} // namespace
