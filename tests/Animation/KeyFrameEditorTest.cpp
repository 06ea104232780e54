/*
 * Runs single key-frame commands on a small sprite tree and compares the resulting curves as text.
 * entryFrom turns a short notation into an axis entry and textOf turns an entry back, so a table
 * row can state a curve before and after one command. Commands at the current frame read the
 * global gPlayBackTime, which the tests set first; copy commands hand their data to paste commands
 * through global clipboards. Undo is checked by ending the user event and then comparing the
 * tree's XML before the edit, after it, and after undo and redo.
 */
#include "Animation/KeyFrameEditor.h"

#include "DocumentTreeFixture.h"
#include "Objects/AnimationGlobals.h"
#include "Platform/Geometry/GeometryStrings.h"

#include <gtest/gtest.h>

#include <functional>

using namespace SpriteFixtures;

namespace {

// Curves in a short text form: "M x y | L x y | C c1x c1y c2x c2y x y"; "const v" for a constant.
AxisEntry entryFrom(const QString& text)
{
    if (text.startsWith("const"))
        return AxisEntry(text.section(' ', 1).toFloat());
    // The default path holds no elements, so the result has just the keys named in the text: "M 10
    // 0" comes back from textOf as "M 10 0".
    BezierPath curve = KeyFrameCurve::DefaultBezierPath();
    for (const QString& part : text.split('|')) {
        const QStringList fields = part.trimmed().split(' ');
        std::vector<double> n;
        // Field 0 is the letter, so the numbers start at 1. M and L need two numbers; any other
        // letter is read as a curve and needs six: both handles first, then the key itself.
        for (int i = 1; i < fields.size(); ++i)
            n.push_back(fields[i].toDouble());
        if (fields[0] == "M")
            curve.appendMoveTo({n[0], n[1]});
        else if (fields[0] == "L")
            curve.appendLineTo({n[0], n[1]});
        else
            curve.appendCurveTo({n[0], n[1]}, {n[2], n[3]}, {n[4], n[5]});
    }
    return AxisEntry(curve);
}

QString textOf(const AxisEntry& entry)
{
    if (entry.isConstant())
        return "const " + GeometryStrings::formatNumber(entry.constant());
    QStringList parts;
    const BezierPath& curve = *entry.curve();
    for (int i = 0; i < curve.elementCount(); ++i) {
        const BezierPath::Element& element = curve.elementAt(i);
        QStringList fields{element.type == BezierPath::ElementType::MoveTo   ? "M"
                           : element.type == BezierPath::ElementType::LineTo ? "L"
                                                                             : "C"};
        for (int p = 0; p < element.associatedPointCount(); ++p)
            fields << GeometryStrings::formatNumber(element.points[p].x())
                   << GeometryStrings::formatNumber(element.points[p].y());
        parts << fields.join(' ');
    }
    return parts.join(" | ");
}

// One row of the table. The command gets the sprite as well as the editor, because some commands
// work on key elements that must first be collected on the sprite.
struct EditorCurveCase
{
    const char* name;
    const char* before;
    int frame;
    std::function<void(KeyFrameEditor&, ZTSprite&)> command;
    const char* after;
};

class KeyFrameEditorTest : public DocumentTreeFixture
{
protected:
    void SetUp() override
    {
        // The fixture is set up before the tree is loaded. A covers frames 0 to 100 and B starts
        // at 200 with a duration of 50. As A starts at 0, a playback frame equals the x of a key
        // on A; on B, frame 230 is x 30.
        DocumentTreeFixture::SetUp();
        load({leaf("A", 0, 100), leaf("B", 200, 50)});
    }
};

class KeyFrameCommandTest : public KeyFrameEditorTest, public ::testing::WithParamInterface<EditorCurveCase>
{
};

TEST_P(KeyFrameCommandTest, CurveOfAxisZeroBeforeAndAfter)
{
    ZTSprite& a = *sprite({0});
    a.setAxisEntry(0, entryFrom(GetParam().before));
    gPlayBackTime = GetParam().frame;
    KeyFrameEditor editor(a);
    GetParam().command(editor, a);
    EXPECT_EQ(textOf(a.axisEntry(0)), GetParam().after);
}

// Added keys get flat handles. In AddKeyInsideLine the new key is 20 frames after the key at 10,
// so the handles lie a quarter of that, 5 frames, from each end, at 15 and 25, and the value is
// the line's 0.5 at frame 30. Mirror kind 0 turns x into first + last - x, here 10 + 40 - x; kind
// 5009 uses the sprite's span, 100 - x, so a key at 40 goes to 60 and the two handles of the
// segment swap places.
const EditorCurveCase kCurveCases[] = {
    {"AddKeyInsideLine", "M 10 0 | L 50 1", 30, [](KeyFrameEditor& e, ZTSprite&) { e.AddKeyFrames(7103); },
     "M 10 0 | C 15 0 25 0.5 30 0.5 | L 50 1"},
    {"AddKeyToConstant", "const 3", 30, [](KeyFrameEditor& e, ZTSprite&) { e.AddKeyFrames(0); }, "M 30 3"},
    {"AddKeyAfterTheSpanTakesTheLastTableEntry", "M 10 0 | L 50 1", 150,
     [](KeyFrameEditor& e, ZTSprite&) { e.AddKeyFrames(0); }, "M 10 0 | L 50 1 | C 100 1 100 1 150 1"},
    {"AddKeyBeforeTheSpanTakesTheFirstTableEntry", "M 10 4 | L 50 8", -20,
     [](KeyFrameEditor& e, ZTSprite&) { e.AddKeyFrames(0); }, "M -20 4 | C -12.5 4 2.5 4 10 4 | L 50 8"},
    // A bar scaled or a key dragged leaves keys between frames: the first key at 10.6 is the key of frame 10.
    {"AddKeyOnTheFrameOfAFirstKeyLaterInThatFrame", "M 10.6 5 | L 50 5", 10,
     [](KeyFrameEditor& e, ZTSprite&) { e.AddKeyFrames(0); }, "M 10 5 | L 50 5"},
    {"RemoveOnlyKeyLeavesItsValue", "M 10 4", 10, [](KeyFrameEditor& e, ZTSprite&) { e.RemoveKeyFrames(0); },
     "const 4"},
    {"RemoveMiddleKey", "M 10 0 | L 30 1 | L 50 0", 30,
     [](KeyFrameEditor& e, ZTSprite&) { e.RemoveKeyFrames(0); }, "M 10 0 | L 50 0"},
    {"RemoveWhereNoKeyIs", "M 10 0 | L 50 1", 20,
     [](KeyFrameEditor& e, ZTSprite&) { e.RemoveKeyFrames(7103); }, "M 10 0 | L 50 1"},
    {"RemoveAllKeysKeepsTheValueOfTheFrame", "M 10 0 | L 50 1", 30,
     [](KeyFrameEditor& e, ZTSprite&) { e.RemoveAllKeyFramesFromAxis(0); }, "const 0.5"},
    {"RemoveAllKeysOutsideTheSpanUsesTheFirstFrame", "M 10 2 | L 50 1", 400,
     [](KeyFrameEditor& e, ZTSprite&) { e.RemoveAllKeyFramesFromAllAxes(); }, "const 2"},
    {"SetKeyWithTheNextValueWrapsToTheFirstKey", "M 10 5 | L 50 7", 60,
     [](KeyFrameEditor& e, ZTSprite&) { e.ExecuteActionFromKeyFramePopUpSuperMenuTag(0, -103); },
     "M 10 5 | L 50 7 | C 52.5 7 57.5 5 60 5"},
    {"SetKeyWithThePreviousValue", "M 10 5 | L 50 7", 30,
     [](KeyFrameEditor& e, ZTSprite&) { e.ExecuteActionFromKeyFramePopUpSuperMenuTag(7101, -102); },
     "M 10 5 | C 15 5 25 5 30 5 | L 50 7"},
    {"SetKeyWithAnUnknownActionDoesNothing", "M 10 5", 30,
     [](KeyFrameEditor& e, ZTSprite&) { e.ExecuteActionFromKeyFramePopUpSuperMenuTag(0, -104); }, "M 10 5"},
    {"MirrorBetweenFirstAndLastKey", "M 10 0 | L 40 1", 0,
     [](KeyFrameEditor& e, ZTSprite&) { e.MirrorBezierOffsetKind(0, 0); }, "M 10 1 | L 40 0"},
    {"MirrorWithinTheSpan", "M 10 0 | C 20 0 30 1 40 1", 0,
     [](KeyFrameEditor& e, ZTSprite&) { e.MirrorBezierOffsetKind(0, 5009); }, "M 60 1 | C 70 1 80 0 90 0"},
    {"ScaleValuesOfACurve", "M 10 1 | L 20 2", 0,
     [](KeyFrameEditor& e, ZTSprite&) { e.ResampleBezierYFactor(0, 2); }, "M 10 2 | L 20 4"},
    {"ScaleValueOfAConstant", "const 3", 0,
     [](KeyFrameEditor& e, ZTSprite&) { e.ResampleBezierYFactor(0, 2); }, "const 6"},
    {"ScaleTime", "M 10 1 | L 20 2", 0, [](KeyFrameEditor& e, ZTSprite&) { e.ResampleBezierXFactor(0, 2); },
     "M 20 1 | L 40 2"},
    {"StraightSegmentBecomesCurved", "M 10 0 | L 50 1", 0,
     [](KeyFrameEditor& e, ZTSprite&) {
         // The point names the key at the end of the segment. The new handles are flat and a
         // quarter of the 40 frames long: 10 + 10 = 20 and 50 - 10 = 40.
         e.ChangeKindPoint(0, {50, 1});
     },
     "M 10 0 | C 20 0 40 1 50 1"},
    {"CurvedSegmentBecomesStraight", "M 10 0 | C 20 0 40 1 50 1", 0,
     [](KeyFrameEditor& e, ZTSprite&) {
         // The key is matched by whole frame with the fraction dropped, so 50.7 still finds the
         // key at 50.
         e.ChangeKindPoint(0, {50.7, 1});
     },
     "M 10 0 | L 50 1"},
    {"FirstKeyHasNoSegmentToChange", "M 10 0 | L 50 1", 0,
     [](KeyFrameEditor& e, ZTSprite&) {
         e.ChangeKindPoint(0, {10, 0});
     },
     "M 10 0 | L 50 1"},
    {"MoveCollectedKeysWithTheirHandles", "M 10 0 | C 20 0 40 1 50 1", 10,
     [](KeyFrameEditor& e, ZTSprite& s) {
         // Moving works on the elements collected just before, so the order of the two calls
         // matters. 20.8 lands on frame 20, and the outgoing handle goes along from 20 to 30,
         // while the handle at 40 belongs to the next key and stays.
         s.CollectKeyFrameElementsAtGlobalTime(10);
         e.MoveKeyFrameElementsToGlobalTime(20.8f);
     },
     "M 20 0 | C 30 0 40 1 50 1"},
    {"SetIncomingAndOutgoingHandles", "M 10 0 | C 20 0 40 1 50 1 | C 60 1 70 2 80 2", 50,
     [](KeyFrameEditor& e, ZTSprite&) {
         // Handles are given as offsets from the key at (50, 1). A first argument of 1 picks the
         // incoming handle, 50 - 5 and 1 + 0.5, giving (45, 1.5); 0 picks the outgoing one, giving
         // (54, 0).
         e.SetHandlePointOfAxisAtGlobalTimeToPoint(1, 0, 50, {-5, 0.5});
         e.SetHandlePointOfAxisAtGlobalTimeToPoint(0, 0, 50, {4, -1});
     },
     "M 10 0 | C 20 0 45 1.5 50 1 | C 54 0 70 2 80 2"},
    {"DeleteAllKeysAtOneFrame", "M 10 0 | L 30 1 | L 50 0", 30,
     [](KeyFrameEditor& e, ZTSprite& s) {
         s.CollectKeyFrameElementsAtGlobalTime(30);
         e.RemoveAllPointsFromKeyFrame();
     },
     "M 10 0 | L 50 0"},
    {"InsertedFramesMoveTheKeysAfterTheFrame", "M 10 0 | L 30 1 | L 50 0", 0,
     [](KeyFrameEditor& e, ZTSprite&) { e.ShiftPointsAfterTo(20, 5); }, "M 10 0 | L 35 1 | L 55 0"},
    {"DeletedFramesRemoveTheKeysInsideAndPullTheLaterOnesBack", "M 10 0 | L 20 1 | L 30 2 | L 40 3", 0,
     [](KeyFrameEditor& e, ZTSprite&) { e.ShiftPointsAfterTo(10, -15); }, "M 10 0 | L 15 2 | L 25 3"},
    {"KeysAtOrBeforeTheFrameStay", "M 10 0 | L 20 1", 0,
     [](KeyFrameEditor& e, ZTSprite&) { e.ShiftPointsAfterTo(20, 7); }, "M 10 0 | L 20 1"},
};

INSTANTIATE_TEST_SUITE_P(Commands, KeyFrameCommandTest, ::testing::ValuesIn(kCurveCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(KeyFrameEditorTest, CommandsAreNamedForUndoAndUndoneExactly)
{
    struct Named
    {
        std::function<void(KeyFrameEditor&)> command;
        const char* actionName;
    };
    const Named commands[] = {
        {[](KeyFrameEditor& e) { e.AddKeyFrames(7103); }, "Add Key Frame"},
        {[](KeyFrameEditor& e) { e.RemoveKeyFrames(0); }, "Remove Key Frame"},
        {[](KeyFrameEditor& e) { e.RemoveAllKeyFramesFromAxis(1); }, "Remove All Key Frames From Axis"},
        {[](KeyFrameEditor& e) { e.RemoveAllKeyFramesFromAxis(7103); }, "Remove All Key Frames From Axes"},
        {[](KeyFrameEditor& e) { e.RemoveAllKeyFramesFromAllAxes(); }, "Remove All Key Frames"},
        {[](KeyFrameEditor& e) { e.ExecuteActionFromKeyFramePopUpSuperMenuTag(7101, -101); },
         "Set Key Frame"},
    };
    ZTSprite& a = *sprite({0});
    a.setAxisEntry(0, entryFrom("M 10 0 | L 30 1 | L 50 0"));
    a.setAxisEntry(1, entryFrom("M 0 3 | L 90 4"));
    gPlayBackTime = 30;
    for (const Named& named : commands) {
        const QByteArray before = xml();
        KeyFrameEditor editor(a);
        named.command(editor);
        endEvent();
        EXPECT_EQ(undoManager.undoActionName(), named.actionName);
        const QByteArray after = xml();
        // A command that changed nothing would also pass the undo comparison, so the change itself
        // is checked first.
        EXPECT_NE(after, before) << named.actionName;
        ASSERT_TRUE(undoManager.undo());
        EXPECT_EQ(xml(), before) << named.actionName;
        ASSERT_TRUE(undoManager.redo());
        EXPECT_EQ(xml(), after) << named.actionName;
        // Undone once more so that the next command starts from the same curves.
        ASSERT_TRUE(undoManager.undo());
    }
}

TEST_F(KeyFrameEditorTest, RemovingAllKeysOfUnusedAxesRecordsNothingAndLeavesUndoWorking)
{
    KeyFrameEditor editor(*sprite({0}));
    editor.RemoveAllKeyFramesFromAxis(7108);
    endEvent();
    EXPECT_FALSE(undoManager.canUndo());
    // Registration left switched off would keep later edits from being recorded; the AddKeyFrames
    // below checks that they still are.
    EXPECT_TRUE(undoManager.isUndoRegistrationEnabled());
    editor.RemoveAllKeyFramesFromAllAxes();
    endEvent();
    EXPECT_FALSE(undoManager.canUndo());
    editor.AddKeyFrames(0);
    endEvent();
    EXPECT_TRUE(undoManager.canUndo());
}

TEST_F(KeyFrameEditorTest, LockedSpritesAndExportsRefuseEdits)
{
    ZTSprite& a = *sprite({0});
    a.setAxisEntry(0, entryFrom("M 10 0"));
    gPlayBackTime = 10;
    gIsExporting = true;
    KeyFrameEditor(a).RemoveKeyFrames(0);
    // Reset at once, since the flag is global and would otherwise hide whether the lock alone
    // refuses the next two edits.
    gIsExporting = false;
    a.SetLocked(true);
    KeyFrameEditor(a).AddKeyFrames(1);
    KeyFrameEditor(a).RemoveAllKeyFramesFromAllAxes();
    EXPECT_EQ(textOf(a.axisEntry(0)), "M 10 0");
    EXPECT_EQ(textOf(a.axisEntry(1)), "const 0");
    // setAxisEntry above wrote the key directly, which registers no undo step, so a step found
    // here would come from an edit that should have been refused.
    EXPECT_FALSE(undoManager.canUndo());
}

TEST_F(KeyFrameEditorTest, QueriesOfKeysAndHandles)
{
    ZTSprite& b = *sprite({1});
    b.setAxisEntry(3, entryFrom("M 10 0 | C 20 0 40 1 50 1 | L 70 3"));
    KeyFrameEditor editor(b);
    // B starts at 200, so frame 230 is x 30, between the keys at 10 and 50. The key points come
    // back in the curve's own frames, not in global ones.
    gPlayBackTime = 230;
    EXPECT_EQ(editor.GetNextKeyPointFromAxis(3), QPointF(50, 1));
    EXPECT_EQ(editor.GetPreviousKeyPointFromAxis(3), QPointF(10, 0));
    // 76 is one past the last axis and gives a default point. Axis 4 has no keys, so the answer is
    // the playback frame itself, 230, with the value 0.
    EXPECT_EQ(editor.GetNextKeyPointFromAxis(76), QPointF());
    EXPECT_EQ(editor.GetNextKeyPointFromAxis(4), QPointF(230, 0));
    // Handles are offsets from the key: (40, 1) minus (50, 1) is {-10, 0}. A line leaves the key
    // at 50, so there is no orangeHandle.
    const std::optional<Dict> handles = editor.GetHandlePointsFromAxisAtGlobalTime(3, 250);
    ASSERT_TRUE(handles);
    EXPECT_EQ(handles->getString("greenHandle"), "{-10, 0}");
    EXPECT_FALSE(handles->contains("orangeHandle"));
    EXPECT_EQ(editor.GetHandlePointsFromAxisAtGlobalTime(3, 270), std::nullopt);
    EXPECT_EQ(editor.GetHandlePointsFromAxisAtGlobalTime(3, 251), std::nullopt);
    const std::array<bool, 76> onOff = editor.CollectKeyFrameOnOff(210);
    EXPECT_TRUE(onOff[3]);
    EXPECT_EQ(std::count(onOff.begin(), onOff.end(), true), 1);
    std::array<bool, 76> visible{};
    EXPECT_TRUE(editor.CollectKeyFrameMarkerLocationsOfVisibleBeziers(visible).empty());
    visible[3] = true;
    EXPECT_EQ(editor.CollectKeyFrameMarkerLocationsOfVisibleBeziers(visible), (std::vector<int>{10, 50, 70}));
    // The index lookup searches the locations collected on the sprite, so they are collected
    // first; 50 is second in {10, 50, 70}.
    b.CollectKeyFrameMarkerLocations();
    EXPECT_EQ(editor.IndexOfKeyFrameMarkerLocation(50), 1);
    EXPECT_EQ(editor.IndexOfKeyFrameMarkerLocation(51), KeyFrameEditor::kNotFound);
    EXPECT_EQ(KeyFrameEditor::GetMinAxisMaxAxisTag(42), std::make_pair(42, 45));
    EXPECT_EQ(KeyFrameEditor::GetMinAxisMaxAxisTag(43), std::make_pair(43, 43));
}

TEST_F(KeyFrameEditorTest, FrameValuesPasteKeysHandlesAndValues)
{
    ZTSprite& a = *sprite({0});
    ZTSprite& b = *sprite({1});
    a.setAxisEntry(0, entryFrom("M 0 0 | C 10 0 20 5 30 5 | C 35 5 40 9 60 9"));
    a.setAxisEntry(1, AxisEntry(7.0f));
    a.MakeParametersCode();
    gPlayBackTime = 30;
    KeyFrameEditor(a).CopyPositions();
    ASSERT_EQ(gFrameValuesClipboard.size(), 18u);
    b.setAxisEntry(0, entryFrom("M 0 1 | L 50 2"));
    gPlayBackTime = 225;
    KeyFrameEditor(b).PastePositions();
    endEvent();
    // Frame 225 is x 25 on B. The pasted key keeps its value 5 and its incoming handle, 10 frames
    // back at 15; the handle leaving the key at 0 gets a quarter of the gap, 6.25. The line to 50
    // stays a line, so the copied outgoing handle does not show.
    EXPECT_EQ(textOf(b.axisEntry(0)), "M 0 1 | C 6.25 1 15 5 25 5 | L 50 2");
    EXPECT_EQ(textOf(b.axisEntry(1)), "const 7");
    EXPECT_TRUE(undoManager.canUndo());
}

TEST_F(KeyFrameEditorTest, PastedSpriteValuesAreCopiesAndACopiedSpriteOfNoLengthIsNotScaled)
{
    ZTSprite& a = *sprite({0});
    ZTSprite& b = *sprite({1});
    a.setAxisEntry(2, entryFrom("M 0 0 | L 100 1"));
    KeyFrameEditor(a).CopySpriteValues();
    ASSERT_TRUE(gSpriteValuesClipboard);
    EXPECT_EQ(gSpriteValuesClipboard->getInt("objectVersion"), 160000);
    EXPECT_EQ(gSpriteValuesClipboard->getArray("parametersFlags").size(), 76u);
    gSpriteValuesClipboard->set("paramTagsToPaste", ValueArray{2, 3});
    // A lasts 100 frames and B 50, so resampling halves the key times: 100 becomes 50.
    gSpriteValuesClipboard->set("changeResample", true);
    KeyFrameEditor(b).PasteSpriteValues();
    EXPECT_EQ(textOf(b.axisEntry(2)), "M 0 0 | L 50 1");
    EXPECT_EQ(textOf(b.axisEntry(3)), "const 0");
    // Changing B's curve must reach neither A's curve nor the clipboard, which is pasted again
    // below.
    b.axisCurve(2)->appendLineTo({80, 2});
    EXPECT_EQ(textOf(a.axisEntry(2)), "M 0 0 | L 100 1");

    // With a source duration of 0 there is no ratio to scale by, so the keys keep their frames.
    gSpriteValuesClipboard->set("duration", 0);
    KeyFrameEditor(b).PasteSpriteValues();
    EXPECT_EQ(textOf(b.axisEntry(2)), "M 0 0 | L 100 1");
    gSpriteValuesClipboard->set("changeDuration", true);
    gSpriteValuesClipboard->set("changeStart", true);
    KeyFrameEditor(b).PasteSpriteValues();
    EXPECT_EQ(b.durationFrames(), 0);
    EXPECT_EQ(b.startFrame(), 0);
    EXPECT_EQ(textOf(b.axisEntry(2)), "M 0 0 | L 100 1");
}

// Scaled to a sprite of one frame, every key of a pasted curve landed on that frame.
TEST_F(KeyFrameEditorTest, ValuesPastedOnASpriteOfOneFrameKeepTheirTiming)
{
    load({leaf("A", 0, 100), leaf("One", 30, 0)});
    sprite({0})->setAxisEntry(2, entryFrom("M 0 0 | L 40 5 | L 100 1"));
    KeyFrameEditor(*sprite({0})).CopySpriteValues();
    gSpriteValuesClipboard->set("paramTagsToPaste", ValueArray{2});
    gSpriteValuesClipboard->set("changeResample", true);
    KeyFrameEditor(*sprite({1})).PasteSpriteValues();
    EXPECT_EQ(textOf(sprite({1})->axisEntry(2)), "M 0 0 | L 40 5 | L 100 1");
}

// A new start or duration pasted on a folder moves or resizes the sprites nested in it too; only the folder
// was recorded, so undoing the paste left them where the paste had put them.
TEST_F(KeyFrameEditorTest, UndoingValuesPastedOnAFolderPutsBackItsNestedSprites)
{
    load({leaf("A", 0, 60),
          groupItem("F", groupSpriteDict(100, 100), {leaf("f1", 120, 50), leaf("f2", 150, 40)}, true)});
    KeyFrameEditor(*sprite({0})).CopySpriteValues();
    gSpriteValuesClipboard->set("paramTagsToPaste", ValueArray{0});
    gSpriteValuesClipboard->set("changeStart", true);
    gSpriteValuesClipboard->set("changeDuration", true);
    const QByteArray before = xml();
    KeyFrameEditor(*sprite({1})).PasteSpriteValues();
    endEvent();
    const QByteArray after = xml();
    // The folder goes from 100 to 0 and takes f1 with it: 120 - 100 = 20.
    EXPECT_EQ(sprite({1, 0})->startFrame(), 20);
    EXPECT_EQ(sprite({1, 1})->durationFrames(), 0);

    ASSERT_TRUE(undoManager.undo());
    EXPECT_EQ(xml(), before);
    ASSERT_TRUE(undoManager.redo());
    EXPECT_EQ(xml(), after);
}

} // namespace
