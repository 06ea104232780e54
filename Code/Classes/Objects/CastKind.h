#pragma once

#include <array>
#include <cstdint>

// The number of a scene-object class, also the kind of a timeline item. Stored in documents ("kind"),
// so the numbers never change; 7, 11 and 26 are not item kinds.
enum CastKind : int {
    kCastKindRoot = -2,
    kCastKindGroup = 0,
    kCastKindSong = 1,
    kCastKindSphere = 2,
    kCastKindRectangle = 3,
    kCastKindCube = 4,
    kCastKindCylinder = 5,
    kCastKindTube = 6,
    kCastKindPie = 8,
    kCastKindCone = 9,
    kCastKind3DText = 10,
    kCastKind2DText = 12,
    kCastKindTorus = 13,
    kCastKindCircle = 14,
    kCastKindScript = 15,
    kCastKindPathExtrusion = 16,
    kCastKindPathRevolution = 17,
    kCastKindCamera = 18,
    kCastKindCounter = 19,
    kCastKindStar = 20,
    kCastKindLight = 21,
    kCastKindChart = 22,
    kCastKindPath = 23,
    kCastKindOBJModel = 24,
    kCastKind3DSModel = 25,
    kCastKindMorphing3DText = 27,
    kCastKindFilter = 28,
};

// One byte per animatable parameter (index = axis number), 1 where a class animates that parameter.
using CastParameterFlags = std::array<uint8_t, 76>;
