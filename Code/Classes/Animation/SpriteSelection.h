#pragma once

#include <vector>

class ZTGLObject;
class ZTSprite;
class ZTTreeNode;

// The timeline's selected sprites. The outline drives it with the nodes of its selected rows; everything
// that acts on "the selection" reads the program globals it keeps, which are set before SelectNodes
// returns.
extern std::vector<ZTSprite*> gMultiSelectedSprites;
// The scene objects of the selected cameras, lights and paths (the stage draws their handles).
extern std::vector<ZTGLObject*> gMultiSelectedCasts;

class SpriteSelection
{
public:
    SpriteSelection() = default;
    ~SpriteSelection();
    SpriteSelection(const SpriteSelection&) = delete;
    SpriteSelection& operator=(const SpriteSelection&) = delete;

    // The nodes of the selected rows in row order. The sprite of `current` (the row last clicked) becomes
    // the selected sprite (gSpritesSelectedSprite), or the first node's when `current` is not among them. A
    // node named twice is kept once. When the current frame lies outside the selected sprite's span, it
    // moves to the sprite's start.
    void SelectNodes(const std::vector<ZTTreeNode*>& nodes, const ZTTreeNode* current = nullptr);
    void Clear() { SelectNodes({}); }
    // A subtree is leaving the tree: its nodes leave the selection, so it never names a destroyed sprite.
    void RemoveSubtree(const ZTTreeNode* node);

    const std::vector<ZTTreeNode*>& selectedNodes() const { return mNodes; }
    ZTTreeNode* firstSelectedNode() const { return mNodes.empty() ? nullptr : mNodes.front(); }
    // The node of the selected sprite.
    ZTTreeNode* currentNode() const { return mCurrent; }
    bool isEmpty() const { return mNodes.empty(); }
    bool isSelected(const ZTTreeNode* node) const;
    // When the current frame lies outside the selected sprite's span, it moves to the sprite's start.
    static void SetTimeMarkerToStartSelectedSprite();

private:
    void publish();

    std::vector<ZTTreeNode*> mNodes;
    ZTTreeNode* mCurrent = nullptr;
};
