/*
 * Tests ZTTreeNode by itself, without a document around it: nodes are built from nested
 * dictionaries, changed, and written back for comparison. A parent owns its children, and the
 * tests hold plain pointers to them, which stay valid while the root or a removed subtree is
 * alive. The cases cover the difference between leaves and empty folders, on/off switches and
 * check boxes, damaged input, ancestry, removal and copying, and the limit on nesting.
 */
#include "Animation/ZTTreeNode.h"

#include "Animation/ZTSprite.h"
#include "Platform/System/LogCapture.h"
#include "SpriteFixtures.h"

#include <gtest/gtest.h>

#include <limits>
#include <utility>

using namespace SpriteFixtures;

namespace {

class ZTTreeNodeTest : public ::testing::Test
{
protected:
    // The animation state is global to the process, so it is reset before each test to keep one
    // test from affecting the next.
    void SetUp() override { resetAnimationState(); }

    // Passes no list of children, which makes the item a leaf. The folder helper passes a list
    // even when it is empty, and that makes a group.
    static Dict leaf(const QString& name) { return groupItem(name, groupSpriteDict(0, 10)); }
    static Dict folder(const QString& name, std::initializer_list<Dict> children)
    {
        return groupItem(name, groupSpriteDict(0, 10), children, true);
    }
};

TEST_F(ZTTreeNodeTest, DictionaryWithoutKindIsARootThatWritesOnlyItsOwnFlags)
{
    std::unique_ptr<ZTTreeNode> root = ZTTreeNode::TreeFromDictionary(Dict{{"name", "Root"}});
    ASSERT_TRUE(root);
    EXPECT_TRUE(root->IsRoot());
    EXPECT_EQ(root->sprite(), nullptr);
    // The root sits at level -1 so that the top rows are at level 0.
    EXPECT_EQ(root->mHierarchyLevel(), -1);
    const Dict written = root->GetDict();
    // Both flags are written as true although the input lacked them. An empty list of children is
    // not written for the root, nor are item keys such as "locked".
    EXPECT_EQ(written, (Dict{{"checkBoxEnabled", true}, {"onOff", true}, {"name", "Root"}}));
}

TEST_F(ZTTreeNodeTest, ItemDictRoundTripsEqual)
{
    // Sets flags away from their usual values, so that a flag lost on the way would show.
    Dict lockedLeaf = leaf("B");
    lockedLeaf.set("locked", true);
    lockedLeaf.set("isItemExpanded", false);
    lockedLeaf.set("onOff", false);
    const Dict original = rootItem({folder("A", {lockedLeaf, folder("Empty", {})}), leaf("C")});
    std::unique_ptr<ZTTreeNode> root = ZTTreeNode::TreeFromDictionary(original);
    ASSERT_TRUE(root);
    const Dict written = root->GetDict();
    std::unique_ptr<ZTTreeNode> again = ZTTreeNode::TreeFromDictionary(written);
    // Compares the second writing with the first, not with the input, because reading may fill in
    // keys the input lacked.
    EXPECT_EQ(again->GetDict(), written);
    EXPECT_EQ(written.getArray("subItems").size(), 2u);
    const Dict& a = written.getArray("subItems")[0].dict();
    EXPECT_EQ(a.getArray("subItems")[0].dict().getBool("locked"), true);
    // The empty folder keeps its "subItems" key and the leaf has none. That key is what tells them
    // apart on the next read, so neither may change.
    EXPECT_TRUE(a.getArray("subItems")[1].dict().contains("subItems"));
    EXPECT_FALSE(written.getArray("subItems")[1].dict().contains("subItems"));
}

// A tree handed over whole lets go of its items as they are built: the nodes come out the same, and a value
// that shares the items keeps them.
TEST_F(ZTTreeNodeTest, TreeHandedOverWholeBuildsTheSameNodesAndLeavesSharedItems)
{
    // Makes a new tree on each call, so a temporary from it shares its items with no other value.
    const auto tree = [] { return rootItem({folder("A", {leaf("B"), folder("Empty", {})}), leaf("C")}); };
    const Dict original = tree();
    const Dict expected = ZTTreeNode::TreeFromDictionary(original)->GetDict();

    EXPECT_EQ(ZTTreeNode::TreeFromDictionary(tree())->GetDict(), expected);
    // The copy shares its items with the original. Giving the copy away must not empty them, which
    // the comparison with a newly made tree confirms.
    Dict sharing = original;
    EXPECT_EQ(ZTTreeNode::TreeFromDictionary(std::move(sharing))->GetDict(), expected);
    EXPECT_EQ(original, tree());
    EXPECT_EQ(ZTTreeNode::TreeFromDictionary(original)->GetDict(), expected);
}

TEST_F(ZTTreeNodeTest, LeavesAndEmptyFoldersCountTheirChildrenDifferently)
{
    std::unique_ptr<ZTTreeNode> root =
        ZTTreeNode::TreeFromDictionary(rootItem({folder("Empty", {}), leaf("L")}));
    ZTTreeNode* empty = root->childAtIndex(0);
    ZTTreeNode* leafNode = root->childAtIndex(1);
    EXPECT_TRUE(empty->isGroup());
    // 0 means a group that could take children, -1 a leaf that cannot. Code that loops or tests
    // for emptiness has to allow for the negative count.
    EXPECT_EQ(empty->numberOfChildren(), 0);
    EXPECT_TRUE(leafNode->isLeaf());
    EXPECT_EQ(leafNode->numberOfChildren(), -1);
    EXPECT_EQ(leafNode->InsertChildDictAtIndex(leaf("X"), 0), nullptr);
    // An index out of range, above or below, gives null, so callers can probe without knowing the
    // count.
    EXPECT_EQ(root->childAtIndex(2), nullptr);
    EXPECT_EQ(root->childAtIndex(-1), nullptr);
    // The empty folder has no child 0, so this asks for the index of a null node, which is
    // reported as not found.
    EXPECT_EQ(root->indexOfChild(empty->childAtIndex(0)), ZTTreeNode::kNotFound);
}

TEST_F(ZTTreeNodeTest, ItemsWithoutABuildableSpriteAreLeftOutAndTheirSiblingsRead)
{
    Dict unknownClass = leaf("Unknown");
    // Four kinds of bad entry follow: an unknown class, no sprite dictionary, a string in its
    // place, and below a number where an item should be.
    unknownClass.set("spriteDict", Dict{{"castDict", Dict{{"className", "NoSuchClass"}}}});
    Dict noSprite{{"kind", 4}, {"name", "NoSprite"}};
    Dict wrongType = leaf("WrongType");
    wrongType.set("spriteDict", "not a dictionary");
    Dict tree = rootItem({leaf("A"), unknownClass, noSprite, wrongType, leaf("B")});
    ValueArray items = tree.getArray("subItems");
    items.push_back(Value(42));
    // The list was taken out as a copy, so the added number counts only once the list is set back.
    tree.set("subItems", items);
    LogCapture log;
    QStringList leftOut;
    std::unique_ptr<ZTTreeNode> root = ZTTreeNode::TreeFromDictionary(tree, &leftOut);
    ASSERT_EQ(root->numberOfChildren(), 2) << "an entry that is no dictionary is not read as a second root";
    EXPECT_EQ(root->childAtIndex(0)->name(), "A");
    EXPECT_EQ(root->childAtIndex(1)->name(), "B");
    // Six entries go in, A and B are kept, and each of the other four leaves one message, in tree
    // order.
    ASSERT_EQ(leftOut.size(), 4) << leftOut.join('\n').toStdString();
    EXPECT_TRUE(leftOut[0].contains("Unknown"));
    EXPECT_TRUE(leftOut[1].contains("NoSprite"));
    EXPECT_TRUE(leftOut[2].contains("WrongType"));
    EXPECT_TRUE(log.contains("WrongType")) << "the log says it too";
}

// A value that cannot be read takes its default and is named for the user with its sprite, which is kept; a
// read that asks for no list notes nothing into the list of another.
TEST_F(ZTTreeNodeTest, ValuesThatCannotBeReadAreNamedWithTheirSpriteWhichIsKept)
{
    // Two bad values surround a good one: a number that is not finite, and text where a number or
    // curve belongs.
    const Dict times{{"kTimeGenPosX", std::numeric_limits<double>::quiet_NaN()},
                     {"kTimeGenPosY", 12.0},
                     {"kTimeGenRotY", "not a curve"}};
    const Dict tree = rootItem({groupItem("Damaged", groupSpriteDict(0, 10, times)), leaf("Whole")});
    LogCapture log;
    QStringList leftOut;
    std::unique_ptr<ZTTreeNode> root = ZTTreeNode::TreeFromDictionary(tree, &leftOut);
    ASSERT_EQ(root->numberOfChildren(), 2) << "the sprite is kept";
    ASSERT_EQ(leftOut.size(), 2) << leftOut.join('\n').toStdString();
    EXPECT_TRUE(leftOut[0].contains("Damaged") && leftOut[0].contains("kTimeGenPosX") &&
                leftOut[0].contains("not finite"))
        << leftOut[0].toStdString();
    EXPECT_TRUE(leftOut[1].contains("Damaged") && leftOut[1].contains("kTimeGenRotY"))
        << leftOut[1].toStdString();
    // The good value beside the damaged ones must still be read: 12 arrives on its axis.
    EXPECT_FLOAT_EQ(root->childAtIndex(0)->sprite()->axisEntry(1).constant(), 12.0f);

    const QStringList before = leftOut;
    // Reads the same damaged tree without a list. If the earlier list were still in use, its two
    // messages would become four.
    EXPECT_NE(ZTTreeNode::TreeFromDictionary(tree), nullptr);
    EXPECT_EQ(leftOut, before);
}

TEST_F(ZTTreeNodeTest, ReadingAnOffFolderKeepsTheStoredCheckBoxesOfItsChildren)
{
    // The first case is a folder that is off: it leaves the child's stored check box alone, here
    // disabled.
    Dict disabledChild = leaf("C");
    disabledChild.set("checkBoxEnabled", false);
    Dict offFolder = folder("Off", {disabledChild});
    offFolder.set("onOff", false);
    Dict enabledChild = leaf("D");
    Dict onFolder = folder("On", {enabledChild});
    // The second folder is on but its own check box is disabled. An on folder passes its state
    // down, so D reads as disabled.
    onFolder.set("checkBoxEnabled", false);
    // Read on their own: under an enabled root the folders' own check boxes would be enabled again.
    EXPECT_FALSE(ZTTreeNode::TreeFromDictionary(offFolder)->childAtIndex(0)->checkBoxEnabled());
    EXPECT_FALSE(ZTTreeNode::TreeFromDictionary(onFolder)->childAtIndex(0)->checkBoxEnabled());
    // The third case turns the first around: the folder is off and disabled, yet the child's
    // stored enabled box is kept. Without it, the first case could be explained by off folders
    // disabling their children.
    disabledChild.set("checkBoxEnabled", true);
    offFolder = folder("Off", {disabledChild});
    offFolder.set("onOff", false);
    offFolder.set("checkBoxEnabled", false);
    EXPECT_TRUE(ZTTreeNode::TreeFromDictionary(offFolder)->childAtIndex(0)->checkBoxEnabled());
}

TEST_F(ZTTreeNodeTest, SwitchingAFolderOffAndOnRestoresCheckBoxesExceptBelowOffDescendants)
{
    // This folder is off before F is touched, so the box of Deep must depend on it and not just on
    // F.
    Dict offChild = folder("OffChild", {leaf("Deep")});
    offChild.set("onOff", false);
    std::unique_ptr<ZTTreeNode> root =
        ZTTreeNode::TreeFromDictionary(rootItem({folder("F", {offChild, leaf("L")})}));
    ZTTreeNode* f = root->childAtIndex(0);
    f->SetOnOff(false);
    EXPECT_FALSE(f->childAtIndex(1)->checkBoxEnabled());
    // Switching off reaches all the way down, not just to the direct children.
    EXPECT_FALSE(f->childAtIndex(0)->childAtIndex(0)->checkBoxEnabled());
    f->SetOnOff(true);
    EXPECT_TRUE(f->childAtIndex(1)->checkBoxEnabled());
    EXPECT_TRUE(f->childAtIndex(0)->checkBoxEnabled());
    // With F on again, L and OffChild are enabled. Deep stays disabled because OffChild is still
    // off, and switching F has not changed that folder's own switch.
    EXPECT_FALSE(f->childAtIndex(0)->childAtIndex(0)->checkBoxEnabled());
    EXPECT_FALSE(f->childAtIndex(0)->onOff());
}

TEST_F(ZTTreeNodeTest, InsertedChildTakesOnlyTheParentsOnOff)
{
    Dict greyFolder = folder("F", {});
    // The folder is on but its check box is disabled. Reading would pass that down; inserting
    // looks at the parent's on/off switch alone, so the new child stays enabled.
    greyFolder.set("checkBoxEnabled", false);
    std::unique_ptr<ZTTreeNode> root = ZTTreeNode::TreeFromDictionary(rootItem({greyFolder}));
    std::unique_ptr<ZTTreeNode> child = ZTTreeNode::TreeFromDictionary(leaf("New"));
    // The child is moved in, so from here on it is reached through the returned pointer. Index 99
    // is past the end and simply appends.
    ZTTreeNode* stored = root->childAtIndex(0)->InsertChildAtIndex(std::move(child), 99);
    ASSERT_TRUE(stored);
    EXPECT_TRUE(stored->checkBoxEnabled());
    EXPECT_EQ(stored->parent(), root->childAtIndex(0));
    EXPECT_EQ(stored->mHierarchyLevel(), 1);
}

TEST_F(ZTTreeNodeTest, MinimumCoverFollowsDirectParentsOnly)
{
    std::unique_ptr<ZTTreeNode> root =
        ZTTreeNode::TreeFromDictionary(rootItem({folder("A", {folder("B", {leaf("C")})}), leaf("D")}));
    ZTTreeNode* a = root->childAtIndex(0);
    ZTTreeNode* b = a->childAtIndex(0);
    ZTTreeNode* c = b->childAtIndex(0);
    ZTTreeNode* d = root->childAtIndex(1);
    using Nodes = std::vector<ZTTreeNode*>;
    // B, the direct parent of C, is not in the list, so C is kept next to its ancestor A.
    EXPECT_EQ(ZTTreeNode::minimumNodeCoverFromNodesInArray({c, a}), (Nodes{c, a}));
    // Here each step up is listed, from C to B to A, so A alone covers them.
    EXPECT_EQ(ZTTreeNode::minimumNodeCoverFromNodesInArray({c, b, a}), (Nodes{a}));
    // The order of the list counts: with A first, C is dropped as lying below it, even though B is
    // not listed.
    EXPECT_EQ(ZTTreeNode::minimumNodeCoverFromNodesInArray({a, c, d}), (Nodes{a, d}));
}

TEST_F(ZTTreeNodeTest, AncestryQueries)
{
    std::unique_ptr<ZTTreeNode> root =
        ZTTreeNode::TreeFromDictionary(rootItem({folder("A", {folder("B", {leaf("C")})})}));
    // Points the global at this root, as loading a document would. It is reset at the end because
    // the root is destroyed with the test.
    gRootNode = root.get();
    ZTTreeNode* a = root->childAtIndex(0);
    ZTTreeNode* b = a->childAtIndex(0);
    ZTTreeNode* c = b->childAtIndex(0);
    EXPECT_EQ(c->mHierarchyLevel(), 2);
    EXPECT_TRUE(c->isDescendantOfNode(a));
    // A node counts as its own descendant, so callers that need a strict ancestor must exclude
    // this case themselves.
    EXPECT_TRUE(c->isDescendantOfNode(c));
    EXPECT_FALSE(a->isDescendantOfNode(c));
    // Walks up from C and stops at the node directly below A, which is B. With no limit given, the
    // node itself comes back.
    EXPECT_EQ(c->ChildOfMaxParent(a), b);
    EXPECT_EQ(c->ChildOfMaxParent(nullptr), c);
    // Upward lists run from the node to the top row and leave out the root; the downward list
    // starts with the node itself, parents before children.
    EXPECT_EQ(c->Family(), (std::vector<ZTTreeNode*>{c, b, a}));
    EXPECT_EQ(c->SpritesFamily(), (std::vector<ZTSprite*>{c->sprite(), b->sprite(), a->sprite()}));
    EXPECT_EQ(a->SpritesDescendentOfItem(), (std::vector<ZTSprite*>{a->sprite(), b->sprite(), c->sprite()}));
    gRootNode = nullptr;
}

TEST_F(ZTTreeNodeTest, RemovedChildIsHandedOverAndCopiesAreDeep)
{
    std::unique_ptr<ZTTreeNode> root = ZTTreeNode::TreeFromDictionary(rootItem({folder("A", {leaf("B")})}));
    ZTTreeNode* a = root->childAtIndex(0);
    std::unique_ptr<ZTTreeNode> copy = a->copy();
    // Differing sprite pointers with equal dictionaries show that the copy has sprites of its own
    // at the lower levels too.
    EXPECT_NE(copy->childAtIndex(0)->sprite(), a->childAtIndex(0)->sprite());
    EXPECT_EQ(copy->GetDict(), a->GetDict());
    // Ownership passes to the caller. Holding the result keeps the node alive, so the old pointer
    // can still be used for the second removal, which finds nothing and returns null.
    std::unique_ptr<ZTTreeNode> removed = root->RemoveChild(a);
    ASSERT_EQ(removed.get(), a);
    EXPECT_EQ(root->numberOfChildren(), 0);
    EXPECT_EQ(root->RemoveChild(a), nullptr);
}

TEST_F(ZTTreeNodeTest, NestingOfOutsideDataIsBounded)
{
    Dict item = leaf("Deepest");
    // Wraps from the inside out, so Deepest ends up 10 levels below the limit. Going by the
    // constant keeps the test right if the limit changes.
    for (int level = 0; level < ZTTreeNode::kMaxNestingLevels + 10; ++level)
        item = groupItem(QString("L%1").arg(level), groupSpriteDict(0, 10), {item});
    LogCapture log;
    std::unique_ptr<ZTTreeNode> root = ZTTreeNode::TreeFromDictionary(rootItem({item}));
    int levels = 0;
    // Follows the first child until there is none. childAtIndex(0) returns null for a leaf as well
    // as for an empty group, so the loop ends in both cases.
    for (ZTTreeNode* node = root->childAtIndex(0); node; node = node->childAtIndex(0))
        ++levels;
    EXPECT_EQ(levels, ZTTreeNode::kMaxNestingLevels);
    EXPECT_FALSE(log.lines().isEmpty());
}

TEST_F(ZTTreeNodeTest, NestedRootDictionariesDoNotEscapeTheBound)
{
    Dict item{{"name", "r"}};
    // None of these dictionaries has a "kind", so they look like roots at every level. If nested
    // roots started the count afresh, the limit would never apply.
    for (int level = 0; level < ZTTreeNode::kMaxNestingLevels + 10; ++level)
        item = Dict{{"name", "r"}, {"subItems", ValueArray{item}}};
    LogCapture log;
    std::unique_ptr<ZTTreeNode> root = ZTTreeNode::TreeFromDictionary(item);
    int depth = 0;
    for (ZTTreeNode* node = root.get(); node; node = node->childAtIndex(0))
        ++depth;
    // Counting starts at the root, hence the 1 added to the limit. The check is an upper bound
    // because nested roots may also be left out.
    EXPECT_LE(depth, ZTTreeNode::kMaxNestingLevels + 1);
}

} // namespace
