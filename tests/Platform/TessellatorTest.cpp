/*
 * Feeds closed contours to a Tessellator and judges the result by properties that hold however the
 * shape is cut up: summed area, turning direction, and where corners stand. Contours are added
 * first, then tessellate() builds a flat list in which three consecutive positions form one
 * triangle. The list and its parallel sources are read only after that call. A tessellator keeps
 * its contours until clear(), so tests that go on with a new shape call it in between.
 */
#include "Platform/Geometry/Tessellator.h"

#include <gtest/gtest.h>

#include <limits>
#include <map>
#include <vector>

namespace {

using Position = Tessellator::Position;

// Half the cross product of the edges leaving a, with z ignored; positive when a, b, c turn
// counter-clockwise seen from +z. For (0,0), (10,0), (10,10) it is 0.5 * (10 * 10 - 10 * 0) = 50.
double signedArea(const Position& a, const Position& b, const Position& c)
{
    return 0.5 * ((b[0] - a[0]) * (c[1] - a[1]) - (c[0] - a[0]) * (b[1] - a[1]));
}

// Absolute values keep triangles of opposite turn from cancelling, and overlapping triangles count
// twice, so an exact total also speaks against overlaps. Writing the bound as i + 2 < size keeps
// an empty list from wrapping the unsigned subtraction.
double totalArea(const Tessellator& tess)
{
    double area = 0;
    const auto& t = tess.triangles();
    for (size_t i = 0; i + 2 < t.size(); i += 3)
        area += std::abs(signedArea(t[i], t[i + 1], t[i + 2]));
    return area;
}

std::vector<QPointF> square(double x, double y, double side, bool counterClockwise = true)
{
    std::vector<QPointF> points{{x, y}, {x + side, y}, {x + side, y + side}, {x, y + side}};
    if (!counterClockwise)
        std::reverse(points.begin(), points.end());
    return points;
}

} // namespace

TEST(TessellatorTest, SquareWithAHoleFollowsTheWindingRule)
{
    struct Case
    {
        Tessellator::WindingRule rule;
        bool holeCounterClockwise;
        double area;
    };
    // The outer square winds once. Inside the hole the number is 1 + 1 = 2 when both turn alike
    // and 1 - 1 = 0 when they differ. Odd leaves out both, giving 100 - 16 = 84; NonZero keeps the
    // 2, giving 100; AbsGeqTwo keeps nothing but the 2, giving 16.
    const Case cases[] = {
        {Tessellator::WindingRule::Odd, true, 84},       {Tessellator::WindingRule::Odd, false, 84},
        {Tessellator::WindingRule::NonZero, false, 84},  {Tessellator::WindingRule::NonZero, true, 100},
        {Tessellator::WindingRule::AbsGeqTwo, true, 16},
    };
    for (const Case& c : cases) {
        Tessellator tess;
        tess.setWindingRule(c.rule);
        tess.setNormal({0, 0, 1});
        tess.addContour(square(0, 0, 10));
        tess.addContour(square(3, 3, 4, c.holeCounterClockwise));
        ASSERT_TRUE(tess.tessellate()) << tess.errorString().toStdString();
        EXPECT_EQ(tess.triangles().size() % 3, 0u);
        EXPECT_NEAR(totalArea(tess), c.area, 1e-9) << static_cast<int>(c.rule);
    }
}

TEST(TessellatorTest, TrianglesTurnCounterClockwiseAboutTheNormal)
{
    Tessellator tess;
    tess.setNormal({0, 0, 1});
    // The contour is clockwise on purpose: the output has to follow the normal, not the input
    // order.
    tess.addContour(square(0, 0, 10, false));
    ASSERT_TRUE(tess.tessellate());
    ASSERT_EQ(tess.triangleCount(), 2);
    const auto& t = tess.triangles();
    for (size_t i = 0; i < t.size(); i += 3)
        EXPECT_GT(signedArea(t[i], t[i + 1], t[i + 2]), 0);
}

TEST(TessellatorTest, CrossingEdgesGetNewVerticesThatStayValid)
{
    Tessellator tess;
    // The outlines cross at (10,5) and (5,10), which are corners of neither square. The overlap of
    // 25 is lost from both, so 200 - 50 = 150 remains.
    tess.addContour(square(0, 0, 10));
    tess.addContour(square(5, 5, 10));
    ASSERT_TRUE(tess.tessellate()) << tess.errorString().toStdString();
    EXPECT_NEAR(totalArea(tess), 150, 1e-9); // the overlap is outside under the odd rule
    bool usesCrossing = false;
    for (const Position& p : tess.triangles())
        usesCrossing |= (p == Position{10, 5, 0} || p == Position{5, 10, 0});
    EXPECT_TRUE(usesCrossing);

    // The same tessellator serves again after clear().
    tess.clear();
    EXPECT_TRUE(tess.triangles().empty());
    // These points carry their own z, and the area is 4 * 3 / 2 = 6.
    std::vector<Position> triangle{{0, 0, 2}, {4, 0, 2}, {0, 3, 2}};
    tess.addContour(triangle);
    ASSERT_TRUE(tess.tessellate());
    EXPECT_EQ(tess.triangleCount(), 1);
    EXPECT_NEAR(totalArea(tess), 6, 1e-12);
}

// Sources number the contour points in the order they were added, across contours (an empty one among them),
// and then the points made where edges cross; every corner of one source stands at that source's position.
TEST(TessellatorTest, EachCornerNamesTheContourPointOrCrossingItIs)
{
    Tessellator tess;
    const std::vector<QPointF> first = square(0, 0, 10), second = square(5, 5, 10);
    tess.addContour(first);
    tess.addContour(std::vector<QPointF>{});
    tess.addContour(second);
    ASSERT_TRUE(tess.tessellate()) << tess.errorString().toStdString();
    // Mirrors the expected numbering: 0 to 3 for the first square, nothing for the empty contour,
    // 4 to 7 for the second, so crossings start at 8.
    std::vector<QPointF> added = first;
    added.insert(added.end(), second.begin(), second.end());
    const std::vector<Position>& corners = tess.triangles();
    const std::vector<uint32_t>& sources = tess.triangleSources();
    ASSERT_EQ(sources.size(), corners.size());
    std::map<uint32_t, Position> madeAt;
    for (size_t i = 0; i < corners.size(); ++i) {
        ASSERT_LT(sources[i], tess.sourceCount());
        if (sources[i] < added.size()) {
            const QPointF& point = added[sources[i]];
            EXPECT_EQ(corners[i], (Position{point.x(), point.y(), 0})) << i;
            continue;
        }
        // emplace keeps the position first seen for a source, so later corners with the same
        // number are compared with that one.
        const auto [at, fresh] = madeAt.emplace(sources[i], corners[i]);
        EXPECT_EQ(at->second, corners[i]) << i;
        EXPECT_TRUE(corners[i] == (Position{10, 5, 0}) || corners[i] == (Position{5, 10, 0})) << i;
    }
    EXPECT_EQ(madeAt.size(), 2u);
}

TEST(TessellatorTest, EmptyDegenerateAndBadInput)
{
    Tessellator tess;
    EXPECT_TRUE(tess.tessellate());
    EXPECT_EQ(tess.triangleCount(), 0);

    // Two points enclose no area, which counts as success without triangles, not as an error.
    tess.addContour(std::vector<QPointF>{{0, 0}, {1, 1}});
    tess.addContour(std::vector<QPointF>{});
    EXPECT_TRUE(tess.tessellate());
    EXPECT_EQ(tess.triangleCount(), 0);

    tess.clear();
    // A coordinate that is not a number fails the whole call and leaves no partial triangles
    // behind.
    tess.addContour(std::vector<QPointF>{{0, 0}, {std::numeric_limits<double>::quiet_NaN(), 1}, {1, 0}});
    EXPECT_FALSE(tess.tessellate());
    EXPECT_FALSE(tess.errorString().isEmpty());
    EXPECT_TRUE(tess.triangles().empty());
}
