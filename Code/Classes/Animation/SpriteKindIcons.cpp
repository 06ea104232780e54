/*
 * Maps a sprite kind number to an icon name, a bar texture name and a name colour. The number
 * indexes the icon table directly, so the order of the table's entries must follow the kind
 * numbering. Both name lookups turn a number outside 0 to 28 into the rectangle's.
 */
#include "Animation/SpriteKindIcons.h"

#include "Objects/CastKind.h"

#include <array>

namespace {

constexpr int kKinds = 29;

// By kind; empty entries take the rectangle.
constexpr std::array<const char*, kKinds> kIcons = {
    "icn_folder",  "icn_song",    "icn_sphere", nullptr,      "icn_cube",    "icn_cylinder",
    "icn_tube",    nullptr,       "icn_pie",    "icn_cone",   "icn_3d_text", nullptr,
    "icn_2d_text", "icn_torus",   "icn_circle", "icn_script", "icn_extrude", "icn_revolve",
    "icn_camera",  "icn_counter", "icn_star",   "icn_light",  "icn_chart",   "icn_path",
    "icn_extrude", "icn_extrude", nullptr,      nullptr,      "icn_filter"};

} // namespace

QString SpriteKindIcons::IconForSpriteKind(int kind)
{
    // The range tests must come first, as they guard the array access; a null entry within the
    // range, such as kind 3, falls back too.
    if (kind < 0 || kind >= kKinds || !kIcons[static_cast<size_t>(kind)])
        return QStringLiteral("icn_rectangle");
    return QString::fromLatin1(kIcons[static_cast<size_t>(kind)]);
}

QString SpriteKindIcons::BarTextureForSpriteKind(int kind)
{
    constexpr int kRectangleKind = 3;
    // A kind in range keeps its own number even when it has no icon: 7 gives "icnTracks_7", while
    // -1 and 29 give "icnTracks_3".
    return QStringLiteral("icnTracks_%1").arg(kind >= 0 && kind < kKinds ? kind : kRectangleKind);
}

QColor SpriteKindIcons::NameColorForSpriteKind(int kind)
{
    switch (kind) {
    case kCastKindCube:
    case kCastKindCylinder:
    case kCastKindTube:
    case kCastKindPie:
    case kCastKindCone:
    case kCastKindTorus:
    case kCastKindCircle:
    case kCastKindPathExtrusion:
    case kCastKindCamera:
    case kCastKindLight:
        return darkNameColor();
    default:
        return QColor::fromRgbF(0.9f, 0.9f, 0.9f);
    }
}
