#pragma once

#include <array>

class ZTSprite;

// A folder places, turns, sizes, fades and sets the volume of everything inside it. When the folder goes
// and its rows move up a level, each row takes the folder's placement into its own axes so that it stays
// where it was drawn: position, rotation and size become the composition of the folder's and the row's,
// fade and volume the product. Rotation centre and anchor stay the row's own. A composition the three
// axes cannot express exactly (a folder sized unevenly around a turned row) keeps the turn and the sizes
// along the row's axes, losing only the shear. Flat objects draw at a depth of 1 whatever their Z size, so
// for them a folder's depth has nothing to carry into. A light's source and target go through the folder's
// placement too; a camera sets its view from its own eye and target whatever folder holds it, so they stay.
// A folder that follows another sprite hands the link to its rows. A row shows only while its folder
// shows, so it keeps only the frames the two share.
class UngroupPlacement
{
public:
    using Vec3 = std::array<double, 3>;
    // The general placement axes of a scene object, in the units the sprite keeps them: degrees, percent
    // of the anchor, and sizes that the object divides by its size scale factor.
    struct Placement
    {
        Vec3 position{};
        Vec3 rotation{};
        Vec3 size{};
        Vec3 centre{};
        Vec3 anchor{};
    };

    // The row's placement after it leaves the folder (whose sizes are divided by `folderSizeScale`).
    static Placement Compose(const Placement& folder, double folderSizeScale, const Placement& row);

    // Carries the folder's span, link, placement, fade and volume into the row, for the row's whole span.
    // Axes that change over time stay curves: exact combinations of the row's own curves where their keys
    // allow it, otherwise keyed at every frame. Nothing changes under a folder that places nothing.
    static void CarryFolderIntoRow(const ZTSprite& folder, ZTSprite& row);

    // A span longer than this many frames is keyed at an even step so that a curve keeps at most this many
    // keys.
    static constexpr int kMaxBakedKeys = 3600;
};
