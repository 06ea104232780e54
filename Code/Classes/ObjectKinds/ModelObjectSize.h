#pragma once

#include <array>

// The size a newly imported model (OBJ or 3DS) takes from its extents in file units. Models made in metres
// would come in a few points wide, so when any axis is below one unit every axis is taken times 100. An axis
// without extent gets a hundredth of the largest, so that a flat model keeps an invertible placement and is
// lit correctly. Files with huge coordinates are brought down, in proportion, to a size the stage can still
// hold: a size must stay finite after every later scaling and key-frame arithmetic.
class ModelObjectSize
{
public:
    static constexpr float kMaxHalfSize = 1.0e6f;

    // Half sizes (each above 0 and at most kMaxHalfSize) for finite half extents of at least 0.
    static std::array<float, 3> halfSizesForNewObject(const std::array<float, 3>& halfExtents);
};
