#pragma once

#include "Objects/HierarchicalIndex.h"

#include <vector>

class ZTSprite;

// The zooms of the orthographic cameras among the sprites of an edit. A camera keeps its zoom itself,
// outside the curves of its sprite that the undo model snapshots, so an edit of the zoom puts this beside
// its snapshot in the same undo step. The cameras are found again by their place in the tree.
class OrthographicZoomUndo
{
public:
    // The zooms at the start of the edit; the sprites must stay alive until `registerChanges`.
    explicit OrthographicZoomUndo(const std::vector<ZTSprite*>& sprites);

    // Adds to the undo step being built the putting back of the zooms noted at the start, when the edit
    // changed any.
    void registerChanges() const;

private:
    struct Zoom
    {
        HierarchicalIndex sprite;
        float zoom = 1.0f;
        bool operator==(const Zoom&) const = default;
    };

    static std::vector<Zoom> zoomsOf(const std::vector<ZTSprite*>& sprites);
    // Sets `zooms` and registers setting `undoing` again as the reversal.
    static void apply(const std::vector<Zoom>& zooms, const std::vector<Zoom>& undoing);

    std::vector<ZTSprite*> mSprites;
    std::vector<Zoom> mAtStart;
};
