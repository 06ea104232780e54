#pragma once

#include <vector>

class ZTSprite;

// Lines sprites up at the current frame: per axis, their minimum sides, centres or maximum sides made to
// coincide, their centres spread evenly, or their anchors set to a side or the centre. On an axis a sprite
// with position p, size s and anchor c (percent) has its centre at p − s·(c − 50)/100 and spans |s| about it
// (from p − s·c/100 to p + s·(100 − c)/100 when s is positive; a negative size mirrors the object about its
// centre). The tag names the operation, four per axis: X 0-3, Y 4-7, Z 8-11, each being minimum, centre,
// maximum, distribute.
class SpriteAlignment
{
public:
    // The sprites a command lines up: every sprite below a single selected folder, else the selection in
    // its order; left out are sprites inside a folder of the list, locked sprites, cameras, lights and
    // sprites that do not cover the current frame. Empty when fewer than two remain.
    static std::vector<ZTSprite*> spritesToAlign(const std::vector<ZTSprite*>& selection);

    static void AlignPositions(const std::vector<ZTSprite*>& sprites, int tag);
    // Distribute tags (3, 7, 11) change nothing.
    static void AlignAnchors(const std::vector<ZTSprite*>& sprites, int tag);
};
