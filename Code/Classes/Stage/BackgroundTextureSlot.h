#pragma once

#include "Objects/TextureSlot.h"

// The stage background's texture: a texture slot with the tiling, scale and movie settings that only the
// background offers.
struct BackgroundTextureSlot : TextureSlot
{
    float tileRepeat[2] = {1.0f, 1.0f};
    float tileGap = 0.0f;
    bool tileGapExternal = false;
    float scale[2] = {1.0f, 1.0f};
    float movieDuration = 0.0f;
    float movieVolume = 0.0f;
    bool linkDuration = false;

    bool operator==(const BackgroundTextureSlot&) const = default;
};
