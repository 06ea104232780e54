/*
 * Drives the background options window as a user would and checks both sides: the value held by
 * the background and the value shown in the control. A test loads a background from a dictionary
 * and then opens the window, which is when the controls take over its state. Edits go from the
 * controls to the background, where locked partners follow, and the results are shown again. The
 * undo tests add a global undo manager and check that a step restores background and window
 * together.
 */
#include "Stage/OVWindowBackgroundOptions.h"

#include "BackgroundTestDoubles.h"
#include "Platform/Undo/UndoManager.h"
#include "Stage/OVBackground.h"
#include "WidgetTestEnvironment.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Registered while globals are initialised, which is before the tests run. GoogleTest takes
// ownership of the environment and deletes it.
auto* const gWidgetEnvironment = ::testing::AddGlobalTestEnvironment(new WidgetTestEnvironment);

class OVWindowBackgroundOptionsTest : public testing::Test
{
protected:
    // Both pairs start with the second value twice the first, 2 to 4 and 1 to 2, so a locked edit
    // has a ratio to keep. The window is not told about the new background; tests open it
    // afterwards.
    void install(const QString& path, int fillMode)
    {
        const Dict stored{{"mapFillMode", fillMode},  {"mapTileRepeat", "{2, 4}"},
                          {"mapScale", "{1, 2}"},     {"movieStartAt", 1.5},
                          {"movieVolume", 128.0},     {"movieLoop", false},
                          {"movieHRPath", "big.mov"}, {"mapPath", path}};
        background.SetBackgroundWithDict(&stored);
    }

    // Reads the background, while shown() reads the widget; comparing both catches an edit that
    // reached only one of them.
    float value(int tag) const { return background.GetTextureParameter(tag); }
    double shown(int tag) const { return window.valueControl(tag)->value(); }

    // The order matters: the window holds on to the background, and the background uses the
    // installed doubles, so they are destroyed in the opposite order.
    InstalledBackgroundDoubles doubles;
    OVBackground background;
    OVWindowBackgroundOptions window{background};
};

TEST_F(OVWindowBackgroundOptionsTest, OpeningShowsTheSourceTheLayoutAndTheMovieOnlyForAMovie)
{
    install("clips/clip.mov", 5);
    window.OpenOptionWindow();
    ASSERT_TRUE(window.isVisible());
    EXPECT_EQ(window.textureSourceKind()->text(), "Movie");
    EXPECT_EQ(window.textureFileName()->text(), "clip.mov");
    EXPECT_EQ(window.fillPopUp()->currentData().toInt(), 5);
    EXPECT_TRUE(window.valueControl(OVBackground::kTagSizeX)->isEnabled());
    EXPECT_EQ(shown(OVBackground::kTagSizeX), 2.0) << "the grid modes show the tile repeat";
    EXPECT_EQ(shown(OVBackground::kTagSizeY), 4.0);
    EXPECT_FALSE(window.buttonOfTag(OVBackground::kTagScaleLock)->icon().isNull());
    EXPECT_TRUE(window.valueControl(OVBackground::kTagMovieStart)->isEnabled());
    EXPECT_EQ(shown(OVBackground::kTagMovieStart), 1.5);
    EXPECT_EQ(shown(OVBackground::kTagMovieVolume), 128.0);
    EXPECT_FALSE(window.buttonOfTag(OVBackground::kTagMovieLoop)->isChecked());
    EXPECT_EQ(window.movieHRPath()->text(), "big.mov");

    // The same window is opened again, so controls enabled for the movie have to be switched off
    // for an image.
    install("pic.png", 2);
    window.OpenOptionWindow();
    EXPECT_EQ(window.textureSourceKind()->text(), "Image");
    EXPECT_FALSE(window.valueControl(OVBackground::kTagSizeX)->isEnabled()) << "area only in the grid modes";
    EXPECT_FALSE(window.valueControl(OVBackground::kTagMovieStart)->isEnabled());
    EXPECT_FALSE(window.movieHRPath()->isEnabled());

    // An empty path counts as no texture.
    install(QString(), 2);
    window.OpenOptionWindow();
    EXPECT_EQ(window.textureSourceKind()->text(), "None");
    EXPECT_EQ(window.textureFileName()->text(), "");
}

TEST_F(OVWindowBackgroundOptionsTest, LockedPairsStayProportionalUntilTheirChainIsOpened)
{
    install("pic.png", 5);
    window.OpenOptionWindow();
    const QIcon lockedIcon = window.buttonOfTag(OVBackground::kTagScaleLock)->icon();

    // The partner keeps its ratio: X goes from 2 to 3, so Y becomes 4 * 3 / 2 = 6. The scale pair
    // below is edited from its second member, which shows that the lock works both ways.
    window.valueControl(OVBackground::kTagSizeX)->setValue(3);
    EXPECT_FLOAT_EQ(value(OVBackground::kTagSizeX), 3);
    EXPECT_FLOAT_EQ(value(OVBackground::kTagSizeY), 6) << "4 was twice 2";
    EXPECT_EQ(shown(OVBackground::kTagSizeY), 6.0);
    window.valueControl(OVBackground::kTagScaleY)->setValue(4);
    EXPECT_FLOAT_EQ(value(OVBackground::kTagScaleX), 2);
    EXPECT_EQ(shown(OVBackground::kTagScaleX), 2.0);

    window.buttonOfTag(OVBackground::kTagScaleLock)->click();
    EXPECT_FALSE(background.mScaleLock());
    // QIcon has no equality operator, so the cache keys are compared instead.
    EXPECT_NE(window.buttonOfTag(OVBackground::kTagScaleLock)->icon().cacheKey(), lockedIcon.cacheKey());
    window.valueControl(OVBackground::kTagScaleX)->setValue(5);
    EXPECT_FLOAT_EQ(value(OVBackground::kTagScaleY), 4) << "unlocked";

    // A value other than 0 is set first, so that the reset below has something to undo.
    window.valueControl(OVBackground::kTagOriginX)->setValue(0.25);
    QLineEdit* originEdit = window.valueControl(OVBackground::kTagOriginX)->findChild<QLineEdit*>();
    ASSERT_NE(originEdit, nullptr);
    // The double click goes to the spin box's inner line edit, where the mouse events arrive. With
    // Shift it resets the whole area, not just this field: origin to 0 and both tile counts to 1.
    QTest::mouseDClick(originEdit, Qt::LeftButton, Qt::ShiftModifier);
    EXPECT_FLOAT_EQ(value(OVBackground::kTagOriginX), 0);
    EXPECT_FLOAT_EQ(value(OVBackground::kTagSizeX), 1);
    EXPECT_FLOAT_EQ(value(OVBackground::kTagSizeY), 1);
    EXPECT_EQ(shown(OVBackground::kTagSizeY), 1.0);
}

TEST_F(OVWindowBackgroundOptionsTest, ChecksFillModeAndClosingGoToTheBackground)
{
    install("clip.mov", 2);
    window.OpenOptionWindow();
    window.buttonOfTag(OVBackground::kTagMovieLoop)->click();
    EXPECT_TRUE(background.textureSlot()->loop);
    EXPECT_TRUE(doubles.cache.textures.at("clip.mov")->autoRepeat);

    window.fillPopUp()->setCurrentIndex(window.fillPopUp()->findData(6));
    // Setting the index from code does not emit activated, which Qt reserves for a choice by the
    // user, so the test emits it.
    Q_EMIT window.fillPopUp()->activated(window.fillPopUp()->currentIndex());
    EXPECT_FLOAT_EQ(value(OVBackground::kTagFillMode), 6);
    EXPECT_TRUE(window.valueControl(OVBackground::kTagAngle)->isEnabled());

    window.movieHRPath()->setText("other.mov");
    // The new path is checked only after closing, which hands the typed text to the background and
    // replaces "big.mov" in the cache.
    QTest::keyClick(&window, Qt::Key_Escape);
    EXPECT_FALSE(window.isVisible());
    EXPECT_EQ(background.GetMoviePathHR(), "other.mov");
    EXPECT_EQ(doubles.cache.hrPaths, QStringList{"other.mov"});
}

} // namespace

namespace {

class OVWindowBackgroundOptionsUndoTest : public OVWindowBackgroundOptionsTest
{
protected:
    // The manager is a member of the fixture, so the global pointer is set for one test at a time
    // and cleared before the manager is destroyed.
    void SetUp() override { gUndoManager = &undoManager; }
    void TearDown() override { gUndoManager = nullptr; }
    UndoManager undoManager;
};

} // namespace

TEST_F(OVWindowBackgroundOptionsUndoTest, EachEditIsOneStepAndUndoShowsTheBackgroundAgain)
{
    install("pic.png", 5);
    window.OpenOptionWindow();
    window.valueControl(OVBackground::kTagSizeX)->setValue(3);
    // Closing the group ends the step, so the fill change that follows becomes a step of its own.
    undoManager.closeEventGroup();
    EXPECT_EQ(undoManager.undoActionName(), "Set Background Options");
    window.fillPopUp()->setCurrentIndex(window.fillPopUp()->findData(2));
    window.ChooseFillPopUp();
    undoManager.closeEventGroup();
    EXPECT_EQ(undoManager.undoActionName(), "Change Background Fill");

    // Steps come back in reverse order, first the fill mode and then the tile count. One undo
    // restores both members of a locked pair.
    ASSERT_TRUE(undoManager.undo());
    EXPECT_EQ(window.fillPopUp()->currentData().toInt(), 5) << "the window follows";
    ASSERT_TRUE(undoManager.undo());
    EXPECT_FLOAT_EQ(value(OVBackground::kTagSizeX), 2);
    EXPECT_FLOAT_EQ(value(OVBackground::kTagSizeY), 4) << "the locked partner comes back too";
    EXPECT_EQ(shown(OVBackground::kTagSizeX), 2.0);
    ASSERT_TRUE(undoManager.redo());
    EXPECT_FLOAT_EQ(value(OVBackground::kTagSizeY), 6);

    // Setting the value a control already has records nothing: the fill change is still there to redo.
    window.SetValueToSprite(OVBackground::kTagSizeX, 3);
    undoManager.closeEventGroup();
    EXPECT_TRUE(undoManager.canRedo());
}
