/*
 * These tests cover the inspector's value controls: a slider with a text field, and for some an
 * arrow, that edits one parameter of the selected sprites. Pressing the slider or typing in its
 * field opens an edit and suspends undo registration; release, Return, Tab, Escape or closing the
 * window ends it, and a step is recorded only if a value changed. The tests feed in mouse and key
 * events, then check the sprites, the field text, the undo name and that registration is back on.
 * Timing is kept in frames, 60 to the second, whichever unit the fields show.
 */
#include "Animation/KeyFrameEditor.h"
#include "Inspector/OVStepper.h"
#include "InspectorFixture.h"
#include "Objects/AnimatableParameterTable.h"
#include "WidgetTestEnvironment.h"

#include <QTest>

#include <cmath>

namespace Tag = InspectorTag;

namespace {

// Runs before main, through the initialisation of a global, so the environment is known to
// GoogleTest, its owner, before the first test.
auto* const gValueControlsEnvironment = ::testing::AddGlobalTestEnvironment(new WidgetTestEnvironment);

class ValueControlsGLTest : public InspectorFixture
{
protected:
    // Replaces the document with a fresh one, so loops can call it for each case. Only the first
    // cube is selected; its X of 37 is the starting value behind the expected results below.
    void loadCubeAt37()
    {
        load({cube("a", 37), cube("b", 0)});
        select({{0}});
    }
    // Reads the sprite itself and not the control, so a slider that shows a value it never wrote
    // is caught. There must be a selected sprite.
    float x() const { return gSpritesSelectedSprite->GetTimeParameter(Tag::kPosX); }
    QString undoName() const { return undoManager.undoActionName(); }
};

} // namespace

TEST_F(ValueControlsGLTest, DragOfTwelvePointsFrom37ByModifierIsOneNamedUndoStep)
{
    // The same 12 points are worth a different amount under each modifier: 37 + 12 = 49 plain, a
    // quarter with Control (37 + 3 = 40), a tenth with Alt (37 + 1.2 = 38.2) and ten times with
    // Meta (37 + 120 = 157).
    struct Case
    {
        Qt::KeyboardModifiers modifiers;
        float expected;
    };
    for (const Case& c : {Case{Qt::NoModifier, 49}, Case{Qt::ControlModifier, 40},
                          Case{Qt::AltModifier, 38.2f}, Case{Qt::MetaModifier, 157}}) {
        loadCubeAt37();
        drag(control(Tag::kPosX), 12, c.modifiers);
        EXPECT_NEAR(x(), c.expected, 1e-4) << int(c.modifiers);
        EXPECT_NEAR(control(Tag::kPosX)->floatValue(), c.expected, 1e-4);
        EXPECT_EQ(undoName(), "Set " + gParameterNames[Tag::kPosX]);
        ASSERT_TRUE(undoManager.undo());
        EXPECT_EQ(x(), 37);
        EXPECT_TRUE(undoManager.isUndoRegistrationEnabled());
        // The undone step is still waiting as a redo; it is dropped so that the next case starts
        // with an empty history.
        undoManager.removeAllActions();
    }
}

TEST_F(ValueControlsGLTest, AClickWithoutMovementOrADragBackRecordsNothing)
{
    loadCubeAt37();
    OVSlider* slider = control(Tag::kPosX);
    // A press already opens the edit, before anything has moved, so a release at the same place
    // has to close it without leaving a step.
    mouse(slider, QEvent::MouseButtonPress, 40);
    EXPECT_FALSE(undoManager.isUndoRegistrationEnabled()) << "the press suspends registration";
    mouse(slider, QEvent::MouseButtonRelease, 40);
    EXPECT_FALSE(undoManager.canUndo());
    EXPECT_TRUE(undoManager.isUndoRegistrationEnabled());

    // The pointer goes 20 points out and comes back to where it was pressed. The value did change
    // on the way, but it is the end that is compared with the start.
    mouse(slider, QEvent::MouseButtonPress, 40);
    mouse(slider, QEvent::MouseMove, 40);
    mouse(slider, QEvent::MouseMove, 60);
    mouse(slider, QEvent::MouseMove, 40);
    mouse(slider, QEvent::MouseButtonRelease, 40);
    EXPECT_EQ(x(), 37);
    EXPECT_FALSE(undoManager.canUndo());
    EXPECT_TRUE(undoManager.isUndoRegistrationEnabled());
}

TEST_F(ValueControlsGLTest, AFieldEditThatChangesNothingLeavesTheNextEditUndoable)
{
    loadCubeAt37();
    ZTInspectorField* field = control(Tag::kPosX)->field();
    field->selectAll();
    // Typing alone opens the edit, as the next check shows. Return must then close it even though
    // 37 equals the value already there; otherwise registration would stay off and the following
    // edits could not be undone.
    QTest::keyClicks(field, "37");
    EXPECT_FALSE(undoManager.isUndoRegistrationEnabled());
    QTest::keyClick(field, Qt::Key_Return);
    EXPECT_FALSE(undoManager.canUndo());
    EXPECT_TRUE(undoManager.isUndoRegistrationEnabled());

    field->selectAll();
    QTest::keyClicks(field, "50");
    QTest::keyClick(field, Qt::Key_Escape);
    EXPECT_EQ(x(), 37) << "Escape drops the typed value";
    EXPECT_EQ(field->text(), "37");
    EXPECT_FALSE(undoManager.canUndo());
    EXPECT_TRUE(undoManager.isUndoRegistrationEnabled());

    field->selectAll();
    QTest::keyClicks(field, "45");
    // Tab commits the value, and focus is then cleared as well. One undo must be enough to return
    // to 37, so losing focus after the commit may not add a second step.
    QTest::keyClick(field, Qt::Key_Tab);
    field->clearFocus();
    EXPECT_EQ(x(), 45);
    ASSERT_TRUE(undoManager.canUndo());
    EXPECT_TRUE(undoManager.undo());
    EXPECT_EQ(x(), 37);
}

// The words nan and inf can be read as numbers, so the field has to deal with them. A NaN is
// treated as no edit at all, an infinity as a very large value that is cut to the nearest limit.
TEST_F(ValueControlsGLTest, ATypedNanChangesNothingAndAnInfinityStopsAtTheLimit)
{
    struct Case
    {
        const char* typed;
        bool changes;
    };
    for (const Case& c : {Case{"nan", false}, Case{"-NaN", false}, Case{"inf", true}, Case{"-inf", true}}) {
        loadCubeAt37();
        OVSlider* slider = control(Tag::kPosX);
        ZTInspectorField* field = slider->field();
        field->selectAll();
        QTest::keyClicks(field, c.typed);
        QTest::keyClick(field, Qt::Key_Return);
        EXPECT_TRUE(std::isfinite(x())) << c.typed;
        EXPECT_TRUE(std::isfinite(slider->floatValue())) << c.typed;
        // The limit itself is not spelled out: it is enough that an infinity moved the value away
        // from 37 to something finite, and that this counts as one undoable change.
        EXPECT_EQ(x() != 37, c.changes) << c.typed;
        EXPECT_EQ(undoManager.canUndo(), c.changes) << c.typed;
        EXPECT_TRUE(undoManager.isUndoRegistrationEnabled()) << c.typed;
        // The rejected text must not stay in the field, which goes back to the value the sprite
        // still has.
        if (!c.changes)
            EXPECT_EQ(field->text(), "37") << c.typed;
        undoManager.removeAllActions();
    }
}

TEST_F(ValueControlsGLTest, AWindowClosedDuringAPressStillEndsTheEdit)
{
    loadCubeAt37();
    inspector->window().show();
    OVSlider* slider = control(Tag::kPosX);
    mouse(slider, QEvent::MouseButtonPress, 40);
    mouse(slider, QEvent::MouseMove, 40);
    mouse(slider, QEvent::MouseMove, 45);
    // No release is ever sent, so closing has to end the edit in its place. The pointer had moved
    // from 40 to 45, which gives 37 + 5 = 42.
    inspector->window().close();
    EXPECT_TRUE(undoManager.isUndoRegistrationEnabled());
    EXPECT_EQ(x(), 42);
    EXPECT_TRUE(undoManager.canUndo()) << "the moved value is one undo step";
}

TEST_F(ValueControlsGLTest, ARelativeDragMovesEverySelectedSpriteByTheSameAmount)
{
    load({cube("a", 10), cube("b", 0), cube("c", 50)});
    select({{0}, {1}, {2}});
    // The slider shows a single value, but the drag is applied as a difference: each sprite gets 5
    // added to its own X, giving 15, 5 and 55, and is not set to the value shown.
    drag(control(Tag::kPosX), 5);
    EXPECT_EQ(sprite({0})->GetTimeParameter(0), 15);
    EXPECT_EQ(sprite({1})->GetTimeParameter(0), 5);
    EXPECT_EQ(sprite({2})->GetTimeParameter(0), 55);
    undoManager.undo();
    EXPECT_EQ(sprite({2})->GetTimeParameter(0), 50) << "one step restores every sprite";
}

TEST_F(ValueControlsGLTest, ShiftDoubleClickZeroesTheSizeGroupButNotFade)
{
    load({cube("a")});
    select({{0}});
    OVSlider* sizeY = control(Tag::kSizeY);
    // Qt sends a double click as press, release, double click, release, so the first click is
    // played in full before the one carrying Shift.
    mouse(sizeY, QEvent::MouseButtonPress, 40);
    mouse(sizeY, QEvent::MouseButtonRelease, 40);
    mouse(sizeY, QEvent::MouseButtonDblClick, 40, Qt::ShiftModifier);
    mouse(sizeY, QEvent::MouseButtonRelease, 40, Qt::ShiftModifier);
    // Indices 6 to 8 are the three size axes. The click was on Y alone, and Shift carries the zero
    // to the whole group.
    for (int axis : {6, 7, 8})
        EXPECT_EQ(sprite({0})->GetTimeParameter(axis), 0) << axis;
    EXPECT_EQ(undoName(), "Set " + gParameterNames[Tag::kSizeY]);

    // Fade belongs to no such group, so the same gesture with Shift must leave it at 100; only the
    // plain double click that follows takes it to 0.
    OVSlider* fade = control(Tag::kFade);
    mouse(fade, QEvent::MouseButtonPress, 40);
    mouse(fade, QEvent::MouseButtonRelease, 40);
    mouse(fade, QEvent::MouseButtonDblClick, 40, Qt::ShiftModifier);
    mouse(fade, QEvent::MouseButtonRelease, 40, Qt::ShiftModifier);
    EXPECT_EQ(sprite({0})->GetTimeParameter(Tag::kFade), 100);
    mouse(fade, QEvent::MouseButtonDblClick, 40);
    mouse(fade, QEvent::MouseButtonRelease, 40);
    EXPECT_EQ(sprite({0})->GetTimeParameter(Tag::kFade), 0) << "without Shift the control goes to 0";
}

TEST_F(ValueControlsGLTest, StartTypedInSecondsKeepsWholeFrames)
{
    // The ruler unit is switched to seconds before loading and selecting, so the fields are filled
    // in seconds from the start.
    gSpriteRulerUnits = 1;
    load({cube("a", 0, 0, 400)});
    select({{0}});
    ZTInspectorField* field = control(Tag::kStart)->field();
    field->selectAll();
    QTest::keyClicks(field, "2.519");
    QTest::keyClick(field, Qt::Key_Return);
    // 2.519 seconds is 151.14 frames and is kept as 151. The field then shows the kept value and
    // not the typed one: 151 / 60 = 2.5167, written 2.52.
    EXPECT_EQ(sprite({0})->start(), 151);
    EXPECT_EQ(field->text(), "2.52");
    EXPECT_EQ(control(Tag::kEnd)->field()->text(), "9.18") << "(151 + 400) / 60";
}

// A folder and a sprite below it, both selected: a timing typed in takes each to the value, in whichever
// order they were selected, and one undo step brings back the timing of every sprite of the folder.
TEST_F(ValueControlsGLTest, TimingTypedForAFolderAndItsChildGivesBothTheValue)
{
    // The child lies inside the folder, so writing the folder alone would also shift it: moved
    // along with the folder from 0 to 100, it would go from 10 to 110. The expected 100 means it
    // took the typed value itself. In the duration case the starts stay at 0 and 10.
    const struct
    {
        const char* name;
        int tag;
        const char* typed;
        float folderStart, folderDuration, childStart, childDuration;
    } cases[] = {{"start", Tag::kStart, "100", 100, 100, 100, 60},
                 {"duration", Tag::kDuration, "50", 0, 50, 10, 50}};
    // Both orders must give the same result, so the outcome may not depend on which of the two is
    // written first.
    for (const bool childFirst : {true, false}) {
        for (const auto& typed : cases) {
            SCOPED_TRACE(std::string(typed.name) + (childFirst ? ", child selected first" : ""));
            load({SpriteFixtures::groupItem("folder", SpriteFixtures::groupSpriteDict(0, 100),
                                            {cube("child", 0, 10, 60), cube("sibling", 0, 20, 80)})});
            if (childFirst)
                select({{0, 0}, {0}});
            else
                select({{0}, {0, 0}});
            ZTInspectorField* field = control(typed.tag)->field();
            field->selectAll();
            QTest::keyClicks(field, typed.typed);
            QTest::keyClick(field, Qt::Key_Return);
            endEvent();
            EXPECT_EQ(sprite({0})->start(), typed.folderStart);
            EXPECT_EQ(sprite({0})->duration(), typed.folderDuration);
            EXPECT_EQ(sprite({0, 0})->start(), typed.childStart);
            EXPECT_EQ(sprite({0, 0})->duration(), typed.childDuration);
            ASSERT_TRUE(undoManager.undo());
            EXPECT_EQ(sprite({0})->start(), 0);
            EXPECT_EQ(sprite({0})->duration(), 100);
            EXPECT_EQ(sprite({0, 0})->start(), 10);
            EXPECT_EQ(sprite({0, 0})->duration(), 60);
            EXPECT_EQ(sprite({0, 1})->start(), 20);
            EXPECT_EQ(sprite({0, 1})->duration(), 80);
            undoManager.removeAllActions();
        }
    }
}

// Every selected sprite takes the typed timing; the fields beside it go on showing the selected sprite's
// timing, not that of whichever sprite was written last.
TEST_F(ValueControlsGLTest, TimingTypedForSeveralSpritesShowsTheSelectedSpritesOtherFields)
{
    // The expected texts are those of the first cube, which runs from 0 to 100. With a start of 10
    // it ends at 110. Had the fields followed the second cube, 50 frames long, they would show an
    // end of 60 and a duration of 50.
    const struct
    {
        const char* name;
        int tag;
        const char* typed;
        const char* start;
        const char* end;
        const char* duration;
    } cases[] = {{"start", Tag::kStart, "10", "10", "110", "100"},
                 {"end", Tag::kEnd, "150", "0", "150", "150"},
                 {"duration", Tag::kDuration, "70", "0", "70", "70"}};
    for (const auto& typed : cases) {
        SCOPED_TRACE(typed.name);
        load({cube("a", 0, 0, 100), cube("b", 0, 40, 50)});
        select({{0}, {1}});
        // The expected texts hold only if the first cube is the sprite whose values are shown, so
        // this is settled before typing.
        ASSERT_EQ(gSpritesSelectedSprite, sprite({0}));
        ZTInspectorField* field = control(typed.tag)->field();
        field->selectAll();
        QTest::keyClicks(field, typed.typed);
        QTest::keyClick(field, Qt::Key_Return);
        endEvent();
        EXPECT_EQ(control(Tag::kStart)->field()->text(), typed.start);
        EXPECT_EQ(control(Tag::kEnd)->field()->text(), typed.end);
        EXPECT_EQ(control(Tag::kDuration)->field()->text(), typed.duration);
        undoManager.removeAllActions();
    }
}

// A timing that would take the sprite or a sprite of its folder past the longest start or duration a sprite
// keeps stops the whole folder where the first of them reaches it, and the fields show where it stopped.
TEST_F(ValueControlsGLTest, TimingPastTheLimitsStopsTheWholeFolderAndShowsWhereItStopped)
{
    // Both limits are 216000 frames, an hour at 60 frames a second. A child starting at 200000 can
    // move only 16000 further, so a folder sent from 0 to 100000 stops at 16000. Durations work
    // alike: a child 200000 long can grow by 16000, so the folder goes from 100 to 16100 and not
    // to 216000.
    const struct
    {
        const char* name;
        Dict child;
        int tag;
        const char* typed;
        float folderStart, folderDuration, childStart, childDuration;
        const char* start;
        const char* duration;
    } cases[] = {
        {"start of the folder alone", cube("child", 0, 0, 50), Tag::kStart, "300000", 216000, 100, 216000, 50,
         "216000", "100"},
        {"start that a late child stops", cube("child", 0, 200000, 50), Tag::kStart, "100000", 16000, 100,
         216000, 50, "16000", "100"},
        {"duration that a long child stops", cube("child", 0, 0, 200000), Tag::kDuration, "216000", 0, 16100,
         0, 216000, "0", "16100"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        load({SpriteFixtures::groupItem("folder", SpriteFixtures::groupSpriteDict(0, 100), {c.child})});
        select({{0}});
        ZTInspectorField* field = control(c.tag)->field();
        field->selectAll();
        QTest::keyClicks(field, c.typed);
        QTest::keyClick(field, Qt::Key_Return);
        endEvent();
        EXPECT_EQ(sprite({0})->start(), c.folderStart);
        EXPECT_EQ(sprite({0})->duration(), c.folderDuration);
        EXPECT_EQ(sprite({0, 0})->start(), c.childStart);
        EXPECT_EQ(sprite({0, 0})->duration(), c.childDuration);
        // The fields are compared as text with the reached values, so a field still showing the
        // typed number fails even when the sprites are right.
        EXPECT_EQ(control(Tag::kStart)->field()->text(), c.start);
        EXPECT_EQ(control(Tag::kDuration)->field()->text(), c.duration);
        undoManager.removeAllActions();
    }
}

TEST_F(ValueControlsGLTest, DurationDraggedInSecondsWritesWholeFrames)
{
    gSpriteRulerUnits = 1;
    load({cube("a", 0, 0, 120)});
    select({{0}});
    EXPECT_EQ(control(Tag::kDuration)->field()->text(), "2.00");
    // A point of dragging is worth one frame even while the field shows seconds: 30 points add 30
    // frames, half a second, and 120 becomes 150.
    drag(control(Tag::kDuration), 30);
    EXPECT_EQ(control(Tag::kDuration)->field()->text(), "2.50");
    EXPECT_EQ(sprite({0})->duration(), 150);
}

TEST_F(ValueControlsGLTest, TheEndArrowStopsFourFramesAfterTheStart)
{
    load({cube("a", 0, 90, 6)});
    select({{0}});
    OVSlider* end = control(Tag::kEnd);
    // The press and EndMouseDown enclose the steps as holding the arrow would, so the five steps
    // belong to one edit.
    end->mouseDownNoDoubleClick();
    for (int i = 0; i < 5; ++i)
        end->arrow()->step(-1, Qt::NoModifier);
    end->EndMouseDown();
    EXPECT_EQ(sprite({0})->start() + sprite({0})->duration(), 94);
}

TEST_F(ValueControlsGLTest, DisablingEmptiesTheFieldAndRefusesPresses)
{
    loadCubeAt37();
    OVSlider* slider = control(Tag::kPosX);
    EXPECT_EQ(slider->field()->text(), "37");
    // Only the control is switched off; the sprite keeps its 37. The drag that follows must
    // neither change it nor suspend registration.
    slider->setControlEnabled(false);
    EXPECT_TRUE(slider->field()->text().isEmpty());
    drag(slider, 12);
    EXPECT_EQ(x(), 37);
    EXPECT_TRUE(undoManager.isUndoRegistrationEnabled());
}

// Keys reach the program while a value control is held. A sprite of the edit taken away (Delete with two
// selected, a document opened in the window) lets the edit go: neither the rest of the drag nor the release
// reads the sprites it held or records a step, and the step that took the sprites away undoes whole, leaving
// the row after them as it was.
TEST_F(ValueControlsGLTest, ASpriteTakenAwayWhileAControlIsHeldLetsTheEditGo)
{
    const struct
    {
        const char* name;
        int tag;
        // The two selected sprites go by the Delete key (undone afterwards), else with their document.
        bool deleteKey;
    } cases[] = {{"duration, Delete", Tag::kDuration, true},
                 {"position, Delete", Tag::kPosX, true},
                 {"duration, another document", Tag::kDuration, false},
                 {"position, another document", Tag::kPosX, false}};
    for (const auto& held : cases) {
        SCOPED_TRACE(held.name);
        // The third cube is never selected and has values of its own, 50, 10 and 200. A late write
        // that lands on the wrong row would show there.
        load({cube("a", 37), cube("b", 0), cube("c", 50, 10, 200)});
        select({{0}, {1}});
        OVSlider* slider = control(held.tag);
        // The edit is left open on purpose, 12 points into a drag, when its sprites disappear.
        mouse(slider, QEvent::MouseButtonPress, 40);
        mouse(slider, QEvent::MouseMove, 40);
        mouse(slider, QEvent::MouseMove, 52);
        if (held.deleteKey)
            tree->DeleteSelectedItems();
        else
            load({cube("d"), cube("c", 50, 10, 200)});
        endEvent();
        EXPECT_EQ(outline(), held.deleteKey ? "c" : "d c");
        // The rest of the gesture arrives after the sprites are gone. It must find no edit to
        // continue, and the release must still leave registration on.
        mouse(slider, QEvent::MouseMove, 70);
        mouse(slider, QEvent::MouseButtonRelease, 70);
        endEvent();
        EXPECT_TRUE(undoManager.isUndoRegistrationEnabled());
        if (held.deleteKey) {
            ASSERT_TRUE(undoManager.undo());
            EXPECT_EQ(outline(), "a b c");
        }
        // In the Delete cases the deletion was the only step and has just been undone, so anything
        // left here would come from the abandoned drag.
        EXPECT_FALSE(undoManager.canUndo());
        // The same third cube is meant in both cases: it is at position 2 once the deleted pair is
        // back, and at position 1 in the new document behind cube d.
        ZTSprite* last = sprite({held.deleteKey ? 2 : 1});
        EXPECT_EQ(last->GetTimeParameter(Tag::kPosX), 50);
        EXPECT_EQ(last->start(), 10);
        EXPECT_EQ(last->duration(), 200);
        undoManager.removeAllActions();
    }
}

// Undo and redo wait for the release of a held control: taken meanwhile (Ctrl+Z undoing the creation of a
// sprite of the edit), the step's redo would be lost and the edit's snapshot would name other sprites.
TEST_F(ValueControlsGLTest, UndoAndRedoWaitForTheReleaseOfAHeldControl)
{
    load({cube("a", 37), cube("c", 50)});
    // Creating the sprite is itself an undoable step. It is the one an undo during the drag would
    // take back, removing a sprite that the edit is holding.
    ASSERT_NE(tree->AddNewItemWithDictToParentIndex(cube("Added", 20), tree->rootNode(), 1), nullptr);
    endEvent();
    select({{0}, {1}});
    OVSlider* slider = control(Tag::kDuration);
    mouse(slider, QEvent::MouseButtonPress, 40);
    mouse(slider, QEvent::MouseMove, 40);
    mouse(slider, QEvent::MouseMove, 52);
    // Both calls report false and do nothing while the button is down; the outline checked after
    // the release still contains the added cube.
    EXPECT_FALSE(undoManager.undo());
    EXPECT_FALSE(undoManager.redo());
    endEvent();
    mouse(slider, QEvent::MouseButtonRelease, 52);
    endEvent();
    EXPECT_EQ(outline(), "a Added c");
    // The 12 points dragged were kept through the refused undo: 100 + 12 = 112.
    EXPECT_EQ(sprite({1})->duration(), 112);
    EXPECT_EQ(undoName(), "Set Duration");
    ASSERT_TRUE(undoManager.undo());
    EXPECT_EQ(sprite({1})->duration(), 100);
    ASSERT_TRUE(undoManager.undo());
    EXPECT_EQ(outline(), "a c");
    // Redo runs in the order of the original steps: the sprite is created again first, then its
    // duration is set, which needs the sprite to exist.
    ASSERT_TRUE(undoManager.redo());
    ASSERT_TRUE(undoManager.redo());
    EXPECT_EQ(sprite({1})->duration(), 112);
}

// Where the decimal separator is a comma, a number typed with it is taken; the point the field shows stays
// good, and a comma is never read as a thousands separator.
TEST_F(ValueControlsGLTest, ADecimalCommaIsTakenWhereTheLocaleWritesOne)
{
    // A default-constructed QLocale is a copy of the current default. The loop changes that
    // default for the whole process, so it is put back at the end.
    const QLocale saved;
    // A taken value of 37 means that the text was refused and the sprite left alone. In German
    // both 12,5 and 12.5 give 12.5, while 1.234,5 is refused for mixing the two signs. In English
    // 1,000 is refused too, and becomes neither 1000 nor 1.
    const struct
    {
        QLocale::Language language;
        const char* typed;
        float taken;
    } cases[] = {{QLocale::German, "12,5", 12.5f},   {QLocale::German, "12.5", 12.5f},
                 {QLocale::French, "-0,25", -0.25f}, {QLocale::German, "1.234,5", 37},
                 {QLocale::English, "1,5", 37},      {QLocale::English, "1,000", 37}};
    for (const auto& c : cases) {
        QLocale::setDefault(QLocale(c.language));
        loadCubeAt37();
        ZTInspectorField* field = control(Tag::kPosX)->field();
        field->selectAll();
        QTest::keyClicks(field, c.typed);
        QTest::keyClick(field, Qt::Key_Return);
        endEvent();
        EXPECT_EQ(x(), c.taken) << c.typed << " " << QLocale::languageToString(c.language).toStdString();
        undoManager.removeAllActions();
    }
    QLocale::setDefault(saved);
}
