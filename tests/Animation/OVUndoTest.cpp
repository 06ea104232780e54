/*
 * Exercises undo and redo of sprite edits on a small document tree. A value edit runs in two
 * phases: the values are memorized before the change and registered under an action name after it,
 * and the undo manager accepts no registrations in between. Additions, deletions and item changes
 * put their records on the same manager. Tests end the event before they undo, then mostly compare
 * the document's xml() with a copy taken earlier. The selection counts as part of what is
 * restored, so several tests move it away before undoing, and a fake curve window records which
 * key points are selected again.
 */
#include "Animation/OVUndo.h"

#include "Animation/OVUndoBracket.h"
#include "Animation/SpriteSelection.h"
#include "Animation/SpriteTreeViews.h"
#include "Animation/TimelineHooks.h"
#include "DocumentTreeFixture.h"
#include "Objects/AnimationGlobals.h"

#include <gtest/gtest.h>

using namespace SpriteFixtures;

namespace {

class OVUndoTest : public DocumentTreeFixture
{
protected:
    void SetUp() override
    {
        DocumentTreeFixture::SetUp();
        // Index paths in the tests follow from this order: {0} is A, {1} is F, {1, 0} is f1 and
        // {2} is B.
        load({leaf("A", 0, 100), folder("F", {leaf("f1", 10, 50)}), leaf("B", 20, 30)});
    }
};

struct TagRoute
{
    int tag;
    bool spriteSnapshot;
    // Empty for tags that snapshot whole sprites, and also for tags that choose neither a snapshot
    // nor keys.
    QStringList keys;
};

TEST(OVUndoTagTest, TagsChooseTheSnapshotAndItsKeys)
{
    // Rows with false and an empty list expect neither route, as -1 and 1001 do. Neighbouring tags
    // can differ: 75 takes the sprite snapshot while 76 does not, and 8011 still maps to
    // mPathsArray while 8012 has no keys.
    const TagRoute routes[] = {
        {0, true, {}},
        {75, true, {}},
        {76, false, {}},
        {7001, true, {}},
        {1101, true, {}},
        {1103, true, {}},
        {77, false, {}},
        {-1, false, {}},
        {1001, false, {}},
        {1403, false, {}},
        {201, false, {"scriptCastDict"}},
        {1120, false, {"linkedPosSpriteHierarchicalIndex"}},
        {5002, false, {"eyeSpriteHierarchicalIndex"}},
        {7012, false, {"targetSpriteHierarchicalIndex"}},
        {7007, false, {"borderColorStr"}},
        {7004, false, {"width", "height"}},
        {7005, false, {"width", "height"}},
        {8000, false, {"mPathsArray"}},
        {8011, false, {"mPathsArray"}},
        {8012, false, {}},
    };
    for (const TagRoute& route : routes) {
        EXPECT_EQ(OVUndo::takesSpriteSnapshot(route.tag), route.spriteSnapshot) << route.tag;
        EXPECT_EQ(OVUndo::GetUndoKeys(route.tag), route.keys) << route.tag;
    }
}

TEST_F(OVUndoTest, SnapshotNamesEachSpriteOnceWithTheSelection)
{
    tree->selection().SelectNodes({node({1, 0}), node({0})});
    // Sprite {0} is passed twice, so three arguments must give two entries. The first occurrence
    // keeps its place: the entries are {0}, {2}, which is why entry 1 is checked against {2}.
    undo->MemorizeValuesForUndoWithSprites({sprite({0}), sprite({2}), sprite({0})});
    EXPECT_EQ(undo->UndoDictsCount(), 2);
    const Dict& snapshot = undo->mUndoDicts();
    EXPECT_EQ(snapshot.getArray("undoSpritesDictArray")[1].dict().value("spriteIndexes"),
              HierarchicalIndex({2}).toValue());
    // The single selected sprite is the first node handed to SelectNodes, {1, 0}, although A comes
    // before it in the tree; the multiple selection holds both.
    EXPECT_EQ(snapshot.value("selectedSpriteIndexes"), HierarchicalIndex({1, 0}).toValue());
    EXPECT_EQ(snapshot.getArray("multiSelectedSpritesIndexesArray").size(), 2u);
    // Memorizing switches registration off and the matching register call switches it on again, so
    // the two calls must come in pairs.
    EXPECT_FALSE(undoManager.isUndoRegistrationEnabled());
    undo->RegisterUndoSpritesWithActionName("Move");
    EXPECT_TRUE(undoManager.isUndoRegistrationEnabled());
}

TEST_F(OVUndoTest, ValueEditUndoesAndRedoesWithItsSelection)
{
    tree->selection().SelectNodes({node({2})});
    const QByteArray before = xml();
    undo->MemorizeValuesForUndoWithSprites({sprite({2})});
    sprite({2})->SetTimingTo(ZTSprite::kTagStart, 40);
    undo->RegisterUndoSpritesWithActionName("Set Start");
    endEvent();
    const QByteArray after = xml();
    EXPECT_EQ(undoManager.undoMenuItemTitle(), "Undo Set Start");

    // The selection moves to A before the undo and again before the redo, so B can only be
    // selected afterwards if the record itself brings the selection back.
    tree->selection().SelectNodes({node({0})});
    ASSERT_TRUE(undoManager.undo());
    EXPECT_EQ(xml(), before);
    EXPECT_EQ(gSpritesSelectedSprite, sprite({2}));
    tree->selection().SelectNodes({node({0})});
    ASSERT_TRUE(undoManager.redo());
    EXPECT_EQ(xml(), after);
    EXPECT_EQ(gSpritesSelectedSprite, sprite({2}));
}

// A null action name ends the edit without a record. The call is still needed, because it is what
// switches registration back on after the memorizing.
TEST_F(OVUndoTest, NilActionNameRecordsNothingAndRegistrationWorksAgain)
{
    undo->MemorizeValuesForUndoWithSprites({sprite({0})});
    sprite({0})->SetTimingTo(ZTSprite::kTagDuration, 10);
    undo->RegisterUndoSpritesWithActionName(QString());
    endEvent();
    EXPECT_FALSE(undoManager.canUndo());
    EXPECT_TRUE(undoManager.isUndoRegistrationEnabled());
}

TEST_F(OVUndoTest, BracketLeftWithoutCommitClosesAndRecordsNothing)
{
    {
        // The constructor memorizes and so closes registration; leaving the scope without commit()
        // has to open it again, or later edits could not be undone.
        OVUndoBracket gesture(undo.get(), {sprite({0})});
        EXPECT_FALSE(undoManager.isUndoRegistrationEnabled());
        // The mouse-up never comes.
    }
    EXPECT_TRUE(undoManager.isUndoRegistrationEnabled());
    EXPECT_FALSE(undoManager.canUndo());
    {
        OVUndoBracket gesture(undo.get(), {sprite({0})}, 1301);
        gesture.commit("Slices");
        // A second commit has no effect: the action name checked below is still the one from the
        // first.
        gesture.commit("Again");
    }
    endEvent();
    EXPECT_EQ(undoManager.undoActionName(), "Slices");
}

TEST_F(OVUndoTest, RegistrationsOfTheEditItselfAreDroppedBetweenThePhases)
{
    undo->MemorizeValuesForUndoWithSprites({sprite({0})});
    // Arrives while registration is off, so the manager drops it. Had it been kept, the undo below
    // would run it and fail the test.
    undoManager.registerUndo([] { FAIL() << "registered while the values were memorized"; });
    undo->RegisterUndoSpritesWithActionName("Edit");
    endEvent();
    EXPECT_TRUE(undoManager.undo());
}

TEST_F(OVUndoTest, CastSnapshotRestoresOnlyItsKeys)
{
    const QByteArray before = xml();
    // The same tag goes to both phases. The undo must give back the exact earlier document, and
    // the redo the look-ahead of 7.
    undo->MemorizeValuesForUndoWithSpritesOrCastsTag({sprite({0})}, 1121);
    sprite({0})->gCastOfSprite()->SetLookAhead(7);
    undo->RegisterUndoSpritesOrCastsWithActionNameTag("Look Ahead", 1121);
    endEvent();
    ASSERT_TRUE(undoManager.undo());
    EXPECT_EQ(xml(), before);
    ASSERT_TRUE(undoManager.redo());
    EXPECT_EQ(sprite({0})->gCastOfSprite()->lookAhead(), 7);
}

// The addition selected its node (as the commands that add do): the redo selects it again, every time.
TEST_F(OVUndoTest, UndoOfAnAdditionRemovesTheNodeAndRedoPutsItBackSelected)
{
    const QByteArray before = xml();
    tree->selection().SelectNodes({node({1})});
    tree->AddNewDataToSelection(folder("New", {leaf("n1")}, false));
    tree->selection().SelectNodes({node({1, 1})});
    endEvent();
    const QByteArray after = xml();
    EXPECT_EQ(undoManager.undoActionName(), "Add New");
    // Two rounds show that a redo leaves a record as complete as the first one. Counting rows from
    // 0, A, F, f1 and New are rows 0 to 3; with New removed, B moves up to row 3, so B is what the
    // undo leaves selected.
    for (int round = 0; round < 2; ++round) {
        ASSERT_TRUE(undoManager.undo());
        EXPECT_EQ(xml(), before);
        // The selected row keeps its number, which the row after the removed one now has.
        EXPECT_EQ(gSpritesSelectedSprite, sprite({2}));
        ASSERT_TRUE(undoManager.redo());
        EXPECT_EQ(xml(), after);
        EXPECT_EQ(outline(), "A F[f1 New[n1]] B");
        EXPECT_EQ(gSpritesSelectedSprite, sprite({1, 1})) << "round " << round;
        EXPECT_EQ(tree->selection().selectedNodes(), std::vector<ZTTreeNode*>{node({1, 1})});
    }
}

// A node the user left for another before the undo is not selected by the redo.
TEST_F(OVUndoTest, RedoOfAnAdditionLeavesTheSelectionWhenTheNodeWasNotSelected)
{
    tree->selection().SelectNodes({node({1})});
    tree->AddNewDataToSelection(folder("New", {leaf("n1")}, false));
    endEvent();
    // A is selected when the undo runs, so the redo puts New back in the tree and the selection
    // stays on A.
    tree->selection().SelectNodes({node({0})});
    ASSERT_TRUE(undoManager.undo());
    ASSERT_TRUE(undoManager.redo());
    EXPECT_EQ(outline(), "A F[f1 New[n1]] B");
    EXPECT_EQ(gSpritesSelectedSprite, sprite({0}));
}

TEST_F(OVUndoTest, UndoOfDeletingAFolderWithItsChildRestoresBoth)
{
    const QByteArray before = xml();
    // The child is selected along with its folder. Deleting F already takes f1 away, so the action
    // is named after F alone, and the undo must bring f1 back once, inside F.
    tree->selection().SelectNodes({node({1}), node({1, 0})});
    tree->DeleteSelectedItems();
    endEvent();
    EXPECT_EQ(outline(), "A B");
    EXPECT_EQ(undoManager.undoActionName(), "Delete F");
    ASSERT_TRUE(undoManager.undo());
    EXPECT_EQ(xml(), before);
    EXPECT_EQ(gSpritesSelectedSprite, sprite({1}));
    ASSERT_TRUE(undoManager.redo());
    EXPECT_EQ(outline(), "A B");
}

TEST_F(OVUndoTest, FlagsAndNameAreRestoredAndTheirUndoRedoes)
{
    struct Titles : SpriteTreeViews
    {
        void SetCurveWindowTitle(const QString& title) override { lastTitle = title; }
        QString lastTitle;
    } views;
    SpriteTreeViews::install(&views);
    const QByteArray before = xml();
    // Registered before the changes, since the undo returns to the state the item has at this
    // call. One record covers both the flag and the name.
    undo->RegisterUndoItemActionName(*node({1}), "Set Sprite F Off");
    node({1})->SetOnOff(false);
    node({1})->SetName("Renamed");
    endEvent();
    // Switching a folder off disables the check box of its child, so the undo has to enable that
    // again too.
    EXPECT_FALSE(node({1, 0})->checkBoxEnabled());
    const QByteArray after = xml();
    ASSERT_TRUE(undoManager.undo());
    EXPECT_EQ(xml(), before);
    EXPECT_TRUE(node({1, 0})->checkBoxEnabled());
    // Only the last title is kept, so after the rename this shows that undoing the name also
    // refreshed the curve window's title.
    EXPECT_EQ(views.lastTitle, "Bezier - F");
    ASSERT_TRUE(undoManager.redo());
    EXPECT_EQ(xml(), after);
    SpriteTreeViews::install(nullptr);
}

// The curve window with key point 1 of curve 0 selected, recording what undo selects in it.
struct CurveWindow : TimelineHooks, SpriteTreeViews
{
    CurveWindow()
    {
        TimelineHooks::install(this);
        SpriteTreeViews::install(this);
    }
    // Uninstalling in the destructor also covers a test that returns early from a failed ASSERT,
    // so neither hook is left pointing at a dead object.
    ~CurveWindow() override
    {
        SpriteTreeViews::install(nullptr);
        TimelineHooks::install(nullptr);
    }
    std::vector<CurveSpot> beziersSelectedSpots() const override { return {{0, 1}}; }
    // Keeps one entry for each call, so tests can check how often key points were selected as well
    // as which.
    void SelectCurveSpots(const std::vector<CurveSpot>& spots) override { selected.push_back(spots); }
    std::vector<std::vector<CurveSpot>> selected;
};

// A key-frame command's undo puts back the key points the curve window had selected only while the window
// shows that sprite: they name keys by their places in its curves, which pick other keys in another sprite.
TEST_F(OVUndoTest, SelectedKeyPointsComeBackOnlyIntoTheirOwnSprite)
{
    CurveWindow window;
    tree->selection().SelectNodes({node({0})});
    undo->RegisterUndoSprite2DictForUndo(*sprite({0}));
    endEvent();
    // Two events give two separate undo steps for A: the first is undone while B is shown, the
    // second while A is shown.
    undo->RegisterUndoSprite2DictForUndo(*sprite({0}));
    endEvent();

    tree->selection().SelectNodes({node({2})});
    ASSERT_TRUE(undoManager.undo());
    EXPECT_TRUE(window.selected.empty());
    tree->selection().SelectNodes({node({0})});
    ASSERT_TRUE(undoManager.undo());
    ASSERT_EQ(window.selected.size(), 1u);
    ASSERT_EQ(window.selected[0].size(), 1u);
    EXPECT_EQ(window.selected[0][0].mPathIndex, 0);
    EXPECT_EQ(window.selected[0][0].mElemIndex, 1);
}

// A value edit made in the curve window (a drag of keys, handles or curves) records the selected key points
// with the sprite's values; its undo and redo select them again once the window shows that sprite again.
TEST_F(OVUndoTest, ValueEditsPutBackTheKeyPointsOfTheSpriteShown)
{
    CurveWindow window;
    tree->selection().SelectNodes({node({0})});
    undo->MemorizeValuesForUndoWithSprites({sprite({0}), sprite({2})});
    undo->RegisterUndoSpritesWithActionName("Move Key Point");
    endEvent();

    ASSERT_TRUE(undoManager.undo());
    ASSERT_TRUE(undoManager.redo());
    tree->selection().SelectNodes({node({2})});
    ASSERT_TRUE(undoManager.undo());
    // The undo selects A again although B was shown, so the window is back on the recorded sprite
    // and the key points return a third time, after the earlier undo and redo.
    ASSERT_EQ(gSpritesSelectedSprite, sprite({0}));
    ASSERT_EQ(window.selected.size(), 3u);
    for (const std::vector<CurveSpot>& spots : window.selected) {
        ASSERT_EQ(spots.size(), 1u);
        EXPECT_EQ(spots[0].mPathIndex, 0);
        EXPECT_EQ(spots[0].mElemIndex, 1);
    }
}

TEST_F(OVUndoTest, RecordsWhoseNodesAreGoneDoNothing)
{
    undo->RegisterUndoItemActionName(*node({2}), "Lock");
    undo->MemorizeValuesForUndoWithSprites({sprite({2})});
    undo->RegisterUndoSpritesWithActionName("Edit");
    endEvent();
    // The deletion is kept off the undo stack. Otherwise the undo below would bring B back instead
    // of reaching the two records whose node no longer exists.
    undoManager.disableUndoRegistration();
    tree->DeleteItem(node({2}));
    undoManager.enableUndoRegistration();
    const QByteArray before = xml();
    // The undo still reports success, since there was a step to take; its records find no node and
    // leave the document as it is.
    EXPECT_TRUE(undoManager.undo());
    EXPECT_EQ(xml(), before);
}

} // namespace
