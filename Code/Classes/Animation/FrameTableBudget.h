#pragma once

#include "Platform/PropertyList/Value.h"

#include <cstdint>

// The per-frame table entries (floats) that a sprite tree read from a document will allocate, counted on
// its dictionaries before any sprite is built, and the most one document may take. Only axes with a curve
// of two keys or more have a table of duration + 1 entries; every other axis holds one value.
class FrameTableBudget
{
public:
    // 2^26 entries, 256 MiB of floats. A sprite of the longest duration animating all 76 axes takes 16.4
    // million, so a document may hold four of them, or 1,000 sprites animating 10 axes for 6,700 frames
    // (almost two minutes) each: far beyond the documents the editor makes, while a file of a few hundred
    // bytes can no longer ask for gigabytes. It stays below what a desktop can lend the program next to
    // the meshes and textures of the same document.
    static constexpr std::int64_t kMaxDocumentEntries = std::int64_t(1) << 26;

    // The entries of an ItemDict's sprite and of every sprite below it that the tree would read.
    static std::int64_t entriesOfSpriteTree(const Dict& itemDict);
    // The entries of one SpriteDict: duration + 1 for each stored curve of two keys or more.
    static std::int64_t entriesOfSprite(const Dict& spriteDict);

private:
    static std::int64_t entriesOfItem(const Dict& itemDict, int depth);
    static int animatedAxesOf(const Dict& spriteDict);
};
