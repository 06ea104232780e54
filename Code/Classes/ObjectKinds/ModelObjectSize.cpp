/*
 * Turns a model's half extents into a new object's half sizes: non-finite and negative values
 * become 0, then come the optional factor of 100, enlargement by powers of ten and a shrink to the
 * upper limit.
 */
#include "ObjectKinds/ModelObjectSize.h"

#include <algorithm>
#include <cmath>

std::array<float, 3> ModelObjectSize::halfSizesForNewObject(const std::array<float, 3>& halfExtents,
                                                            BelowOneUnit belowOneUnit)
{
    std::array<double, 3> half{};
    for (size_t axis = 0; axis < 3; ++axis)
        half[axis] = std::isfinite(halfExtents[axis]) ? std::max(0.0, double(halfExtents[axis])) : 0.0;
    if (belowOneUnit == BelowOneUnit::kTimesHundred &&
        std::any_of(half.begin(), half.end(), [](double value) { return value > 0.0 && value < 1.0; }))
        for (double& value : half)
            value *= 100.0;
    double largest = std::max({half[0], half[1], half[2]});
    if (largest <= 0.0)
        largest = 1.0;
    double enlarge = 1.0;
    // For half extents 4, 2 and 0 kept as they are, 4 and 40 fall short of 50, so enlarge ends at
    // 100 and the sizes become 400, 200 and 4.
    while (largest * enlarge < kMinLargestHalfSize)
        enlarge *= 10.0;
    for (double& value : half)
        value *= enlarge;
    largest *= enlarge;
    const double shrink = std::min(1.0, double(kMaxHalfSize) / largest);
    std::array<float, 3> sizes{};
    for (size_t axis = 0; axis < 3; ++axis) {
        const double value = half[axis] > 0.0 ? half[axis] : largest / 100.0;
        sizes[axis] = std::clamp(static_cast<float>(value * shrink), kMaxHalfSize * 1.0e-12f, kMaxHalfSize);
    }
    return sizes;
}
