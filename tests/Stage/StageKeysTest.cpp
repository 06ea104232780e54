/*
 * Drives StageKeys with hand-built key events and checks what comes out: the commands it asks for,
 * the key it remembers and the change it makes to selected sprites. The fixture installs a
 * recorder as the StageKeyTargets before a test and removes it after, so a command ends up as text
 * in a list that the test compares whole. Key state lives in program globals such as gPressedKey,
 * gIsPlaying and gFullScreen, which the fixture sets for a test. Tests that edit sprites call
 * endEvent() after a key press and then count on one undo step per press.
 */
#include "Stage/StageKeys.h"

#include "Animation/PlaybackClockGlobals.h"
#include "Objects/AnimationGlobals.h"
#include "Objects/CameraLightServices.h"
#include "Objects/FrameDrawingGlobals.h"
#include "QtTestEnvironment.h"
#include "Stage/StageCommands.h"
#include "Stage/StageKeyEvent.h"
#include "Stage/StageKeyTargets.h"
#include "Stage/StageMouseServices.h"
#include "StageDropFixture.h"

#include <QKeyEvent>
#include <QStringList>

#include <gtest/gtest.h>

namespace {

// Key events reach Qt's keyboard device, which a GUI application owns.
auto* const gStageKeysEnvironment =
    ::testing::AddGlobalTestEnvironment(new QtTestEnvironment(QtTestEnvironment::Kind::Gui));

// Records what the keys asked for, in order.
class RecordingTargets : public StageKeyTargets
{
public:
    void CameraSetView(int index) override { calls << QString("camera %1").arg(index); }
    void CameraToggleOrthogonal() override { calls << "ortho"; }
    void SetSelector(int tool) override { calls << QString("tool %1").arg(tool); }
    void ToggleGrid() override { calls << "grid"; }
    void ChoosePolygonMode() override { calls << "polygon"; }
    void Choose4Views() override { calls << "views"; }
    void ChooseShowSelectedSpriteOnly() override { calls << "selected only"; }
    void ChooseShowCameraIcon() override { calls << "camera icon"; }
    void TimelineKeyDown(const StageKeyEvent& event) override
    {
        calls << QString("timeline %1").arg(event.key);
    }
    void MovePlayBackTime(int key) override { calls << QString("frame %1").arg(key); }
    void GoBackToWindowedScreen() override { calls << "windowed"; }
    void ClearSelection() override { calls << "clear"; }

    // Grows over the whole test unless it is cleared; comparing the full list catches extra calls
    // as well as missing ones.
    QStringList calls;
};

// Puts the same character in both character fields, without going through fromQKeyEvent. A real
// Control+T differs there: 't' without modifiers but 0x14 with them.
StageKeyEvent keyEvent(int key, unsigned char character, Qt::KeyboardModifiers modifiers = Qt::NoModifier,
                       bool autoRepeat = false)
{
    StageKeyEvent event;
    event.key = key;
    event.characterIgnoringModifiers = character;
    event.character = character;
    event.modifiers = modifiers;
    event.isAutoRepeat = autoRepeat;
    return event;
}

class StageKeysTest : public StageDropFixture
{
protected:
    void SetUp() override
    {
        StageDropFixture::SetUp();
        StageKeyTargets::install(&targets);
        gPressedKey = StageKeyEvent::kNoKey;
        gScriptKeyCharacter = 0;
        gFullScreen = false;
        gAllowInteractivity = false;
    }
    void TearDown() override
    {
        // The installed pointer refers to a member of this fixture, so it has to be taken out
        // before the fixture is destroyed.
        StageKeyTargets::install(nullptr);
        gIsPlaying = false;
        gFullScreen = false;
        StageDropFixture::TearDown();
    }

    RecordingTargets targets;
};

} // namespace

TEST(StageKeyEventTest, CharactersComeFromQtKeyEvents)
{
    struct Case
    {
        const char* name;
        int key;
        Qt::KeyboardModifiers modifiers;
        QString text;
        unsigned char ignoringModifiers;
        unsigned char character;
    };
    // Shift is not among the ignored modifiers: Shift+T gives 'T' in both fields. Text beyond
    // Latin-1 gives 0xFF in both, even on a Latin key, so Cyrillic 0x447 on X is not taken for
    // 'x'. With no text the letter comes from the key code, in lower case. For Key_Eacute the key
    // code is the capital, 0xC9, and the text the small letter, 0xE9.
    const Case cases[] = {
        {"letter", Qt::Key_T, Qt::NoModifier, "t", 't', 't'},
        {"shifted letter", Qt::Key_T, Qt::ShiftModifier, "T", 'T', 'T'},
        {"control letter", Qt::Key_T, Qt::ControlModifier, QString(QChar(0x14)), 't', 0x14},
        {"punctuation", Qt::Key_Slash, Qt::NoModifier, "/", '/', '/'},
        {"Latin-1 letter", Qt::Key_Eacute, Qt::NoModifier, QString(QChar(0xE9)), 0xC9, 0xE9},
        {"Greek letter", 0x3A7, Qt::NoModifier, QString(QChar(0x3C7)), 0xFF, 0xFF},
        {"Cyrillic on a Latin key", Qt::Key_X, Qt::NoModifier, QString(QChar(0x447)), 0xFF, 0xFF},
        {"arrow", Qt::Key_Left, Qt::NoModifier, QString(), 0xFF, 0xFF},
        {"letter without text", Qt::Key_X, Qt::NoModifier, QString(), 'x', 'x'},
    };
    for (const Case& c : cases) {
        const QKeyEvent qtEvent(QEvent::KeyPress, c.key, c.modifiers, c.text);
        const StageKeyEvent event = StageKeyEvent::fromQKeyEvent(qtEvent);
        EXPECT_EQ(event.characterIgnoringModifiers, c.ignoringModifiers) << c.name;
        EXPECT_EQ(event.character, c.character) << c.name;
    }
}

TEST_F(StageKeysTest, SingleKeysRunTheirCommandsAndAreRemembered)
{
    struct Case
    {
        unsigned char character;
        const char* call;
    };
    const Case cases[] = {
        {'f', "camera 0"},     {'k', "camera 1"}, {'l', "camera 2"}, {'r', "camera 3"},
        {'t', "camera 4"},     {'b', "camera 5"}, {'w', "camera 6"}, {'d', "camera 7"},
        {'s', "camera 8"},     {'o', "ortho"},    {'a', "tool 0"},   {'p', "tool 3"},
        {'g', "grid"},         {'.', "polygon"},  {'/', "views"},    {',', "selected only"},
        {'\'', "camera icon"},
    };
    for (const Case& c : cases) {
        targets.calls.clear();
        // The character doubles as the key code, so 'f' arrives as 0x66 and not as Qt::Key_F,
        // 0x46; the command must be found from the character.
        StageKeys::keyDown(keyEvent(c.character, c.character));
        EXPECT_EQ(targets.calls, QStringList{c.call}) << c.character;
        EXPECT_EQ(gPressedKey, c.character);
    }
}

TEST_F(StageKeysTest, HeldGestureKeysAreOnlyRememberedUntilReleased)
{
    // Case matters: 't' switches to camera 4, while 'T' runs nothing and is only remembered.
    for (unsigned char character : {'T', 'x', 'z', 'e', '1', 'q'}) {
        StageKeys::keyDown(keyEvent(character, character));
        EXPECT_TRUE(targets.calls.isEmpty()) << character;
        EXPECT_EQ(gPressedKey, character);
        StageKeys::keyUp(keyEvent(character, character));
        EXPECT_EQ(gPressedKey, StageKeyEvent::kNoKey);
    }
}

TEST_F(StageKeysTest, AutoRepeatActsOnlyForArrowsAndItsReleasesAreIgnored)
{
    StageKeys::keyDown(keyEvent(Qt::Key_X, 'x'));
    // Systems that repeat a held key may send releases flagged as repeats. Taking one for the real
    // release would forget 'x' while it is still down.
    StageKeys::keyUp(keyEvent(Qt::Key_X, 'x', Qt::NoModifier, true));
    EXPECT_EQ(gPressedKey, 'x');
    StageKeys::keyDown(keyEvent(Qt::Key_T, 't', Qt::NoModifier, true));
    EXPECT_TRUE(targets.calls.isEmpty());
    // The recorded text holds the decimal key code: Qt::Key_Right is 0x01000014, which gives
    // "frame 16777236".
    StageKeys::keyDown(keyEvent(Qt::Key_Right, StageKeyEvent::kNoKey, Qt::NoModifier, true));
    EXPECT_EQ(targets.calls, QStringList{QString("frame %1").arg(Qt::Key_Right)});
}

TEST_F(StageKeysTest, EscapeLeavesFullScreenOrClearsTheSelection)
{
    StageKeys::keyDown(keyEvent(Qt::Key_Escape, 0x1B));
    // The list is not cleared between the presses, so it also shows that Escape in full screen
    // does not clear the selection.
    gFullScreen = true;
    StageKeys::keyDown(keyEvent(Qt::Key_Escape, 0x1B));
    EXPECT_EQ(targets.calls, (QStringList{"clear", "windowed"}));
}

TEST_F(StageKeysTest, SpaceWithOptionOrControlIsOnlyRemembered)
{
    StageKeys::keyDown(keyEvent(Qt::Key_Space, ' ', Qt::AltModifier));
    // On macOS Qt reports the Control key as MetaModifier and the Command key as ControlModifier,
    // which is why Control is Meta in these tests.
    StageKeys::keyDown(keyEvent(Qt::Key_Space, ' ', Qt::MetaModifier));
    EXPECT_TRUE(targets.calls.isEmpty());
    EXPECT_EQ(gPressedKey, ' ');
    StageKeys::keyDown(keyEvent(Qt::Key_Space, ' '));
    StageKeys::keyDown(keyEvent(Qt::Key_Home, StageKeyEvent::kNoKey));
    EXPECT_EQ(targets.calls, (QStringList{QString("timeline %1").arg(Qt::Key_Space),
                                          QString("timeline %1").arg(Qt::Key_Home)}));
}

TEST_F(StageKeysTest, InteractivePlaybackTakesOnlyTheSpaceBarAndHandsReleasedKeysToScripts)
{
    // Both flags are set: playing, with interactivity allowed. A letter then runs no command, so
    // 't' does not change the camera, but it is still remembered while held.
    gAllowInteractivity = true;
    gIsPlaying = true;
    StageKeys::keyDown(keyEvent(Qt::Key_T, 't'));
    EXPECT_TRUE(targets.calls.isEmpty());
    EXPECT_EQ(gPressedKey, 't');
    StageKeys::keyUp(keyEvent(Qt::Key_T, 't'));
    EXPECT_EQ(gScriptKeyCharacter, 't');
    StageKeys::keyDown(keyEvent(Qt::Key_Space, ' '));
    StageKeys::keyUp(keyEvent(Qt::Key_Space, ' '));
    EXPECT_EQ(targets.calls, QStringList{QString("timeline %1").arg(Qt::Key_Space)});
    EXPECT_EQ(gScriptKeyCharacter, 0);
}

TEST_F(StageKeysTest, ArrowsWithoutSelectionStepTheFrameOnlyLeftAndRight)
{
    // The test loads and selects nothing. Left and Right go to the playback time, Up and Down go
    // nowhere, and an arrow has no character to remember.
    for (int key : {Qt::Key_Left, Qt::Key_Right, Qt::Key_Up, Qt::Key_Down})
        StageKeys::keyDown(keyEvent(key, StageKeyEvent::kNoKey));
    EXPECT_EQ(targets.calls,
              (QStringList{QString("frame %1").arg(Qt::Key_Left), QString("frame %1").arg(Qt::Key_Right)}));
    EXPECT_EQ(gPressedKey, StageKeyEvent::kNoKey);
}

TEST_F(StageKeysTest, NudgesMoveOrTurnTheSelectionAsOneUndoStepEach)
{
    struct Case
    {
        const char* name;
        int key;
        Qt::KeyboardModifiers modifiers;
        int parameter;
        float change;
    };
    // Parameters 0 to 2 are moved along, 3 to 5 are turned about. Shift makes the step 10 instead
    // of 1, Option takes Up into parameter 2, and Control turns instead of moving. Command-down
    // still moves a sprite, although Command turns the map when a texture is chosen.
    const Case cases[] = {
        {"right", Qt::Key_Right, Qt::NoModifier, 0, 1.0f},
        {"Shift-right", Qt::Key_Right, Qt::ShiftModifier, 0, 10.0f},
        {"up", Qt::Key_Up, Qt::NoModifier, 1, 1.0f},
        {"Command-down", Qt::Key_Down, Qt::ControlModifier, 1, -1.0f},
        {"Option-up", Qt::Key_Up, Qt::AltModifier, 2, -1.0f},
        {"Control-up", Qt::Key_Up, Qt::MetaModifier, 3, -1.0f},
        {"Control-left", Qt::Key_Left, Qt::MetaModifier, 4, -1.0f},
        {"Control-Option-right", Qt::Key_Right, Qt::MetaModifier | Qt::AltModifier, 5, -1.0f},
    };
    load({leaf("A"), leaf("B")});
    select({node({0}), node({1})});
    for (const Case& c : cases) {
        // One starting value serves both sprites, which holds because the two leaves start alike
        // and the undo below restores them after a case.
        const float before = sprite({1})->GetTimeParameter(c.parameter);
        StageKeys::keyDown(keyEvent(c.key, StageKeyEvent::kNoKey, c.modifiers));
        endEvent();
        EXPECT_FLOAT_EQ(sprite({0})->GetTimeParameter(c.parameter), before + c.change) << c.name;
        EXPECT_FLOAT_EQ(sprite({1})->GetTimeParameter(c.parameter), before + c.change) << c.name;
        EXPECT_EQ(undoManager.undoActionName(), "Geometric Change") << c.name;
        // A single undo must bring the value back and empty the stack; with a step for each
        // sprite, canUndo() would still be true. Shift-right, for example, goes from 0 to 10 and
        // back to 0.
        ASSERT_TRUE(undoManager.undo());
        EXPECT_FLOAT_EQ(sprite({1})->GetTimeParameter(c.parameter), before) << c.name;
        EXPECT_FALSE(undoManager.canUndo()) << c.name;
    }
}

// The inspector and the texture options window show the nudged values as they do after a drag.
class RefreshRecorder : public CameraLightServices, public StageMouseServices
{
public:
    // Installs itself in both services for as long as it lives, so a test picks the stretch it
    // watches by the recorder's scope.
    RefreshRecorder()
    {
        CameraLightServices::install(this);
        StageMouseServices::install(this);
    }
    ~RefreshRecorder() override
    {
        CameraLightServices::install(nullptr);
        StageMouseServices::install(nullptr);
    }
    void SetCurrentValueToParameterOutletWithTag(int tag) override { shownTags.push_back(tag); }
    void UpdateMapAreaOutletsWithCurrentTexture() override { ++mapAreaRefreshes; }

    std::vector<int> shownTags;
    int mapAreaRefreshes = 0;
};

TEST_F(StageKeysTest, NudgesRefreshTheInspectorValuesAndTheTextureMapArea)
{
    load({cube("Cube")});
    select({node({0})});
    {
        // The block removes this recorder before the next one is installed; a later destructor
        // would otherwise clear the services under the new one.
        RefreshRecorder shown;
        StageKeys::keyDown(keyEvent(Qt::Key_Right, StageKeyEvent::kNoKey, Qt::AltModifier));
        endEvent();
        StageKeys::keyDown(keyEvent(Qt::Key_Up, StageKeyEvent::kNoKey, Qt::AltModifier));
        endEvent();
        EXPECT_EQ(shown.shownTags, (std::vector<int>{0, 2}));
        EXPECT_EQ(shown.mapAreaRefreshes, 0);
    }
    // Texture 0 of face 2; the getters take the pair the other way round, as (2, 0). From here on
    // the arrows edit the map, so the map area is refreshed and no parameter tag is.
    objectOf({0}).SelectTextureOfFace(0, 2);
    RefreshRecorder shown;
    StageKeys::keyDown(keyEvent(Qt::Key_Left, StageKeyEvent::kNoKey));
    endEvent();
    EXPECT_EQ(shown.mapAreaRefreshes, 1);
    EXPECT_TRUE(shown.shownTags.empty());
}

TEST_F(StageKeysTest, ALockedSelectedSpriteIsNotNudged)
{
    load({leaf("A")});
    node({0})->SetLocked(true);
    select({node({0})});
    StageKeys::keyDown(keyEvent(Qt::Key_Right, StageKeyEvent::kNoKey));
    endEvent();
    EXPECT_FLOAT_EQ(sprite({0})->GetTimeParameter(0), 0.0f);
    // The refused nudge must not leave an empty undo step behind.
    EXPECT_FALSE(undoManager.canUndo());
}

TEST_F(StageKeysTest, ALockedSpriteSelectedWithOthersKeepsTheMapOfItsChosenTexture)
{
    load({cube("Free"), cube("Locked")});
    for (int i = 0; i < 2; ++i)
        objectOf({i}).SelectTextureOfFace(0, 2);
    node({1})->SetLocked(true);
    select({node({0}), node({1})});
    const QRectF free = objectOf({0}).GetMapRectOfFaceOfTexture(2, 0);
    const QRectF locked = objectOf({1}).GetMapRectOfFaceOfTexture(2, 0);
    const auto angleOf = [this](int i) {
        return objectOf({i}).GetTextureParameterOfFaceOfTexture(ZTGLObject::kTagTexAngle, 2, 0);
    };
    const float lockedAngle = angleOf(1);
    // Plain, Control and Command presses, so the locked cube is tried against moving its map as
    // well as turning it.
    const Qt::KeyboardModifiers modifiers[] = {Qt::NoModifier, Qt::MetaModifier, Qt::ControlModifier};
    for (Qt::KeyboardModifiers held : modifiers) {
        StageKeys::keyDown(keyEvent(Qt::Key_Right, StageKeyEvent::kNoKey, held));
        endEvent();
    }
    // Shows that the keys did act on the free cube; without it the checks on the locked one would
    // pass if the keys did nothing.
    EXPECT_NE(objectOf({0}).GetMapRectOfFaceOfTexture(2, 0), free);
    EXPECT_EQ(objectOf({1}).GetMapRectOfFaceOfTexture(2, 0), locked);
    EXPECT_FLOAT_EQ(angleOf(1), lockedAngle);
}

TEST_F(StageKeysTest, WithATextureChosenOnAFaceArrowsMoveAndTurnItsMapAsOneUndoStep)
{
    load({cube("Cube")});
    select({node({0})});
    ZTGLObject& object = objectOf({0});
    object.SelectTextureOfFace(0, 2);
    const QRectF before = object.GetMapRectOfFaceOfTexture(2, 0);
    const float angleBefore = object.GetTextureParameterOfFaceOfTexture(ZTGLObject::kTagTexAngle, 2, 0);

    // Shift-right moves the map, Command-right turns it; the endEvent() calls keep them two
    // separate undo steps.
    StageKeys::keyDown(keyEvent(Qt::Key_Right, StageKeyEvent::kNoKey, Qt::ShiftModifier));
    endEvent();
    StageKeys::keyDown(keyEvent(Qt::Key_Right, StageKeyEvent::kNoKey, Qt::ControlModifier));
    endEvent();
    // The object turns key units into its own map units.
    EXPECT_GT(object.GetMapRectOfFaceOfTexture(2, 0).x(), before.x());
    EXPECT_EQ(object.GetMapRectOfFaceOfTexture(2, 0).size(), before.size());
    EXPECT_NE(object.GetTextureParameterOfFaceOfTexture(ZTGLObject::kTagTexAngle, 2, 0), angleBefore);
    // With a texture chosen the arrows leave the sprite itself where it is.
    EXPECT_FLOAT_EQ(sprite({0})->GetTimeParameter(0), 0.0f);

    ASSERT_TRUE(undoManager.undo());
    ASSERT_TRUE(undoManager.undo());
    EXPECT_EQ(objectOf({0}).GetMapRectOfFaceOfTexture(2, 0), before);
}
