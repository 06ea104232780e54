/*
 * Checks a window that edits an OVBackground: what its controls show on opening, and how drags,
 * typing, double clicks, keys and buttons reach the background. Each test first loads a background
 * from a dictionary and then opens the window, which reads its values from there. Gestures are
 * sent as events to the controls, and the results are read back both from the background and from
 * the fields. The helpers for gestures end with endEvent, which closes the undo group; a test that
 * calls the window directly has to do that itself when it counts undo steps.
 */
#include "Inspector/OVWindowBackgroundOptions.h"

#include "Animation/InspectorHooks.h"
#include "Animation/PlaybackClock.h"
#include "BackgroundTestDoubles.h"
#include "Inspector/OVSlider.h"
#include "Inspector/ZTInspectorField.h"
#include "Objects/AnimationGlobals.h"
#include "Platform/Undo/UndoManager.h"
#include "Stage/OVBackground.h"
#include "WidgetTestEnvironment.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QTest>

#include <gtest/gtest.h>

namespace {

auto* const gWindowBackgroundOptionsEnvironment = ::testing::AddGlobalTestEnvironment(new WidgetTestEnvironment);

// The members are destroyed in reverse order, so the window goes before the background it refers
// to, and the doubles installed for both go last. The global undo pointer is cleared in TearDown,
// while the undo manager still exists.
class OVWindowBackgroundOptionsTest : public testing::Test
{
protected:
    void SetUp() override { gUndoManager = &undoManager; }
    void TearDown() override { gUndoManager = nullptr; }

    // Gives the background known values: tile repeat 2 by 4, scale 1 by 2, start 1.5, volume 128
    // and no loop. The scale lock is not among them and is on afterwards. Movie values are stored
    // even for a picture, so a test can see that the window hides them.
    void install(const QString& path, int fillMode)
    {
        const Dict stored{{"mapFillMode", fillMode},  {"mapTileRepeat", "{2, 4}"},
                          {"mapScale", "{1, 2}"},     {"movieStartAt", 1.5},
                          {"movieVolume", 128.0},     {"movieLoop", false},
                          {"movieHRPath", "big.mov"}, {"mapPath", path}};
        background.SetBackgroundWithDict(&stored);
    }

    float value(int tag) const { return background.GetTextureParameter(tag); }
    OVSlider* control(int tag) const { return window.valueControl(tag); }
    QString shown(int tag) const { return control(tag)->field()->text(); }
    // One user event: what it registered is one undo step.
    void endEvent() { undoManager.closeEventGroup(); }

    // Builds the event as Qt would deliver it: a move names no button of its own but reports the
    // left one as held, and a release names the left button but reports none as held. A slider
    // that looks at either value sees a real drag.
    static void mouse(OVSlider* slider, QEvent::Type type, double x, Qt::KeyboardModifiers modifiers = {})
    {
        const QPointF at(x, 10);
        const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
        const Qt::MouseButtons buttons = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
        QMouseEvent event(type, at, slider->mapToGlobal(at), button, buttons, modifiers);
        QCoreApplication::sendEvent(slider, &event);
    }
    // The slider counts from the first move, not from the press. That move therefore stays at 40,
    // so the value changes by exactly the distance given; with 0 the gesture is a press without
    // any change.
    void drag(int tag, double by, Qt::KeyboardModifiers modifiers = {})
    {
        mouse(control(tag), QEvent::MouseButtonPress, 40, modifiers);
        mouse(control(tag), QEvent::MouseMove, 40, modifiers);
        mouse(control(tag), QEvent::MouseMove, 40 + by, modifiers);
        mouse(control(tag), QEvent::MouseButtonRelease, 40 + by, modifiers);
        endEvent();
    }
    // Sends the four events in Qt's order, where the second press arrives as a double click event.
    // The plain click before it belongs to the same undo group.
    void doubleClick(int tag, Qt::KeyboardModifiers modifiers = {})
    {
        mouse(control(tag), QEvent::MouseButtonPress, 40, modifiers);
        mouse(control(tag), QEvent::MouseButtonRelease, 40, modifiers);
        mouse(control(tag), QEvent::MouseButtonDblClick, 40, modifiers);
        mouse(control(tag), QEvent::MouseButtonRelease, 40, modifiers);
        endEvent();
    }
    // Selecting everything makes the text replace the old value rather than add to it. Return then
    // commits it.
    void type(int tag, const QString& text)
    {
        ZTInspectorField* field = control(tag)->field();
        field->selectAll();
        QTest::keyClicks(field, text);
        QTest::keyClick(field, Qt::Key_Return);
        endEvent();
    }

    InstalledBackgroundDoubles doubles;
    UndoManager undoManager;
    OVBackground background;
    OVWindowBackgroundOptions window{background};
};

} // namespace

// Opens the window three times, for a movie in a grid mode, an image in another mode, and no
// picture. The window is not closed in between, so opening again must also clear what no longer
// applies.
TEST_F(OVWindowBackgroundOptionsTest, OpeningShowsTheSourceTheLayoutAndTheMovieOnlyForAMovie)
{
    install("clips/clip.mov", 5);
    window.OpenOptionWindow();
    ASSERT_TRUE(window.isVisible());
    EXPECT_EQ(window.textureSourceKind()->text(), "Movie");
    EXPECT_EQ(window.textureFileName()->text(), "clip.mov");
    EXPECT_EQ(window.fillPopUp()->currentData().toInt(), 5);
    EXPECT_TRUE(control(OVBackground::kTagSizeX)->isEnabled());
    EXPECT_EQ(shown(OVBackground::kTagSizeX), "2") << "the grid modes show the tile repeat";
    EXPECT_EQ(shown(OVBackground::kTagSizeY), "4");
    EXPECT_FALSE(window.buttonOfTag(OVBackground::kTagScaleLock)->icon().isNull());
    EXPECT_TRUE(control(OVBackground::kTagMovieStart)->isEnabled());
    EXPECT_EQ(shown(OVBackground::kTagMovieStart), "1.5");
    EXPECT_EQ(shown(OVBackground::kTagMovieVolume), "128");
    EXPECT_FALSE(window.buttonOfTag(OVBackground::kTagMovieLoop)->isChecked());
    EXPECT_EQ(window.movieHRPath()->text(), "big.mov");

    install("pic.png", 2);
    window.OpenOptionWindow();
    EXPECT_EQ(window.textureSourceKind()->text(), "Image");
    EXPECT_FALSE(control(OVBackground::kTagSizeX)->isEnabled()) << "area only in the grid modes";
    EXPECT_TRUE(shown(OVBackground::kTagSizeX).isEmpty()) << "a disabled control shows no value";
    EXPECT_FALSE(control(OVBackground::kTagMovieStart)->isEnabled());
    EXPECT_FALSE(window.movieHRPath()->isEnabled());

    install(QString(), 2);
    window.OpenOptionWindow();
    EXPECT_EQ(window.textureSourceKind()->text(), "None");
    EXPECT_EQ(window.textureFileName()->text(), "");
}

// The high-resolution path has no commit of its own here: the typed text reaches the background
// when the window closes. The second half removes the picture under the open window, which must
// not stop it from closing.
TEST_F(OVWindowBackgroundOptionsTest, ClosingKeepsTheTypedMovieAndClosesAlsoWhenThePictureIsGone)
{
    install("clips/clip.mov", 5);
    window.OpenOptionWindow();
    window.movieHRPath()->setText("bigger.mov");
    window.CloseOptionWindow();
    EXPECT_FALSE(window.isVisible());
    EXPECT_EQ(background.GetMoviePathHR(), "bigger.mov");

    window.OpenOptionWindow();
    install(QString(), 2);
    window.CloseOptionWindow();
    EXPECT_FALSE(window.isVisible()) << "a window of no picture stays no longer";
}

TEST_F(OVWindowBackgroundOptionsTest, ControlsDragStepAndResetByTheirTagsUnitsAndRanges)
{
    install("clip.mov", 5);
    window.OpenOptionWindow();
    // The lock is opened so that the scale case changes only its own axis.
    background.SetTextureParameterToValue(OVBackground::kTagScaleLock, 0);
    // The cases share one background and run in order, so some build on others: the first drag
    // leaves the tile gap at 200 × 0.001 = 0.2, the second would reach 2.2 and stops at 1, and the
    // later double click takes it from 1 back to 0.
    const struct
    {
        const char* what;
        int tag;
        std::function<void()> gesture;
        float expected;
    } cases[] = {
        {"tile gap by 0.001 a point", OVBackground::kTagTileGap,
         [this] { drag(OVBackground::kTagTileGap, 200); }, 0.2f},
        {"tile gap stops at 1", OVBackground::kTagTileGap, [this] { drag(OVBackground::kTagTileGap, 2000); },
         1.0f},
        {"volume stops at 255", OVBackground::kTagMovieVolume,
         [this] { drag(OVBackground::kTagMovieVolume, 300); }, 255.0f},
        {"angle by 10 with Control", OVBackground::kTagAngle,
         [this] { drag(OVBackground::kTagAngle, 3, Qt::MetaModifier); }, 30.0f},
        {"origin typed beyond its range", OVBackground::kTagOriginX,
         [this] { type(OVBackground::kTagOriginX, "150"); }, 100.0f},
        {"scale double click", OVBackground::kTagScaleX, [this] { doubleClick(OVBackground::kTagScaleX); },
         1.0f},
        {"tile gap double click", OVBackground::kTagTileGap,
         [this] { doubleClick(OVBackground::kTagTileGap); }, 0.0f},
        {"movie start arrow", OVBackground::kTagMovieStart,
         [this] {
             // The arrow's path is called directly: the press opens the change, the new value
             // arrives, and the end of the press closes it. The order matters, as the value
             // belongs between the two.
             control(OVBackground::kTagMovieStart)->mouseDownNoDoubleClick();
             control(OVBackground::kTagMovieStart)->ArrowChangedValue(2.5f);
             control(OVBackground::kTagMovieStart)->EndMouseDown();
             endEvent();
         },
         2.5f},
    };
    // Scale starts at 1, which is also what a double click resets it to. Moving it to 3 first
    // makes the reset visible.
    background.SetTextureParameterToValue(OVBackground::kTagScaleX, 3);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        c.gesture();
        EXPECT_FLOAT_EQ(value(c.tag), c.expected);
        EXPECT_FLOAT_EQ(control(c.tag)->floatValue(), c.expected)
            << "the control shows what the background keeps";
        EXPECT_EQ(undoManager.undoActionName(), "Set Background Options");
    }
}

// Size and scale each form a pair under the lock. The values carry on from step to step, so a
// changed number early on alters the expectations below it.
TEST_F(OVWindowBackgroundOptionsTest, LockedPairsKeepTheRatioOfThePressUntilTheirChainIsOpened)
{
    install("pic.png", 5);
    window.OpenOptionWindow();
    const QIcon lockedIcon = window.buttonOfTag(OVBackground::kTagScaleLock)->icon();

    // Size 2 and 4: a drag from 2 to 3 takes the partner from 4 to 6, step by step at the ratio of the press.
    drag(OVBackground::kTagSizeX, 100);
    EXPECT_FLOAT_EQ(value(OVBackground::kTagSizeX), 3);
    EXPECT_FLOAT_EQ(value(OVBackground::kTagSizeY), 6) << "4 was twice 2";
    EXPECT_EQ(shown(OVBackground::kTagSizeY), "6");
    // Shows that the lock works from either side: with scale 1 by 2 the ratio of X to Y is one
    // half, so Y at 4 takes X to 2.
    type(OVBackground::kTagScaleY, "4");
    EXPECT_FLOAT_EQ(value(OVBackground::kTagScaleX), 2);
    EXPECT_EQ(shown(OVBackground::kTagScaleX), "2");

    window.buttonOfTag(OVBackground::kTagScaleLock)->click();
    EXPECT_FALSE(background.mScaleLock());
    // Two icons cannot be compared by their pictures here, so their cache keys are compared; a
    // different key means that the button was given another icon.
    EXPECT_NE(window.buttonOfTag(OVBackground::kTagScaleLock)->icon().cacheKey(), lockedIcon.cacheKey());
    type(OVBackground::kTagScaleX, "5");
    EXPECT_FLOAT_EQ(value(OVBackground::kTagScaleY), 4) << "unlocked";

    // A zero partner's ratio is 0: the partner stays where it is rather than going to infinity.
    window.buttonOfTag(OVBackground::kTagScaleLock)->click();
    // The ratio at this moment is 4 to 5, so X at 0 takes Y to 0 × 0.8 = 0.
    type(OVBackground::kTagScaleX, "0");
    type(OVBackground::kTagScaleX, "3");
    EXPECT_FLOAT_EQ(value(OVBackground::kTagScaleY), 0) << "4 followed 0 to 0 and stays there";

    type(OVBackground::kTagOriginX, "0.25");
    // With Shift the double click resets more than its own control: the origin goes to 0 and the
    // size, at 3 by 6, goes to 1 by 1.
    doubleClick(OVBackground::kTagOriginX, Qt::ShiftModifier);
    EXPECT_FLOAT_EQ(value(OVBackground::kTagOriginX), 0);
    EXPECT_FLOAT_EQ(value(OVBackground::kTagSizeX), 1);
    EXPECT_FLOAT_EQ(value(OVBackground::kTagSizeY), 1);
    EXPECT_EQ(shown(OVBackground::kTagSizeY), "1");
    ASSERT_TRUE(undoManager.undo());
    EXPECT_FLOAT_EQ(value(OVBackground::kTagOriginX), 0.25f) << "the Shift double click is one step";
    EXPECT_FLOAT_EQ(value(OVBackground::kTagSizeY), 6);
}

// Counts the stage pane's refreshes.
class StageSettingsWatch : public InspectorHooks
{
public:
    // Installs itself on construction and removes itself on destruction, so the hooks last just as
    // long as the local variable in the test. Only one can be in use at a time.
    StageSettingsWatch() { InspectorHooks::install(this); }
    ~StageSettingsWatch() override { InspectorHooks::install(nullptr); }
    void ShowStageSettings() override { ++shown; }
    int shown = 0;
};

TEST_F(OVWindowBackgroundOptionsTest, ChecksFillModeKeysAndClosingGoToTheBackground)
{
    StageSettingsWatch stagePane;
    install("clip.mov", 2);
    window.OpenOptionWindow();
    window.buttonOfTag(OVBackground::kTagMovieLoop)->click();
    // The click must arrive in two places: the slot, which keeps the setting, and the cached
    // texture, which plays by it.
    EXPECT_TRUE(background.textureSlot()->loop);
    EXPECT_TRUE(doubles.cache.textures.at("clip.mov")->autoRepeat);

    window.fillPopUp()->setCurrentIndex(window.fillPopUp()->findData(6));
    // Changing the index from code does not emit activated, which Qt sends only when the user
    // chooses an entry. The test emits it to stand for that choice.
    Q_EMIT window.fillPopUp()->activated(window.fillPopUp()->currentIndex());
    EXPECT_FLOAT_EQ(value(OVBackground::kTagFillMode), 6);
    EXPECT_EQ(stagePane.shown, 1) << "the stage pane's fill pop-up follows";
    EXPECT_TRUE(control(OVBackground::kTagAngle)->isEnabled());

    PlaybackClock clock;
    // The global clock is replaced by a local one and must be put back before the test ends. The
    // checks in between are EXPECTs, which do not leave the function, so the restoring line is
    // reached even when one fails.
    PlaybackClock* const savedClock = gPlaybackClock;
    gPlaybackClock = &clock;
    QTest::keyClick(&window, Qt::Key_Space);
    EXPECT_TRUE(gIsPlaying) << "Space plays";
    QTest::keyClick(&window, Qt::Key_Space);
    EXPECT_FALSE(gIsPlaying);
    gPlaybackClock = savedClock;

    window.movieHRPath()->setText("other.mov");
    QTest::keyClick(&window, Qt::Key_Escape);
    EXPECT_FALSE(window.isVisible());
    EXPECT_EQ(background.GetMoviePathHR(), "other.mov");
    // Comparing the whole list also shows that the path was handed over just once on closing.
    EXPECT_EQ(doubles.cache.hrPaths, QStringList{"other.mov"});
}

TEST_F(OVWindowBackgroundOptionsTest, EachPressIsOneStepAndUndoShowsTheBackgroundAgain)
{
    install("pic.png", 5);
    window.OpenOptionWindow();
    drag(OVBackground::kTagSizeX, 100);
    EXPECT_EQ(undoManager.undoActionName(), "Set Background Options");
    window.fillPopUp()->setCurrentIndex(window.fillPopUp()->findData(2));
    window.ChooseFillPopUp();
    // ChooseFillPopUp is called directly, so the group is closed by hand. Without this the fill
    // change would stay in an open group instead of being a finished step of its own.
    endEvent();
    EXPECT_EQ(undoManager.undoActionName(), "Change Background Fill");

    ASSERT_TRUE(undoManager.undo());
    EXPECT_EQ(window.fillPopUp()->currentData().toInt(), 5) << "the window follows";
    ASSERT_TRUE(undoManager.undo());
    EXPECT_FLOAT_EQ(value(OVBackground::kTagSizeX), 2) << "the whole drag was one step";
    EXPECT_FLOAT_EQ(value(OVBackground::kTagSizeY), 4) << "the locked partner comes back too";
    EXPECT_EQ(shown(OVBackground::kTagSizeX), "2");
    // Only the drag is redone, which leaves the fill change waiting as the next redo. The last
    // check depends on that.
    ASSERT_TRUE(undoManager.redo());
    EXPECT_FLOAT_EQ(value(OVBackground::kTagSizeY), 6);

    // A press that changes nothing records nothing: the fill change is still there to redo.
    drag(OVBackground::kTagSizeX, 0);
    // Recording a new step would discard what can be redone, so a redo that is still possible
    // proves that the drag by 0 recorded nothing.
    EXPECT_TRUE(undoManager.canRedo());
}
