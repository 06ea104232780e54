#include "ObjectKinds/ModelObjectSize.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

using Sizes = std::array<float, 3>;

TEST(ModelObjectSize, SmallModelsAreTakenTimes100AndFlatAxesGetAHundredthOfTheLargest)
{
    const struct
    {
        const char* what;
        Sizes halfExtents;
        Sizes expected;
    } cases[] = {
        {"1 x 1 x 4 units", {0.5f, 0.5f, 2.0f}, {50, 50, 200}},
        {"every axis of a unit or more", {10, 20, 30}, {10, 20, 30}},
        {"flat", {10, 20, 0}, {10, 20, 0.2f}},
        {"small and flat", {0.5f, 0.25f, 0}, {50, 25, 0.5f}},
        {"one axis exactly 1", {1, 3, 2}, {1, 3, 2}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(ModelObjectSize::halfSizesForNewObject(c.halfExtents), c.expected);
    }
}

// Coordinates near the largest float: taking them times 100 (or twice, for the sprite's size) used to give
// an infinite size.
TEST(ModelObjectSize, HugeModelsAreBroughtDownInProportionToAFiniteSize)
{
    const float max = ModelObjectSize::kMaxHalfSize;
    const struct
    {
        const char* what;
        Sizes halfExtents;
        Sizes expected;
    } cases[] = {
        {"huge with a small axis", {3e37f, 0.25f, 0}, {max, max * 1e-12f, max / 100}},
        {"largest floats", {3.4e38f, 3.4e38f, 1.7e38f}, {max, max, max / 2}},
        {"not finite", {std::numeric_limits<float>::infinity(), NAN, 4}, {0.04f, 0.04f, 4}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const Sizes sizes = ModelObjectSize::halfSizesForNewObject(c.halfExtents);
        for (size_t axis = 0; axis < 3; ++axis) {
            EXPECT_TRUE(std::isfinite(2.0f * sizes[axis]));
            EXPECT_GT(sizes[axis], 0.0f);
            EXPECT_FLOAT_EQ(sizes[axis], c.expected[axis]) << axis;
        }
    }
}

} // namespace
