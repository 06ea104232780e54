#include "ObjectKinds/ModelObjectSize.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

using Sizes = std::array<float, 3>;

// A model shorter than a new cube used to arrive a few points wide: a dot on the stage.
TEST(ModelObjectSize, SmallModelsGrowByPowersOfTenToACubeAndFlatAxesGetAHundredthOfTheLargest)
{
    const struct
    {
        const char* what;
        Sizes halfExtents;
        Sizes expected;
    } cases[] = {
        {"1 x 1 x 4 units", {0.5f, 0.5f, 2.0f}, {50, 50, 200}},
        {"as large as a cube", {60, 1, 2}, {60, 1, 2}},
        {"every axis of a unit or more, shorter than a cube", {10, 20, 30}, {100, 200, 300}},
        {"below a unit, still shorter than a cube after times 100", {0.125f, 0.25f, 0.125f}, {125, 250, 125}},
        {"flat", {10, 20, 0}, {100, 200, 2}},
        {"small and flat", {0.5f, 0.25f, 0}, {50, 25, 0.5f}},
        {"one axis exactly 1", {1, 3, 2}, {100, 300, 200}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(ModelObjectSize::halfSizesForNewObject(c.halfExtents), c.expected);
    }
}

// A 3DS model keeps its file units when an axis is below one; it still grows to a cube when small.
TEST(ModelObjectSize, ThreeDSModelsAreNotTakenTimesAHundred)
{
    const struct
    {
        Sizes halfExtents;
        Sizes obj;
        Sizes threeDS;
    } cases[] = {
        {{0.25f, 60, 60}, {25, 6000, 6000}, {0.25f, 60, 60}},
        {{0.5f, 0.5f, 2.0f}, {50, 50, 200}, {50, 50, 200}},
        {{10, 20, 0}, {100, 200, 2}, {100, 200, 2}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ModelObjectSize::halfSizesForNewObject(c.halfExtents), c.obj);
        EXPECT_EQ(ModelObjectSize::halfSizesForNewObject(c.halfExtents, ModelObjectSize::BelowOneUnit::kAsIs),
                  c.threeDS);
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
        {"not finite", {std::numeric_limits<float>::infinity(), NAN, 4}, {4, 4, 400}},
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
