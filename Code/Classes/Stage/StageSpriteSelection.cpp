/*
 * Turns sprites chosen on the stage into a selection of outline nodes. Both public methods gather
 * a node list, starting from the current selection when they add to it, and open the groups around
 * each new node. They end in selectInRowOrder, which hands the complete list to the outline in one
 * call. An empty tree or nothing to select clears the selection instead.
 */
#include "Stage/StageSpriteSelection.h"

#include "Animation/SpriteSelection.h"
#include "Animation/SpriteTreeViews.h"
#include "Animation/TimelineHooks.h"
#include "Animation/ZTSprite.h"
#include "Animation/ZTSprites.h"
#include "Animation/ZTTreeNode.h"

#include <algorithm>
#include <unordered_map>

namespace {

// Numbers nodes in preorder, a parent before its children: A holding A1 and A2, followed by B,
// gives 0, 1, 2, 3. The starting node gets no number, and children of collapsed groups are counted
// too.
void numberDepthFirst(const ZTTreeNode& node, std::unordered_map<const ZTTreeNode*, int>& order)
{
    for (int i = 0; i < node.numberOfChildren(); ++i) {
        const ZTTreeNode* child = node.childAtIndex(i);
        order.emplace(child, int(order.size()));
        numberDepthFirst(*child, order);
    }
}

} // namespace

void StageSpriteSelection::SelectSprite(ZTSprite* sprite, bool shift)
{
    ZTTreeNode* node = sprite ? sprite->mItem() : nullptr;
    if (!node || !mTree.rootNode()) {
        mTree.selection().Clear();
        return;
    }
    expandAncestors(*node);
    std::vector<ZTTreeNode*> nodes;
    if (shift)
        nodes = mTree.selection().selectedNodes();
    // Whether Shift adds or removes is decided from gMultiSelectedSprites, while the list being
    // edited comes from the outline, so the two must agree.
    const bool selected = std::find(gMultiSelectedSprites.begin(), gMultiSelectedSprites.end(), sprite) !=
                          gMultiSelectedSprites.end();
    if (shift && selected)
        std::erase(nodes, node);
    else
        nodes.push_back(node);
    selectInRowOrder(std::move(nodes));
}

void StageSpriteSelection::SelectSprites(const std::vector<ZTSprite*>& sprites)
{
    if (sprites.empty() || !mTree.rootNode()) {
        mTree.selection().Clear();
        return;
    }
    std::vector<ZTTreeNode*> nodes = mTree.selection().selectedNodes();
    // The walking direction affects only the order in which groups open; the nodes are sorted
    // afterwards.
    for (auto it = sprites.rbegin(); it != sprites.rend(); ++it) {
        ZTTreeNode* node = *it ? (*it)->mItem() : nullptr;
        if (!node || node->locked())
            continue;
        expandAncestors(*node);
        nodes.push_back(node);
    }
    if (!nodes.empty())
        selectInRowOrder(std::move(nodes));
}

// Parents are collected from the inside out and opened in reverse, so each group opens after the
// one holding it. The root is left out, and groups already open are not touched.
void StageSpriteSelection::expandAncestors(const ZTTreeNode& node)
{
    std::vector<ZTTreeNode*> ancestors;
    for (ZTTreeNode* parent = node.parent(); parent && !parent->IsRoot(); parent = parent->parent())
        ancestors.push_back(parent);
    for (auto it = ancestors.rbegin(); it != ancestors.rend(); ++it)
        if (!TimelineHooks::current().isItemExpanded(**it))
            SpriteTreeViews::current().ExpandItem(**it);
}

void StageSpriteSelection::selectInRowOrder(std::vector<ZTTreeNode*> nodes)
{
    // Callers have checked that the root exists. Nodes without a number are removed before sorting
    // because order.at throws for a missing key.
    std::unordered_map<const ZTTreeNode*, int> order;
    numberDepthFirst(*mTree.rootNode(), order);
    std::erase_if(nodes, [&order](const ZTTreeNode* n) { return !order.contains(n); });
    std::stable_sort(nodes.begin(), nodes.end(), [&order](const ZTTreeNode* a, const ZTTreeNode* b) {
        return order.at(a) < order.at(b);
    });
    mTree.selection().SelectNodes(nodes);
}
