#pragma once

#include <vector>

// The contents of the three object palettes of the stage toolbar: which palette a toolbar button opens and
// which new-object buttons (by MenuItemTag) each palette shows, in reading order. A tag of kInertButton
// fills a place of the grid without reacting.
class ObjectPalettes
{
public:
    enum class Palette
    {
        Objects2D,
        Objects3D,
        Imports
    };

    struct Entry
    {
        int tag;
        const char* title;
    };

    static constexpr int kInertButton = -10;
    static constexpr int kColumns = 4;

    // 4003 opens the 3D palette, 4012 the import palette, any other tag the 2D palette.
    static Palette paletteForToolbarTag(int tag);
    static std::vector<Entry> entries(Palette palette);
};
