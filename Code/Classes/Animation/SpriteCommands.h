#pragma once

#include "Platform/PropertyList/Value.h"

#include <QString>

#include <map>
#include <vector>

class ZTSprite;
class ZTSprites;
class ZTTreeNode;

// The timeline's commands on the selected sprites (the multi-selection, gMultiSelectedSprites, and the
// selected sprite, gSpritesSelectedSprite): duplicating once or many times with offsets, grouping and
// ungrouping, moving rows in the outline, pasting frame and sprite values, inverting animations and the
// key-frame menu actions. Each command is one undo step with its action name and does nothing without
// the selection it needs. Locked sprites are left out of the commands that move or change them.
class SpriteCommands
{
public:
    // What the multiple-duplicate dialog asks: the number of sprites afterwards (the source included),
    // frames added to the start and to the duration of each further copy, and per parameter index a value
    // added to the parameter and a number of frames its curve is moved by, each per copy.
    struct MultipleDuplicate
    {
        int total = 2;
        int startDelay = 0;
        int durationDelay = 0;
        std::map<int, float> parameterOffsets;
        std::map<int, float> curveDelays;
    };
    // Past this many copies of one sprite the dialog refuses the total.
    static constexpr int kMaxTotalSprites = 1000;

    explicit SpriteCommands(ZTSprites& tree) : mTree(tree) {}

    // A copy of the sprite's node right after it, starting where it starts; "Duplicate Sprite <name>".
    ZTSprite* DuplicateSingleSprite(ZTSprite& sprite);
    // Every selected sprite (those inside another selected one travel with it); "Duplicate Sprites" for
    // several. The copies end up selected.
    std::vector<ZTSprite*> DuplicateSprite();
    // total - 1 copies of each selected sprite, placed before it in the order 1 … total - 1, copy k with
    // k times each offset. False when the total is below 2 or above kMaxTotalSprites.
    bool DuplicateSpriteMultiple(const MultipleDuplicate& values);

    // Moves the unlocked selected sprites into a new group made from `groupItemDict` where the first of
    // them was; the group spans them all. "Group Sprites". Nothing when no selected sprite is unlocked.
    ZTTreeNode* ChooseGroupSprites(const Dict& groupItemDict);
    // Each selected unlocked group gives its rows to its parent at its place and goes; the rows take the
    // group's placement, fade and volume into their own, so nothing moves on the stage. "Ungroup Sprites".
    int ChooseUngroupSprites();
    // The outline's drop of its own rows: the fewest of them that hold all go under `parent` at `index`
    // (an index among the parent's present children), in order. "Hierarchical Change". False when the
    // drop would put a row into itself or nothing moved.
    bool MoveNodesToParentIndex(const std::vector<ZTTreeNode*>& nodes, ZTTreeNode* parent, int index);
    // Replaces the selection by every row that shares a parent with a selected row, in row order; the
    // selected sprite stays the selected one. False when nothing is selected.
    bool ChooseSelectAllBrothers();
    // Whether the selected sprite has a brother to select.
    static bool canSelectAllBrothers();

    // Values.
    void ChooseCopyFrameValues();
    void ChoosePasteFrameValues();
    void ChooseCopySpriteValues();
    // With the parameters, start, duration and rescaling chosen in the paste dialog. "Paste Sprite Values".
    void ChoosePasteSpriteValues(const std::vector<int>& parameters, bool changeStart, bool changeDuration,
                                 bool changeResample);
    // Whether the sprite-values clipboard was copied by this version of the program; its animated
    // parameter indexes in order.
    static bool canPasteSpriteValues();
    static std::vector<int> copiedAnimatedParameters();

    // Mirrors every curve of the selected sprites in time; `kind` 5009 within the sprite's span, any other
    // value between each curve's first and last key. The undo step takes `actionName`.
    void ChooseInvertAnimation(int kind, const QString& actionName);
    // A key-frame menu item: `tag` names the axes, `superTag` how the value is taken (-101 the current
    // value, -102 the previous key's, -103 the next key's).
    void ChooseKeyFrameMenu(int tag, int superTag);

private:
    // Takes the nodes out of the tree (recording each for undo) and puts them under `parent` at `index`,
    // recording their arrival; answers them.
    std::vector<ZTTreeNode*> moveNodes(const std::vector<ZTTreeNode*>& nodes, ZTTreeNode* parent, int index);
    std::vector<ZTSprite*> selectionWithoutAncestors() const;
    void selectNodes(const std::vector<ZTTreeNode*>& nodes);
    void setActionName(const QString& name) const;

    ZTSprites& mTree;
};
