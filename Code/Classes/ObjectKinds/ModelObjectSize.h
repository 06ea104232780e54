#pragma once

#include <array>

// The size a newly imported model (OBJ or 3DS) takes from its extents in file units. An OBJ model is often
// made in metres and would come in a few points wide, so when any of its axes is below one unit every axis
// is taken times 100; a 3DS model keeps its file units (a thin 3DS part would otherwise come in a hundred
// times too large beside the others). A model
// whose largest side is still shorter than a new cube is taken times 10 until it is not: file units are
// often centimetres or inches, and a model a few points wide shows as a dot on the stage. Powers of ten keep
// the proportions and leave the file's numbers readable in the sizes. An axis without extent gets a
// hundredth of the largest, so that a flat model keeps an invertible placement and is lit correctly. Files
// with huge coordinates are brought down, in proportion, to a size the stage can still hold: a size must
// stay finite after every later scaling and key-frame arithmetic.
class ModelObjectSize
{
public:
    static constexpr float kMaxHalfSize = 1.0e6f;
    // Half the side of a new cube.
    static constexpr float kMinLargestHalfSize = 50.0f;

    enum class BelowOneUnit
    {
        kTimesHundred, // OBJ
        kAsIs,         // 3DS
    };

    // Half sizes (each above 0 and at most kMaxHalfSize) for finite half extents of at least 0.
    static std::array<float, 3> halfSizesForNewObject(const std::array<float, 3>& halfExtents,
                                                      BelowOneUnit belowOneUnit = BelowOneUnit::kTimesHundred);
};
