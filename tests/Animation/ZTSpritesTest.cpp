/*
 * Drives ZTSprites through the life of a sprite document: loading it from a dictionary, adding,
 * moving and deleting rows, undo and redo, selection, and the search for the camera of the current
 * frame. Tests build a tree with load(), address nodes by their positions from the root, act on
 * the tree, and then compare outline(), a one-line text of the rows with children in brackets. The
 * tree and its selection publish their state in globals such as gRootNode, gSpritesSelectedSprite
 * and gMultiSelectedSprites, so many checks read those. A selection or drop target has to be set
 * after the load, because both refer to nodes of the loaded tree.
 */
#include "Animation/ZTSprites.h"

#include "Animation/SpriteSelection.h"
#include "Animation/SpriteTreeViews.h"
#include "DocumentTreeFixture.h"
#include "Objects/AnimationGlobals.h"
#include "Objects/ZTGLObject.h"
#include "Platform/PropertyList/Archive.h"
#include "Platform/System/LogCapture.h"
#include "ScopedAlertService.h"
#include "ScriptedAlertService.h"

#include <gtest/gtest.h>

using namespace SpriteFixtures;

namespace {

class ZTSpritesTest : public DocumentTreeFixture
{
protected:
    // Each inner list is a path from the root, so {0, 1} means the second child of the first top
    // row. Order and repeats are passed on unchanged, since some tests depend on them. Paths are
    // looked up in the tree as it is now, so they must be counted anew after a deletion.
    void select(std::initializer_list<std::initializer_list<int>> nodes)
    {
        std::vector<ZTTreeNode*> selected;
        for (auto positions : nodes)
            selected.push_back(node(positions));
        tree->selection().SelectNodes(selected);
    }
};

TEST_F(ZTSpritesTest, RootWithoutSubItemsStillTakesNewItems)
{
    // No "kind" key makes the dictionary a root, and no "subItems" key means it has no list of
    // children to start with. It must still count as a group, or the first item could not be
    // added.
    ASSERT_TRUE(tree->LoadSpritesDict(Dict{{"onOff", true}, {"checkBoxEnabled", true}}));
    ASSERT_TRUE(tree->rootNode()->isGroup());
    EXPECT_EQ(gRootNode, tree->rootNode());
    ASSERT_NE(tree->AddNewDataToSelection(leaf("New")), nullptr);
    EXPECT_EQ(outline(), "New");
    EXPECT_EQ(tree->GetSpritesDict().getArray("subItems").size(), 1u);
}

TEST_F(ZTSpritesTest, ItemWithAKindIsRefusedAsTheDocumentTree)
{
    LogCapture log;
    // A leaf carries a "kind", so it cannot stand as the root. Refusal leaves the tree without a
    // root, and saving then yields an empty dictionary.
    EXPECT_FALSE(tree->LoadSpritesDict(leaf("NotARoot")));
    EXPECT_EQ(tree->rootNode(), nullptr);
    EXPECT_EQ(gRootNode, nullptr);
    EXPECT_EQ(tree->GetSpritesDict(), Dict());
}

TEST_F(ZTSpritesTest, SavedTreeReadsBackToTheSameBytes)
{
    // The collapsed folder matters here: its expanded flag has to survive the trip as well as the
    // frames and names.
    load({folder("A", {leaf("A1", 5, 20), folder("Closed", {leaf("C1")}, false)}), leaf("B", 30, 60)});
    const QByteArray saved = xml();
    ZTSprites other;
    ASSERT_TRUE(other.LoadSpritesDict(tree->GetSpritesDict()));
    EXPECT_EQ(PropertyListCodec::toXml(other.GetSpritesDict()), saved);
    // Loading into the second object pointed gRootNode at that object's root. It is set back to
    // the fixture's tree before the second object goes out of scope.
    gRootNode = tree->rootNode();
}

// Saving archives the tree a sprite at a time and takes the names from the nodes: the archive must be that
// of the whole dictionary, byte for byte, and the names those its items hold, each once, parents first.
TEST_F(ZTSpritesTest, ArchiveAndItemNamesMadeFromTheNodesMatchTheDictionary)
{
    // The archive is compared with one made from the complete dictionary at that moment, so the
    // check needs no stored bytes. The label tells which tree failed.
    const auto expectMatch = [this](const char* what, const QStringList& names) {
        EXPECT_EQ(tree->ArchiveSpritesDict(), Archive::archive(Value(tree->GetSpritesDict()))) << what;
        EXPECT_EQ(tree->ItemNames(), names) << what;
    };
    // Without a root the archive must equal that of an empty dictionary, and there are no names.
    expectMatch("no tree", {});
    ASSERT_TRUE(tree->LoadSpritesDict(Dict{{"onOff", true}, {"checkBoxEnabled", true}}));
    expectMatch("a root without items", {});
    load({leaf("Only", 3, 40)});
    expectMatch("one sprite", {"Only"});
    load({folder("A", {leaf("A1", 5, 20), leaf(""), folder("Closed", {leaf("B"), leaf("A1")}, false)}),
          leaf("B", 30, 60), folder("Empty", {})});
    // The walk meets A, A1, "", Closed, B, A1, B, Empty. The empty name is left out, and the
    // second A1 and B are dropped because a name counts where it first appears.
    expectMatch("nested groups, repeated and empty names", {"A", "A1", "Closed", "B", "Empty"});
    // Curves and values on axes whose keys sort otherwise than the axes, in sprites of one item and apart.
    BezierPath bent = curveThrough({{0, 1}, {10, 2}});
    bent.appendCurveTo({12, 3}, {15, -4.5}, {20, 0.25});
    // Mixes a plain number, curves of one and of several points, and a zero, because these take
    // different forms in the saved dictionary.
    const Dict times{{"kTimeGenRotY", 0.5},
                     {"kTimeGenPosX", bent.toValue()},
                     {"kTimeGenFade", curveThrough({{0, 100}, {30, 0}}).toValue()},
                     {"kTimeGenAncZ", curveThrough({{5, -1}}).toValue()},
                     {"kTimeGenSizX", 0}};
    load({folder("Curved", {leaf("C1", 0, 40, times), leaf("C2", 3, 50, times)}), leaf("C3", 1, 30, times)});
    ASSERT_NE(sprite({1}), nullptr);
    // The keys come out in alphabetical order, not in the order given above, and the zero for
    // kTimeGenSizX is not kept.
    EXPECT_EQ(sprite({1})->timeDict().keys(),
              QStringList({"kTimeGenAncZ", "kTimeGenFade", "kTimeGenPosX", "kTimeGenRotY"}));
    expectMatch("curves and values", {"Curved", "C1", "C2", "C3"});
    gRootNode = tree->rootNode();
}

TEST_F(ZTSpritesTest, LoadingCountsTheNodesToBuild)
{
    // Counts through all levels, not just the top one: A, its children 1 and 2, and B make 4.
    EXPECT_EQ(ZTSprites::CountChildren(
                  rootItem({folder("A", {leaf("1"), leaf("2")}), leaf("B")}).getArray("subItems")),
              4);
    tree->ShowLoadingFileWindow(rootItem({}));
    EXPECT_EQ(tree->gTotSpritesInFile(), 0);
}

// One case of the placement test: what is selected, whether a drop target is set too, and the
// outline expected after one add.
struct Placement
{
    // Becomes the suffix of the gtest name, so it has to be unique and made of letters and digits.
    const char* name;
    // Vectors own their positions. An initializer_list stored here would refer to an array that is
    // gone by the time the test runs.
    std::vector<std::vector<int>> selected;
    bool dropIntoFirstFolder;
    const char* expected;
};

class ZTSpritesPlacementTest : public ZTSpritesTest, public ::testing::WithParamInterface<Placement>
{
};

TEST_P(ZTSpritesPlacementTest, NewItemGoesWhereTheSelectionSays)
{
    // The three top rows give the three situations that matter: an expanded group, a collapsed
    // group and a leaf.
    load({folder("Open", {leaf("o1")}), folder("Closed", {leaf("c1")}, false), leaf("Leaf")});
    std::vector<ZTTreeNode*> selected;
    for (const std::vector<int>& positions : GetParam().selected)
        selected.push_back(tree->NodeOfHierarchicalIndex(HierarchicalIndex(positions)));
    tree->selection().SelectNodes(selected);
    // The target is set after the selection, so a case with both shows which of them decides.
    if (GetParam().dropIntoFirstFolder)
        tree->SetDropTarget(node({0}), 0);
    ZTTreeNode* added = tree->AddNewDataToSelection(leaf("New"));
    ASSERT_NE(added, nullptr);
    EXPECT_EQ(outline(), GetParam().expected);
    EXPECT_EQ(undoManager.undoActionName(), "Add New");
}

// With no selection the item goes to the end of the root. An expanded group takes it as its last
// child, while a collapsed group or a leaf gets it as the next sibling. In FirstOfSeveral the leaf
// was selected first, so New follows it; going by tree order would have put it into Open. In
// DropWins the target, row 0 of Open, overrides the selected leaf.
INSTANTIATE_TEST_SUITE_P(
    Selections, ZTSpritesPlacementTest,
    ::testing::Values(Placement{"NothingSelected", {}, false, "Open[o1] Closed[c1] Leaf New"},
                      Placement{"CollapsedGroup", {{1}}, false, "Open[o1] Closed[c1] New Leaf"},
                      Placement{"ExpandedGroup", {{0}}, false, "Open[o1 New] Closed[c1] Leaf"},
                      Placement{"LeafInGroup", {{0, 0}}, false, "Open[o1 New] Closed[c1] Leaf"},
                      Placement{"FirstOfSeveral", {{2}, {0}}, false, "Open[o1] Closed[c1] Leaf New"},
                      Placement{"DropWins", {{2}}, true, "Open[New o1] Closed[c1] Leaf"}),
    [](const auto& info) { return std::string(info.param.name); });

// Files dropped together between two rows land there in the order they were dropped, also when one of
// them brings several items, which go after each other.
TEST_F(ZTSpritesTest, SeveralItemsAddedAtADropPlaceKeepTheirOrder)
{
    load({folder("F", {leaf("f1"), leaf("f2")}), leaf("L")});
    // Index 1 in F is the gap between f1 and f2.
    tree->SetDropTarget(node({0}), 1);
    tree->AddNewDataToSelection(leaf("A"));
    ZTTreeNode* b = tree->AddNewDataToSelection(leaf("B"));
    // A lands at index 1 and B at 2, so B2 is inserted by explicit index at 3. The drop place has
    // to move on for this insert as well, or C would come between B and B2 instead of at 4.
    tree->AddNewItemWithDictToParentIndex(leaf("B2"), b->parent(), b->parent()->indexOfChild(b) + 1);
    tree->AddNewDataToSelection(leaf("C"));
    // The target has stayed in force over several adds; it lasts until it is cleared.
    tree->ClearDropTarget();
    EXPECT_EQ(outline(), "F[f1 A B B2 C f2] L");
}

TEST_F(ZTSpritesTest, ExplicitParentClampsTheIndexAndALeafParentFallsBackToTheSelection)
{
    load({folder("F", {leaf("f1")}), leaf("L")});
    // An index of -1 appends, giving F[f1 Minus]. 99 is beyond the end and appends too, giving
    // F[f1 Minus Far].
    tree->AddNewItemWithDictToParentIndex(leaf("Minus"), node({0}), -1);
    tree->AddNewItemWithDictToParentIndex(leaf("Far"), node({0}), 99);
    tree->AddNewItemWithDictToParentIndex(leaf("Front"), node({0}), 0);
    // L is a leaf and cannot hold children, so the given parent and index are dropped. With
    // nothing selected the item goes to the end of the root.
    tree->AddNewItemWithDictToParentIndex(leaf("Leafed"), node({1}), 0);
    EXPECT_EQ(outline(), "F[Front f1 Minus Far] L Leafed");
}

TEST_F(ZTSpritesTest, ItemThatCannotBeBuiltAddsNothing)
{
    load({leaf("A")});
    LogCapture log;
    Dict broken = leaf("Broken");
    // Replaces the whole sprite dictionary with one naming a class that cannot be created. The add
    // must fail before it touches the tree or records an undo step.
    broken.set("spriteDict", Dict{{"castDict", Dict{{"className", "NoSuchClass"}}}});
    EXPECT_EQ(tree->AddNewDataToSelection(broken), nullptr);
    EXPECT_EQ(outline(), "A");
    EXPECT_FALSE(undoManager.canUndo());
}

TEST_F(ZTSpritesTest, DeletingSelectedRowsSkipsLockedSpritesAndSelectsTheRowThatTookThePlace)
{
    Dict locked = leaf("Locked");
    locked.set("locked", true);
    load({leaf("A"), locked, leaf("B"), leaf("C")});
    // The locked row is selected along with the others, so its survival is due to the lock and not
    // to being left out.
    select({{0}, {1}, {2}});
    tree->DeleteSelectedItems();
    EXPECT_EQ(outline(), "Locked C");
    ASSERT_EQ(tree->selection().selectedNodes().size(), 2u);
    // After A and B are gone, Locked is at row 0 and C has moved up to row 1. Both end up
    // selected, with Locked as the leading sprite.
    EXPECT_EQ(gSpritesSelectedSprite, sprite({0}));
    EXPECT_EQ(gMultiSelectedSprites, (std::vector<ZTSprite*>{sprite({0}), sprite({1})}));
}

TEST_F(ZTSpritesTest, DeletingTheLastRowsSelectsTheLastRemainingRow)
{
    load({leaf("A"), leaf("B"), leaf("C")});
    // No row follows C, so nothing can take its place and the selection falls back to the new last
    // row, B.
    select({{2}});
    tree->DeleteSelectedItems();
    EXPECT_EQ(outline(), "A B");
    EXPECT_EQ(gSpritesSelectedSprite, sprite({1}));
    select({{0}, {1}});
    tree->DeleteSelectedItems();
    EXPECT_EQ(outline(), "");
    // Once the tree is empty, the globals must not keep pointers to deleted sprites.
    EXPECT_EQ(gSpritesSelectedSprite, nullptr);
    EXPECT_TRUE(gMultiSelectedSprites.empty());
}

TEST_F(ZTSpritesTest, DeleteWithoutSelectedSpriteDoesNothing)
{
    load({leaf("A")});
    tree->DeleteSelectedItems();
    EXPECT_EQ(outline(), "A");
    // Also shows that loading by itself leaves nothing to undo.
    EXPECT_FALSE(undoManager.canUndo());
}

TEST_F(ZTSpritesTest, DeleteGoesToTheSpritesOwnSelectionFirst)
{
    struct FaceSelected : SpriteTreeViews
    {
        // Returning true reports that something selected inside the sprite took the deletion, so
        // the row itself has to stay.
        bool DeleteSelectedPartOfSprite(ZTSprite&) override { return true; }
    } views;
    SpriteTreeViews::install(&views);
    load({leaf("A")});
    select({{0}});
    tree->DeleteSelectedItems();
    // The views object is local to this test, so the installed pointer must be taken back before
    // it goes out of scope.
    SpriteTreeViews::install(nullptr);
    EXPECT_EQ(outline(), "A");
}

TEST_F(ZTSpritesTest, DeleteItemIgnoresTheLockAndClearsTheSelectionWhenNothingIsLeft)
{
    Dict locked = leaf("Locked");
    locked.set("locked", true);
    load({locked});
    select({{0}});
    // The lock holds back DeleteSelectedItems, but a node named directly is deleted all the same.
    // The undo title carries the name of that item.
    tree->DeleteItem(node({0}));
    EXPECT_EQ(outline(), "");
    EXPECT_EQ(gSpritesSelectedSprite, nullptr);
    EXPECT_EQ(undoManager.undoActionName(), "Delete Locked");
}

TEST_F(ZTSpritesTest, AddressesOfNodesAndSprites)
{
    load({leaf("A"), folder("F", {leaf("f1"), folder("G", {leaf("g1")})})});
    EXPECT_EQ(tree->NestedIndexesOfItem(node({1, 1, 0})).positions(), (std::vector<int>{1, 1, 0}));
    // The root is the starting point of all paths, so its own path is empty. Such a path has no
    // parent, and ParentOfIndexes gives null for it, as it does when a position such as 5 does not
    // exist.
    EXPECT_TRUE(tree->NestedIndexesOfItem(tree->rootNode()).isEmpty());
    EXPECT_EQ(tree->ParentOfIndexes(HierarchicalIndex({1, 1, 0})), node({1, 1}));
    EXPECT_EQ(tree->ParentOfIndexes(HierarchicalIndex()), nullptr);
    EXPECT_EQ(tree->ParentOfIndexes(HierarchicalIndex({5, 0})), nullptr);
    ZTTreeNode* parent = nullptr;
    ZTTreeNode* child = nullptr;
    // The result is 0 when the path leads to a node and -1 when it does not. On failure child is
    // reset to null, so the node found by the earlier call does not linger.
    EXPECT_EQ(tree->GetParentAndChildFromIndexes(parent, child, HierarchicalIndex({1, 0})), 0);
    EXPECT_EQ(child, node({1, 0}));
    EXPECT_EQ(tree->GetParentAndChildFromIndexes(parent, child, HierarchicalIndex({1, 7})), -1);
    EXPECT_EQ(child, nullptr);
    EXPECT_EQ(tree->SpriteOfHierarchicalIndex(HierarchicalIndex({0})), sprite({0}));
    EXPECT_EQ(tree->HierarchicalIndexOfSprite(sprite({1, 1}))->positions(), (std::vector<int>{1, 1}));
    EXPECT_FALSE(tree->HierarchicalIndexOfSprite(nullptr));
}

TEST_F(ZTSpritesTest, QueriesOfSpritesInTheTree)
{
    // The child is not switched off itself; it is missing from the visible sprites because its
    // folder is off.
    Dict off = folder("Off", {leaf("hidden")});
    off.set("onOff", false);
    load({folder("F", {leaf("f1"), leaf("f2")}), off, leaf("L")});
    EXPECT_EQ(tree->CollectVisibleSprites(),
              (std::vector<ZTSprite*>{sprite({0}), sprite({0, 0}), sprite({0, 1}), sprite({2})}));
    // F, f1, f2, Off, hidden and L make 6. The root has no sprite and adds nothing, and being
    // switched off does not matter here.
    EXPECT_EQ(tree->SpritesDescendentOfItem(tree->rootNode()).size(), 6u);
    EXPECT_EQ(tree->MeAndMyDescendentSprites(sprite({0})),
              (std::vector<ZTSprite*>{sprite({0}), sprite({0, 0}), sprite({0, 1})}));
    EXPECT_TRUE(tree->MeAndMyDescendentSprites(nullptr).empty());
    EXPECT_EQ(tree->ChildrenOfRootNode().size(), 3u);

    select({{0, 1}, {0}, {2}});
    // Selected sprites keep their order and are followed by their descendants, without repeats:
    // f2, then F, then f1 (f2 is already in), then L.
    EXPECT_EQ(tree->GetMultiSelectionSpritesWithUniqueSprite(),
              (std::vector<ZTSprite*>{sprite({0, 1}), sprite({0}), sprite({0, 0}), sprite({2})}));
    select({{0}, {0, 1}, {2}});
    // f2 is dropped because its parent F is selected too.
    EXPECT_EQ(tree->GetMultiSelectionSpritesWithoutAncestors(),
              (std::vector<ZTSprite*>{sprite({0}), sprite({2})}));
}

TEST_F(ZTSpritesTest, SelectionPublishesTheSelectedSpritesAtOnce)
{
    load({leaf("A"), leaf("B")});
    // Row 1 is given twice and must appear once, at its first place. The first sprite selected is
    // also the leading one.
    select({{1}, {0}, {1}});
    EXPECT_EQ(gSpritesSelectedSprite, sprite({1}));
    EXPECT_EQ(gMultiSelectedSprites, (std::vector<ZTSprite*>{sprite({1}), sprite({0})}));
    EXPECT_TRUE(sprite({1})->isSelected());
    EXPECT_TRUE(gMultiSelectedCasts.empty());
    tree->selection().Clear();
    EXPECT_FALSE(sprite({1})->isSelected());
    EXPECT_EQ(gSpritesSelectedSprite, nullptr);
}

TEST_F(ZTSpritesTest, ReleasingTheTreeClearsTheSelectionAndTheRoot)
{
    load({leaf("A")});
    select({{0}});
    // The selection globals hold bare pointers into the tree, so they have to be emptied when it
    // goes. With no root left, adding returns null.
    tree->ReleaseRootNode();
    EXPECT_EQ(gRootNode, nullptr);
    EXPECT_EQ(gSpritesSelectedSprite, nullptr);
    EXPECT_TRUE(gMultiSelectedSprites.empty());
    EXPECT_EQ(tree->AddNewDataToSelection(leaf("B")), nullptr);
}

// Builds an item whose position follows the sprite at the given path, counted from the root.
Dict following(const QString& name, std::vector<int> target)
{
    return followingPosition(groupItem(name, groupSpriteDict(0, 100)), std::move(target));
}

TEST_F(ZTSpritesTest, LinksAreResolvedAfterTheWholeTreeAndLoopsAreRefused)
{
    LogCapture log;
    // A follows C, which comes later in the tree; B and C follow each other.
    load({following("A", {2}), following("B", {2}), following("C", {1})});
    // C does not exist yet when A is built, so this link can be made only after all nodes are
    // there.
    EXPECT_EQ(sprite({0})->gCastOfSprite()->linkedSprite(), sprite({2}));
    const bool bFollowsC = sprite({1})->gCastOfSprite()->linkedSprite() == sprite({2});
    const bool cFollowsB = sprite({2})->gCastOfSprite()->linkedSprite() == sprite({1});
    // Exactly one of the two links may hold, since both together would form a loop. Which of them
    // is refused is left open.
    EXPECT_NE(bFollowsC, cFollowsB);
}

TEST_F(ZTSpritesTest, DeletingAFollowedSpriteCutsTheLinksToIt)
{
    load({following("A", {1}), leaf("Target")});
    // Makes sure the link existed, or the null check after the deletion would prove nothing.
    ASSERT_EQ(sprite({0})->gCastOfSprite()->linkedSprite(), sprite({1}));
    select({{1}});
    tree->DeleteSelectedItems();
    EXPECT_EQ(sprite({0})->gCastOfSprite()->linkedSprite(), nullptr);
    tree->ReleaseRootNode();
}

// Undoing the deletion gives the sprites that followed the deleted ones their links back, however many rows
// went in the step; redo takes them again.
TEST_F(ZTSpritesTest, UndoingADeletionLinksTheFollowersAgain)
{
    // A follows Target and B follows Gone, so the two deleted rows each have a different follower
    // that stays behind.
    load({following("A", {3}), leaf("Gone"), following("B", {1}), leaf("Target")});
    select({{1}, {3}});
    tree->DeleteSelectedItems();
    // Closes the group in which the deletion was recorded, so that the undo below treats both rows
    // as one step.
    undoManager.closeEventGroup();
    ASSERT_EQ(outline(), "A B");
    EXPECT_EQ(sprite({0})->gCastOfSprite()->linkedSprite(), nullptr);
    EXPECT_EQ(sprite({1})->gCastOfSprite()->linkedSprite(), nullptr);
    // The second round shows that redo leaves everything in a state from which undo can restore
    // the links again.
    for (int round = 0; round < 2; ++round) {
        undoManager.undo();
        ASSERT_EQ(outline(), "A Gone B Target");
        EXPECT_EQ(sprite({0})->gCastOfSprite()->linkedSprite(), sprite({3})) << round;
        EXPECT_EQ(sprite({2})->gCastOfSprite()->linkedSprite(), sprite({1})) << round;
        // One title stands for the whole step and names the first of the deleted rows.
        EXPECT_EQ(undoManager.redoActionName(), "Delete Gone") << round;
        undoManager.redo();
        ASSERT_EQ(outline(), "A B");
        EXPECT_EQ(sprite({0})->gCastOfSprite()->linkedSprite(), nullptr) << round;
    }
}

TEST_F(ZTSpritesTest, MovingANodeKeepsItsSpriteAndRefusesMovesIntoItself)
{
    load({folder("F", {leaf("f1")}), leaf("L")});
    // Keeps the pointer to show later that the move carries over the same sprite and does not
    // build a new one.
    ZTSprite* moved = sprite({1});
    EXPECT_TRUE(tree->MoveItemToParentIndex(node({1}), node({0}), 0));
    EXPECT_EQ(outline(), "F[L f1]");
    EXPECT_EQ(sprite({0, 0}), moved);
    EXPECT_EQ(undoManager.undoActionName(), "Move L");
    EXPECT_FALSE(tree->MoveItemToParentIndex(node({0}), node({0}), 0));
    // By now F holds L and f1. The target f1 is a leaf, so L cannot be moved into it.
    EXPECT_FALSE(tree->MoveItemToParentIndex(node({0, 0}), node({0, 1}), 0));
}

TEST_F(ZTSpritesTest, TextContentsOfADocumentWithoutTextObjectsIsEmpty)
{
    load({leaf("A")});
    EXPECT_TRUE(tree->TextContents().isEmpty());
}

} // namespace

namespace {

// Start and duration are in frames, and the flag is the item's own switch, apart from that of a
// folder around it.
Dict camera(const QString& name, int start, int duration, bool on = true)
{
    Dict item{{"kind", 18},
              {"name", name},
              {"onOff", on},
              {"checkBoxEnabled", true},
              {"locked", false},
              {"isItemExpanded", true},
              {"spriteDict", Dict{{"start", start},
                                  {"duration", duration},
                                  {"gTimeDict", Dict()},
                                  {"castDict", Dict{{"className", "ZTGLCamera"}}}}}};
    return item;
}

TEST_F(ZTSpritesTest, CameraOfTheCurrentFrame)
{
    // The camera inside is on while its folder is off. The search looks at the camera's own
    // switch, so this one is still found.
    Dict offFolder = folder("Off", {camera("Inside", 100, 50)});
    offFolder.set("onOff", false);
    load({camera("Early", 0, 40), camera("Switched off", 0, 500, false), offFolder});
    ASSERT_EQ(sprite({0})->mSpriteKind(), kCastKindCamera);
    // Both ends of the range count. Early runs from 0 to 0 + 40, so 40 finds it and 41 does not;
    // Inside runs from 100 to 150, so 151 is out. The switched-off camera covers all these frames
    // and is never the answer.
    const int frames[] = {0, 40, 41, 100, 150, 151};
    const ZTSprite* expected[] = {sprite({0}), sprite({0}), nullptr, sprite({2, 0}), sprite({2, 0}), nullptr};
    for (size_t i = 0; i < std::size(frames); ++i) {
        // The search takes no frame argument; it reads the current frame from this global.
        gPlayBackTime = frames[i];
        const ZTSprites::CameraSprite found = tree->GetFirstCameraSprite();
        EXPECT_EQ(found.sprite, expected[i]) << frames[i];
        EXPECT_EQ(found.found,
                  expected[i] ? ZTSprites::CameraSprite::Found::One : ZTSprites::CameraSprite::Found::None);
    }
}

TEST_F(ZTSpritesTest, SeveralCamerasAskTheUserAndSelectTheLastOnRequest)
{
    load({camera("One", 0, 100), leaf("A"), camera("Two", 50, 100)});
    // Frame 60 lies in both ranges, 0 to 100 and 50 to 150, which brings up the question.
    gPlayBackTime = 60;
    ScriptedAlertService alerts;
    ScopedAlertService installed(alerts);
    // The answer must be scripted before the call that raises the alert. Declining leaves the
    // selection untouched.
    alerts.answerAlert("I'll do");
    EXPECT_EQ(tree->GetFirstCameraSprite().found, ZTSprites::CameraSprite::Found::Several);
    EXPECT_EQ(gSpritesSelectedSprite, nullptr);
    alerts.answerAlert("Select Last");
    const ZTSprites::CameraSprite found = tree->GetFirstCameraSprite();
    EXPECT_EQ(found.found, ZTSprites::CameraSprite::Found::Several);
    // Even after Select Last the call reports several cameras and returns no sprite. The choice
    // shows only in the selection, which moves to the last camera in tree order.
    EXPECT_EQ(found.sprite, nullptr);
    EXPECT_EQ(gSpritesSelectedSprite, sprite({2}));
    // Two calls, two alerts: the first answer is not remembered.
    ASSERT_EQ(alerts.alerts().size(), 2u);
    EXPECT_EQ(alerts.alerts()[0].title, "Multiple Cameras");
    EXPECT_EQ(alerts.alerts()[0].text, "The current frame has multiple sprite cameras, please select one.");
    EXPECT_EQ(alerts.alerts()[0].buttons, (QStringList{"Select Last", "I'll do"}));
}

} // namespace
