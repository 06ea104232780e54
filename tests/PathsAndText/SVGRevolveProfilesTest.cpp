/*
 * Checks how drawn outlines become revolve profiles, each a list of points with one colour and its
 * curves already flattened. Paths are built by hand and passed through fromOutlines, and the
 * points and colours that come back are compared exactly, so a dropped move or a wrongly chosen
 * colour shows. The second test carries a profile on into its stored dictionary.
 */
#include "PathsAndText/SVGRevolveProfiles.h"

#include "Platform/Geometry/GeometryStrings.h"

#include <gtest/gtest.h>

namespace {

constexpr RGBAColor kRed{1, 0, 0, 1};
constexpr RGBAColor kBlue{0, 0, 1, 1};
constexpr RGBAColor kWhite{1, 1, 1, 1};

TEST(SVGRevolveProfilesTest, OutlinesAreOpenedAndStrayMovesLeaveNoTrace)
{
    BezierPath closed;
    closed.appendMoveTo({0, 0});
    closed.appendLineTo({40, 0});
    closed.appendLineTo({40, 50});
    closed.closePath();
    BezierPath strayMoves;
    strayMoves.appendMoveTo({99, 99});
    strayMoves.appendMoveTo({10, 0});
    strayMoves.appendLineTo({20, 10});
    strayMoves.appendMoveTo({77, 77});
    // Closing takes the current point back to (5, 5), so the line after it starts there and the
    // profile is (5, 5), (30, 5).
    BezierPath moveAndClose;
    moveAndClose.appendMoveTo({5, 5});
    moveAndClose.closePath();
    moveAndClose.appendLineTo({30, 5});
    BezierPath lone;
    lone.appendMoveTo({1, 1});
    lone.closePath();

    QRectF frame;
    const std::vector<SVGRevolveProfiles::Profile> profiles =
        SVGRevolveProfiles::fromOutlines({{closed, kRed, kBlue},
                                          {strayMoves, kRed, std::nullopt},
                                          {moveAndClose, std::nullopt, std::nullopt},
                                          {lone, kRed, kRed}},
                                         &frame);
    ASSERT_EQ(profiles.size(), 3u) << "an outline with nothing drawn is no profile";
    EXPECT_EQ(profiles[0].points, (std::vector<QPointF>{{0, 0}, {40, 0}, {40, 50}}));
    EXPECT_EQ(profiles[1].points, (std::vector<QPointF>{{10, 0}, {20, 10}}));
    EXPECT_EQ(profiles[2].points, (std::vector<QPointF>{{5, 5}, {30, 5}}));
    EXPECT_EQ(profiles[0].color, kBlue) << "the stroke first";
    EXPECT_EQ(profiles[1].color, kRed) << "then the fill";
    EXPECT_EQ(profiles[2].color, kWhite) << "else white";
    // The largest x is 40, from the first outline, so the frame is 80 wide; y runs from 0 to 50.
    EXPECT_EQ(frame, QRectF(0, 0, 80, 50)) << "twice the largest x wide";
}

TEST(SVGRevolveProfilesTest, CurvesAreFlattenedAndTheStoredFormReadsBack)
{
    BezierPath curve;
    curve.appendMoveTo({0, 0});
    curve.appendCurveTo({60, 0}, {60, 100}, {0, 100});
    const std::vector<SVGRevolveProfiles::Profile> profiles =
        SVGRevolveProfiles::fromOutlines({{curve, std::nullopt, kRed}});
    ASSERT_EQ(profiles.size(), 1u);
    const std::vector<QPointF>& points = profiles[0].points;
    // Halfway along, the curve reaches (45, 50), far from the straight line between its ends, so
    // two points cannot stand for it. The check also guards points[1] below.
    ASSERT_GT(points.size(), 8u);
    EXPECT_EQ(points.front(), QPointF(0, 0));
    EXPECT_EQ(points.back(), QPointF(0, 100));
    const Dict stored = SVGRevolveProfiles::profileDict(profiles[0]);
    EXPECT_EQ(stored.getArray("vertexOfPath").size(), points.size());
    EXPECT_EQ(GeometryStrings::colorFromString(stored.getString("strokeColorString")), kRed);
    EXPECT_FLOAT_EQ(stored.getArray("vertexOfPath")[1].dict().getFloat("x"), float(points[1].x()));
}

} // namespace
