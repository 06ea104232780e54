#include "PathsAndText/OutlineFlatteningBudget.h"

#include <gtest/gtest.h>

namespace {

constexpr double kFlatness = 0.2;

// A quarter-round bulge of the given size: a curve that flattens to more segments the larger it is.
SVGPathDict bulge(double size)
{
    SVGPathDict outline;
    outline.path.appendMoveTo({0, 0});
    outline.path.appendCurveTo({size, 0}, {size, size}, {0, size});
    return outline;
}

qint64 flattenedCount(const SVGPathDict& outline)
{
    std::vector<QPointF> points;
    outline.path.flattenedEndPoints(kFlatness, points);
    return qint64(points.size());
}

TEST(OutlineFlatteningBudgetTest, HugeCoordinatesMakeEveryCurveReachTheSubdivisionLimit)
{
    // The flatness is in drawing units, so the curve's size alone decides how finely it is cut.
    EXPECT_LT(flattenedCount(bulge(100)), 64);
    EXPECT_EQ(flattenedCount(bulge(1e30)), 1 + (qint64(1) << BezierPath::kMaxSubdivisionDepth));
}

TEST(OutlineFlatteningBudgetTest, TheSegmentsOfAllOutlinesTogetherAreBounded)
{
    const SVGPathDict ordinary = bulge(100), huge = bulge(1e30);
    const qint64 o = flattenedCount(ordinary), h = flattenedCount(huge);
    struct Case
    {
        const char* name;
        std::vector<SVGPathDict> outlines;
        qint64 limit;
        bool fits;
    };
    const Case cases[] = {
        {"no outline", {}, 0, true},
        {"ordinary, exactly at the limit", {ordinary, ordinary}, 2 * o, true},
        {"ordinary, one past the limit", {ordinary, ordinary}, 2 * o - 1, false},
        {"huge curves, each within the limit alone", {huge, ordinary, huge}, 2 * h + o - 1, false},
        {"huge curves at the limit", {huge, ordinary, huge}, 2 * h + o, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(OutlineFlatteningBudget::fits(c.outlines, kFlatness, c.limit), c.fits);
    }
    // The file's budget holds a drawing of ten thousand ordinary curves many times over.
    EXPECT_TRUE(OutlineFlatteningBudget::fits(std::vector<SVGPathDict>(10000, ordinary), kFlatness));
}

TEST(OutlineFlatteningBudgetTest, EachSubPathIsCountedAsItIsFlattenedAlone)
{
    // Sub-paths of a huge curve each, together past the element budget of one flattened path: flattened as
    // one path the outline stops subdividing at that budget, but an extrusion flattens each sub-path as a
    // piece of its own, in full.
    const SVGPathDict huge = bulge(1e30);
    const qint64 h = flattenedCount(huge);
    const int subPaths = 20;
    SVGPathDict outline;
    for (int i = 0; i < subPaths; ++i) {
        outline.path.appendBezierPath(huge.path);
        outline.path.closePath();
    }
    // Each close adds its point.
    const qint64 apart = subPaths * (h + 1);
    ASSERT_LT(flattenedCount(outline), apart - (qint64(1) << 16));
    EXPECT_TRUE(OutlineFlatteningBudget::fits({outline}, kFlatness, apart));
    EXPECT_FALSE(OutlineFlatteningBudget::fits({outline}, kFlatness, apart - 1));
}

} // namespace
