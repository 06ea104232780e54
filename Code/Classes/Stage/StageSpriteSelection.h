#pragma once

#include <vector>

class ZTSprites;
class ZTSprite;
class ZTTreeNode;

// How the stage selects sprites in the timeline outline, which owns the selection: the outline's groups
// holding a sprite are expanded so that its row shows, and the selected nodes are handed over in row
// order, so the first of them becomes the selected sprite.
class StageSpriteSelection
{
public:
    explicit StageSpriteSelection(ZTSprites& tree) : mTree(tree) {}

    // Selects the sprite's row alone, or with Shift adds it to the selection, or removes it when it is
    // selected already. Locked sprites are not refused. None clears the selection.
    void SelectSprite(ZTSprite* sprite, bool shift);
    // Adds the unlocked sprites to the selection; none (or only locked ones with nothing selected)
    // changes nothing, an empty list clears it.
    void SelectSprites(const std::vector<ZTSprite*>& sprites);

private:
    void expandAncestors(const ZTTreeNode& node);
    void selectInRowOrder(std::vector<ZTTreeNode*> nodes);

    ZTSprites& mTree;
};
