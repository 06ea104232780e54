#pragma once

#include "Objects/HierarchicalIndex.h"

#include <optional>
#include <vector>

// What the insert/delete-frames dialog hands to the frame edit: the sprites to change, the frame where
// frames go in or out, whether the animation's end frame follows, and the sprite to select afterwards.
struct FramesEditRequest
{
    std::vector<HierarchicalIndex> spritesIndexes;
    int atFrame = 0;
    bool changeDuration = false;
    std::optional<HierarchicalIndex> selSpriteIndexes;
};
