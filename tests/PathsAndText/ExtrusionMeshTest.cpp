/*
 * Checks how a drawing becomes the caps and walls of an extrusion, from cleaned outlines over
 * flattened polygons and profiles to indexed triangles. Small helpers draw the shapes, and most
 * mesh tests send them through one function that runs the steps in their required order. The
 * outline tests stop after merging and splitting, and a few tests work on unscaled profiles to
 * compare the cap polygon with the wall profile. Expected values come from plain geometry: areas,
 * corner counts, outward normals and exact equality of points.
 */
#include "PathsAndText/ExtrusionMesh.h"
#include "Objects/ZTGLObject.h"
#include "PathsAndText/ExtrudeOutlines.h"
#include "PathsAndText/ExtrusionProfileBuilder.h"
#include "PathsAndText/ExtrusionProfiles.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <set>
#include <tuple>
#include <utility>

namespace {

// Two colours that differ, so that a test can tell which outline's fill or stroke survived a
// merge.
constexpr RGBAColor kRed{1, 0, 0, 1};
constexpr RGBAColor kBlue{0, 0, 1, 1};

// Both directions start at the same corner and visit the same four, so only the winding differs.
// The last side comes from closePath, not from a line, which leaves it to the code under test to
// add it.
BezierPath square(double x, double y, double side, bool clockwise = false)
{
    BezierPath path;
    path.appendMoveTo({x, y});
    if (clockwise) {
        path.appendLineTo({x, y + side});
        path.appendLineTo({x + side, y + side});
        path.appendLineTo({x + side, y});
    } else {
        path.appendLineTo({x + side, y});
        path.appendLineTo({x + side, y + side});
        path.appendLineTo({x, y + side});
    }
    path.closePath();
    return path;
}

// A circle of four curves, counter-clockwise.
BezierPath circle(double cx, double cy, double r)
{
    // Distance of the control points from the ends at which a cubic curve follows a quarter of a
    // circle closely; for r = 40 it is about 22.09. The handles on both sides of a joint lie on
    // one line, so the outline has no corner there.
    const double k = 0.5522847498 * r;
    BezierPath path;
    path.appendMoveTo({cx + r, cy});
    path.appendCurveTo({cx + r, cy + k}, {cx + k, cy + r}, {cx, cy + r});
    path.appendCurveTo({cx - k, cy + r}, {cx - r, cy + k}, {cx - r, cy});
    path.appendCurveTo({cx - r, cy - k}, {cx - k, cy - r}, {cx, cy - r});
    path.appendCurveTo({cx + k, cy - r}, {cx + r, cy - k}, {cx + r, cy});
    path.closePath();
    return path;
}

// A curve whose control points lie on its ends, so one segment of the cap. Its start is further out than a
// float holds exactly (2^60 + 2^35 rounds to 2^60): flattened from the rounded point the curve would bend by
// 2^35 and be cut into the most pieces a curve may get.
BezierPath straightCurveFarOut()
{
    // Floats near 2^60 are 2^37 apart, so adding 2^35 is lost in a float, while a double holds the
    // sum exactly.
    const double far = std::ldexp(1.0, 60) + std::ldexp(1.0, 35);
    BezierPath path;
    path.appendMoveTo({0, 0});
    path.appendLineTo({0, far});
    // The first control point repeats the start and the second repeats the end, so the curve never
    // leaves the straight line between them.
    path.appendCurveTo({0, far}, {far, 0}, {far, 0});
    path.closePath();
    return path;
}

// Keeps the profiles next to the mesh made from them, so a test can hold vertex counts and areas
// against the polygons they came from.
struct Extrusion
{
    ExtrusionProfiles profiles;
    ExtrusionMesh mesh;
};

// Runs the whole chain. Duplicates are merged before sub-paths are split, both arrays are made
// from the same outlines, and rescaling comes after both and before the mesh, so that caps and
// walls share one scale and centre. A failing cap is reported with EXPECT because ASSERT cannot be
// used in a function that returns a value.
Extrusion extrude(const std::vector<SVGPathDict>& drawing, int slices = 64)
{
    Extrusion result;
    const std::vector<SVGPathDict> outlines =
        ExtrudeOutlines::eliminateUnclosedPaths(ExtrudeOutlines::eliminateDuplicatedPaths(drawing));
    result.profiles.makeFaceArray(outlines, slices);
    result.profiles.makeExtrudeArray(outlines, slices);
    result.profiles.rescaleAndCenter();
    EXPECT_TRUE(result.mesh.buildCaps(result.profiles.faceArray())) << result.mesh.error().toStdString();
    result.mesh.buildWalls(result.profiles.extrudeArray(), false);
    return result;
}

// Adds up the triangles by half the cross product of two of their sides: (0,0), (2,0), (2,2) gives
// |2*2 - 2*0| * 0.5 = 2. Taking each absolute value keeps triangles of opposite winding from
// cancelling, so a spot covered twice counts twice and shows up as too much area. Writing the
// bound as t + 2 < size also copes with an empty mesh, where size - 2 would wrap around.
double capArea(const ExtrusionMesh& mesh)
{
    const std::vector<float>& v = mesh.capVertices();
    double area = 0.0;
    for (size_t t = 0; t + 2 < mesh.capIndexes().size(); t += 3) {
        const uint32_t a = mesh.capIndexes()[t], b = mesh.capIndexes()[t + 1], c = mesh.capIndexes()[t + 2];
        area += std::fabs((v[2 * b] - v[2 * a]) * (v[2 * c + 1] - v[2 * a + 1]) -
                          (v[2 * c] - v[2 * a]) * (v[2 * b + 1] - v[2 * a + 1])) *
                0.5;
    }
    return area;
}

// The signed area: positive for a counter-clockwise polygon and negative for a clockwise one, so a
// hole drawn the other way subtracts itself from a sum. The modulo joins the last point to the
// first; if the polygon already repeats its first point, that extra step adds zero.
double shoelace(const ExtrusionProfiles::Polygon& polygon)
{
    double sum = 0.0;
    for (size_t i = 0; i < polygon.size(); ++i) {
        const QPointF& a = polygon[i];
        const QPointF& b = polygon[(i + 1) % polygon.size()];
        sum += a.x() * b.y() - b.x() * a.y();
    }
    return sum * 0.5;
}

// Pins the exact counts for the simplest shape. A change in how corners are doubled, how the seam
// is treated or how cap points are merged shows here first.
TEST(ExtrusionMeshTest, SquareHasHardCornersEverywhere)
{
    const Extrusion square1 = extrude({{square(0, 0, 10), kRed, kBlue}});
    ASSERT_EQ(square1.profiles.extrudeArray().size(), 1u);
    const ExtrusionProfiles::Profile& profile = square1.profiles.extrudeArray()[0];
    // The start appears once at the beginning and once at the end, the other three corners twice
    // each: 1 + 3 * 2 + 1 = 8.
    ASSERT_EQ(profile.size(), 8u);
    // Each corner but the start twice, once per edge; the 270 degree seam is not averaged.
    EXPECT_FLOAT_EQ(profile[0].nx, 0.0f);
    // The first and the last point stand on the same corner but keep the normals of different
    // edges, the first along y and the last along x.
    EXPECT_FLOAT_EQ(profile[0].ny, 1.0f);
    EXPECT_NEAR(profile[7].nx, -1.0f, 1e-6);
    // Three floats make a vertex, and each of the eight profile points gives two vertices.
    EXPECT_EQ(square1.mesh.wallVertices().size() / 3, 16u);
    EXPECT_EQ(square1.mesh.wallIndexes().size(), 32u);
    // The cap polygon ends by repeating its first point, hence five points. The mesh stores that
    // position once, leaving four vertices and two triangles.
    EXPECT_EQ(square1.profiles.faceArray()[0].size(), 5u);
    EXPECT_EQ(square1.mesh.capVertices().size() / 2, 4u);
    EXPECT_EQ(square1.mesh.capIndexes().size(), 6u);
    // Rescaling fits the outline into -1 to 1 on both axes, so a full square covers 2 * 2 = 4,
    // while halfWidth still tells the size in the drawing, 10 / 2.
    EXPECT_NEAR(capArea(square1.mesh), 4.0, 1e-6);
    EXPECT_FLOAT_EQ(square1.profiles.halfWidth(), 5.0f);
}

// A normal worked out from an edge's direction flips when the outline runs the other way, so both
// windings have to be tried.
TEST(ExtrusionMeshTest, WallNormalsPointOutwardWhicheverWayTheOutlineRuns)
{
    for (bool clockwise : {false, true}) {
        const Extrusion result = extrude({{square(0, 0, 10, clockwise), kRed, std::nullopt}});
        const ExtrusionMesh& mesh = result.mesh;
        // On a square centred in the unit box an outward normal never points towards the centre.
        for (size_t i = 0; i + 2 < mesh.wallVertices().size(); i += 3) {
            // Position times normal in x and y only. At the corner (1,-1), the normal (0,-1) gives
            // 1, while one turned inward would give -1. Positions and normals are parallel arrays
            // of three floats, so one index serves both.
            const float outward = mesh.wallVertices()[i] * mesh.wallNormals()[i] +
                                  mesh.wallVertices()[i + 1] * mesh.wallNormals()[i + 1];
            EXPECT_GT(outward, 0.0f) << "clockwise " << clockwise << " vertex " << i / 3;
        }
    }
}

// Where curves meet without a corner no point may be doubled, and the seam must not show either:
// the first and last points share one averaged normal instead of each keeping its own side's.
TEST(ExtrusionMeshTest, CircleIsSmoothWithAnAveragedSeam)
{
    const Extrusion round = extrude({{circle(50, 50, 40), kRed, kBlue}});
    const ExtrusionProfiles::Profile& profile = round.profiles.extrudeArray()[0];
    for (size_t i = 1; i < profile.size(); ++i)
        EXPECT_FALSE(profile[i].x == profile[i - 1].x && profile[i].y == profile[i - 1].y) << i;
    // Exact equality is meant here: a normal that differs even slightly between the two ends would
    // shade the seam differently on its two sides.
    EXPECT_EQ(profile.front().nx, profile.back().nx);
    EXPECT_EQ(profile.front().ny, profile.back().ny);
    // The outline starts at its rightmost point, where the true normal lies along x. The tolerance
    // leaves room for the flattening into straight segments.
    EXPECT_NEAR(profile.front().ny, 0.0f, 0.2f);
}

// A hard edge is stored as two neighbouring points with the same position and different normals.
// Whether a curve after a line gets one depends on the angle between the line and the curve's
// first control point.
TEST(ExtrusionMeshTest, CurveAfterAnEdgeIsHardOnlyForASharpTurn)
{
    struct Case
    {
        // The line arrives at (10,0) running along x. The control point (10,5) lies straight above
        // it, a turn of 90 degrees; (18.66,5) lies 8.66 across and 5 up, a turn of 30 degrees,
        // since 5 / 8.66 is tan 30.
        const char* name;
        QPointF control;
        size_t doubledCorners;
    } cases[] = {{"turn 90", {10, 5}, 1}, {"turn 30", {10 + 8.66, 5}, 0}};
    for (const Case& c : cases) {
        // The path is left open, so there is no closing corner to be counted with the one under
        // test.
        BezierPath path;
        path.appendMoveTo({0, 0});
        path.appendLineTo({10, 0});
        path.appendCurveTo(c.control, c.control, {20, 20});
        const ExtrusionProfiles::Profile profile = ExtrusionProfileBuilder(0.2).build(path);
        size_t doubled = 0;
        for (size_t i = 2; i < profile.size(); ++i)
            doubled += profile[i].x == profile[i - 1].x && profile[i].y == profile[i - 1].y;
        EXPECT_EQ(doubled, c.doubledCorners) << c.name;
    }
}

// Compares the area of the triangles with that of the outlines. Too little area means a gap, too
// much means a filled hole or an overlap covered twice.
TEST(ExtrusionMeshTest, CapsCoverTheOutlinesWithHolesAndOverlaps)
{
    SVGPathDict ring{circle(0, 0, 40), kRed, std::nullopt};
    // The inner circle runs backwards, so its signed area is negative. With half the radius it
    // takes away a quarter of the disc, leaving three quarters.
    ring.path.appendBezierPath(circle(0, 0, 20).reversed());
    // Together the two squares cover 15 by 10, not the 200 their separate areas add up to, so the
    // shoelace sum cannot serve as the expected value here. Width and height are scaled separately
    // to fill the box, which makes the union the full 4.
    const SVGPathDict overlapping[] = {{square(0, 0, 10), kRed, std::nullopt},
                                       {square(5, 0, 10), kRed, std::nullopt}};
    struct Case
    {
        const char* name;
        std::vector<SVGPathDict> drawing;
        double expectedFraction; // of the unit box's 4
    } cases[] = {
        {"square", {{square(0, 0, 10), kRed, std::nullopt}}, 1.0},
        {"circle", {{circle(0, 0, 40), kRed, std::nullopt}}, -1.0},
        {"ring with a hole", {ring}, -1.0},
        {"overlapping squares", {overlapping[0], overlapping[1]}, 15.0 * 10.0 / (15.0 * 10.0)},
    };
    for (const Case& c : cases) {
        const Extrusion result = extrude(c.drawing);
        double expected = 0.0;
        for (const ExtrusionProfiles::Polygon& polygon : result.profiles.faceArray())
            expected += shoelace(polygon);
        // A negative fraction selects the sum of the signed polygon areas; a positive one replaces
        // that sum by a share of the box.
        if (c.expectedFraction > 0.0)
            expected = 4.0 * c.expectedFraction;
        // The sum is negative if the outer outline runs clockwise, hence the absolute value. The
        // tolerance is relative, one part in ten thousand.
        EXPECT_NEAR(capArea(result.mesh), std::fabs(expected), std::fabs(expected) * 1e-4) << c.name;
    }
}

// Covers the three colour rules: duplicates pool their fill and stroke, an outline with only a
// fill uses it for the stroke too, and one with neither colour is dropped when sub-paths are
// split.
TEST(ExtrusionMeshTest, DuplicatesMergeTheirColoursAndUncolouredOutlinesGo)
{
    // A shift of 0.001 disappears when coordinates are cut to hundredths, so this counts as the
    // same square.
    BezierPath nearlyTheSame = square(0.001, 0, 10);
    const std::vector<SVGPathDict> merged = ExtrudeOutlines::eliminateDuplicatedPaths(
        {{square(0, 0, 10), kRed, std::nullopt}, {nearlyTheSame, std::nullopt, kBlue}});
    ASSERT_EQ(merged.size(), 1u);
    EXPECT_EQ(merged[0].fillColor, kRed);
    EXPECT_EQ(merged[0].strokeColor, kBlue);

    const std::vector<SVGPathDict> fillOnly =
        ExtrudeOutlines::eliminateDuplicatedPaths({{square(0, 0, 10), kRed, std::nullopt}});
    EXPECT_EQ(fillOnly[0].strokeColor, kRed);

    EXPECT_TRUE(
        ExtrudeOutlines::eliminateUnclosedPaths({{square(0, 0, 10), std::nullopt, std::nullopt}}).empty());
}

// Coordinates are truncated to hundredths for the comparison, not rounded, and a duplicate is
// found even when other outlines stand between it and the first.
TEST(ExtrudeOutlinesTest, OutlinesEqualToTwoDecimalsMergeWhereverTheyStand)
{
    BezierPath wave;
    wave.appendMoveTo({0, 0});
    wave.appendCurveTo({5, 9}, {5, -9}, {10, 0});
    wave.appendLineTo({10.004, 5});
    wave.closePath();
    BezierPath truncatedTheSame = wave;
    // Cut to hundredths, (10.001, 5.009) and (10.004, 5) both become (10.00, 5.00). Rounding would
    // turn 5.009 into 5.01 and keep the two apart.
    truncatedTheSame.setAssociatedPointsAtIndex(std::vector<QPointF>{{10.001, 5.009}}, 2);
    BezierPath aHundredthApart = wave;
    // 10.015 truncates to 10.01 against 10.00 in the original, the smallest step that must keep
    // two outlines separate.
    aHundredthApart.setAssociatedPointsAtIndex(std::vector<QPointF>{{10.015, 5}}, 2);
    BezierPath otherControlPoints = wave;
    otherControlPoints.setAssociatedPointsAtIndex(std::vector<QPointF>{{1, 1}, {2, 2}, {10, 0}}, 1);
    // Starting at -0.004 or 0.004 has to give the same key. Truncation goes towards zero for both,
    // whereas rounding down would put the negative one at -0.01.
    const auto line = [](double fromX) {
        BezierPath path;
        path.appendMoveTo({fromX, 5});
        path.appendLineTo({10, 5});
        return path;
    };
    // The kept numbers are positions in the drawing, while lastGoesTo is a position in the merged
    // result. In the longest case, outline 4 goes into outline 1 and outline 6 into outline 2, so
    // 0, 1, 2, 3 and 5 remain and the last one ends at position 2.
    struct Case
    {
        const char* name;
        std::vector<BezierPath> drawing;
        std::vector<size_t> kept;
        // The kept outline the last one of the drawing went into, or is.
        size_t lastGoesTo;
    } cases[] = {
        {"truncated to the same hundredths", {wave, truncatedTheSame}, {0}, 0},
        {"a hundredth apart", {wave, aHundredthApart}, {0, 1}, 1},
        // Only the points an element reaches are compared.
        {"other control points", {wave, otherControlPoints}, {0}, 0},
        {"either side of zero", {line(-0.004), line(0.004)}, {0}, 0},
        {"among many others",
         {square(1, 1, 1), wave, square(2, 2, 2), square(3, 3, 3), truncatedTheSame, aHundredthApart,
          square(2.001, 2, 2)},
         {0, 1, 2, 3, 5},
         2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<SVGPathDict> drawing;
        for (const BezierPath& path : c.drawing)
            drawing.push_back({path, kRed, std::nullopt});
        // Only the last outline has a blue stroke. Wherever blue turns up in the result is where
        // that outline went; the others take their red fill as stroke.
        drawing.back().strokeColor = kBlue;
        const std::vector<SVGPathDict> merged = ExtrudeOutlines::eliminateDuplicatedPaths(drawing);
        ASSERT_EQ(merged.size(), c.kept.size());
        for (size_t i = 0; i < merged.size(); ++i) {
            // The survivor keeps the exact points of the first outline, not the truncated ones
            // used for comparing, and the order of the drawing is preserved.
            EXPECT_EQ(merged[i].path, c.drawing[c.kept[i]]) << i;
            EXPECT_EQ(merged[i].strokeColor, i == c.lastGoesTo ? kBlue : kRed) << i;
        }
    }
}

// Splitting replaces each close element by a line back to the start, so later steps meet no
// ClosePath. A sub-path that was never closed gets no such line: a move and one line stay two
// elements.
TEST(ExtrudeOutlinesTest, EverySubPathBecomesAClosedPiece)
{
    BezierPath triangle;
    triangle.appendMoveTo({0, 0});
    triangle.appendLineTo({10, 0});
    triangle.appendLineTo({10, 10});
    triangle.closePath();
    BezierPath explicitClose = triangle;
    // Emptied first, so that only the elements appended below remain of the copied triangle.
    explicitClose.removeAllPoints();
    explicitClose.appendMoveTo({0, 0});
    explicitClose.appendLineTo({10, 0});
    explicitClose.appendLineTo({10, 10});
    explicitClose.appendLineTo({0, 0});
    explicitClose.closePath();
    BezierPath loneMoves;
    // Three moves but one line: the first move is kept as a piece of one element, the trailing one
    // yields no piece, which gives counts of 1 and 2.
    loneMoves.appendMoveTo({5, 5});
    loneMoves.appendMoveTo({0, 0});
    loneMoves.appendLineTo({1, 0});
    loneMoves.appendMoveTo({7, 7});

    struct Case
    {
        const char* name;
        BezierPath path;
        std::vector<int> pieceElementCounts;
    } cases[] = {{"close adds the line back", triangle, {4}},
                 {"close at the start adds nothing", explicitClose, {4}},
                 {"lone move in the middle stays, at the end goes", loneMoves, {1, 2}}};
    for (const Case& c : cases) {
        const std::vector<SVGPathDict> pieces =
            ExtrudeOutlines::eliminateUnclosedPaths({{c.path, kRed, kRed}});
        std::vector<int> counts;
        for (const SVGPathDict& piece : pieces) {
            counts.push_back(piece.path.elementCount());
            for (int i = 0; i < piece.path.elementCount(); ++i)
                EXPECT_NE(piece.path.elementAt(i).type, BezierPath::ElementType::ClosePath) << c.name;
        }
        EXPECT_EQ(counts, c.pieceElementCounts) << c.name;
    }
}

// All points have y = 5, so the height is zero, and dividing by it while rescaling or laying out
// texture coordinates would give infinity or NaN. The helper also expects the caps of such a line,
// which enclose nothing, to build without an error.
TEST(ExtrusionMeshTest, FlatOutlinesDoNotDivideByZero)
{
    BezierPath line;
    line.appendMoveTo({0, 5});
    line.appendLineTo({10, 5});
    const Extrusion flat = extrude({{line, kRed, kRed}});
    for (const ExtrusionProfiles::Profile& profile : flat.profiles.extrudeArray())
        for (const ProfilePoint& point : profile)
            EXPECT_TRUE(std::isfinite(point.x) && std::isfinite(point.y));
    for (float value : flat.mesh.wallTexCoords())
        EXPECT_TRUE(std::isfinite(value));
}

TEST(ExtrusionMeshTest, CurvesOfHugeCoordinatesMakeNoMoreWallThanCap)
{
    // Each of these curves alone flattens to the most segments a curve may get, and together they pass the
    // element budget of a flattened path: the cap polygon stops subdividing there, and so does the wall.
    const double huge = 1e30;
    // The curves are chained, with ends alternating between (0,0) and (0,huge), so none of them is
    // nearly straight and each asks for full subdivision.
    const int curves = 20;
    BezierPath path;
    path.appendMoveTo({0, 0});
    for (int i = 0; i < curves; ++i)
        path.appendCurveTo({huge * (i + 1), 0}, {huge * (i + 1), huge}, {0, huge * (i % 2)});
    ExtrusionProfiles profiles;
    profiles.makeFaceArray({{path, kRed, kRed}}, ZTGLObject::kDefaultSlices);
    profiles.makeExtrudeArray({{path, kRed, kRed}}, ZTGLObject::kDefaultSlices);
    ASSERT_EQ(profiles.faceArray().size(), 1u);
    ASSERT_EQ(profiles.extrudeArray().size(), 1u);
    const size_t budget = BezierPath::kMaxFlattenedElementCount;
    // Once the budget is used up a curve still adds its end point, so the limit allows one more
    // point for each curve.
    EXPECT_LE(profiles.faceArray()[0].size(), budget + curves);
    // The wall flattens curve by curve, so the curve it is in when it reaches the budget still ends; a
    // point is doubled at most at each corner between two curves.
    const size_t oneCurve = size_t(1) << BezierPath::kMaxSubdivisionDepth;
    EXPECT_LE(profiles.extrudeArray()[0].size(), budget + oneCurve + 2 * curves);
}

// Caps and walls must meet without cracks, so the wall has to pass through exactly the points of
// the cap. The profiles are compared before any rescaling, in the drawing's own coordinates.
TEST(ExtrusionMeshTest, WallsRunThroughTheCapPointsAndNoOthers)
{
    const struct
    {
        const char* name;
        BezierPath path;
    } cases[] = {{"circle", circle(3.3, -1.7, 11.1)},
                 {"square", square(0.1, 0.2, 7.3)},
                 {"straight curve far out", straightCurveFarOut()}};
    // Positions in order, each once, however often the profile repeats a point for a hard edge.
    const auto positions = [](const auto& points, const auto& xy) {
        // Only neighbours are compared, so doubled corners collapse while a closing point that
        // equals the start stays in both lists.
        std::vector<std::pair<float, float>> result;
        for (const auto& point : points)
            if (result.empty() || result.back() != xy(point))
                result.push_back(xy(point));
        return result;
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<SVGPathDict> pieces =
            ExtrudeOutlines::eliminateUnclosedPaths({{c.path, kRed, kRed}});
        ExtrusionProfiles profiles;
        profiles.makeFaceArray(pieces, ZTGLObject::kDefaultSlices);
        profiles.makeExtrudeArray(pieces, ZTGLObject::kDefaultSlices);
        ASSERT_EQ(profiles.faceArray().size(), 1u);
        ASSERT_EQ(profiles.extrudeArray().size(), 1u);
        // The cap holds doubles and the wall floats; converting the cap first makes an exact
        // comparison possible.
        const auto cap = positions(profiles.faceArray()[0],
                                   [](const QPointF& p) { return std::pair(float(p.x()), float(p.y())); });
        const auto wall =
            positions(profiles.extrudeArray()[0], [](const ProfilePoint& p) { return std::pair(p.x, p.y); });
        // The sizes are compared on their own so that a failure prints two numbers; the lists
        // themselves can be long.
        EXPECT_EQ(wall.size(), cap.size());
        EXPECT_TRUE(wall == cap);
    }
}

// Made at once, each outline flattened once for its cap and its wall, the arrays are those made apart; past
// the element budget too, and when the points pass the bound.
TEST(ExtrusionMeshTest, BothArraysMadeAtOnceAreTheArraysMadeApart)
{
    // Mixes the joints a wall has to handle: the first curve leaves the line in its own direction,
    // while the second starts at a right angle to the end of the first, as (60,30) to (40,30) runs
    // along x and the next control point (40,50) lies straight above.
    BezierPath edgesAndCurves;
    edgesAndCurves.appendMoveTo({0, 0});
    edgesAndCurves.appendLineTo({40, 0});
    edgesAndCurves.appendCurveTo({60, 0}, {60, 30}, {40, 30});
    edgesAndCurves.appendCurveTo({40, 50}, {0, 10}, {-5, 45});
    edgesAndCurves.appendLineTo({-20, 10});
    edgesAndCurves.closePath();
    const double huge = 1e30;
    BezierPath overBudget;
    overBudget.appendMoveTo({0, 0});
    for (int i = 0; i < 20; ++i)
        overBudget.appendCurveTo({huge * (i + 1), 0}, {huge * (i + 1), huge}, {0, huge * (i % 2)});
    const struct
    {
        const char* name;
        std::vector<SVGPathDict> outlines;
        qint64 maxPoints;
    } cases[] = {
        {"a ring, a square and edges meeting curves",
         ExtrudeOutlines::eliminateUnclosedPaths({{circle(3.3, -1.7, 11.1), kRed, kBlue},
                                                  {circle(3.3, -1.7, 5.2), kBlue, kRed},
                                                  {square(30.1, 0.2, 7.3, true), kRed, std::nullopt},
                                                  {edgesAndCurves, std::nullopt, kBlue}}),
         std::numeric_limits<qint64>::max()},
        {"curves past the element budget", {{overBudget, kRed, kRed}}, std::numeric_limits<qint64>::max()},
        {"a straight curve far out",
         ExtrudeOutlines::eliminateUnclosedPaths({{straightCurveFarOut(), kRed, kRed}}),
         std::numeric_limits<qint64>::max()},
        {"points past the bound", {{circle(0, 0, 10), kRed, kRed}, {circle(0, 0, 20), kRed, kRed}}, 40},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ExtrusionProfiles apart;
        // False means the points passed the bound. The walls are then not made, and the combined
        // call only has to fail as well; its arrays are not compared.
        const bool facesMade = apart.makeFaceArray(c.outlines, ZTGLObject::kDefaultSlices, c.maxPoints);
        if (facesMade)
            apart.makeExtrudeArray(c.outlines, ZTGLObject::kDefaultSlices);
        ExtrusionProfiles together;
        EXPECT_EQ(together.makeArrays(c.outlines, ZTGLObject::kDefaultSlices, c.maxPoints), facesMade);
        if (!facesMade)
            continue;
        EXPECT_FALSE(apart.extrudeArray().empty());
        // Exact equality without a tolerance, normals included as far as the profile points
        // compare them: sharing one flattening must not change a single value.
        EXPECT_TRUE(together.faceArray() == apart.faceArray());
        EXPECT_TRUE(together.extrudeArray() == apart.extrudeArray());
        EXPECT_EQ(together.capColor(), apart.capColor());
        EXPECT_EQ(together.wallColor(), apart.wallColor());
        EXPECT_EQ(std::tuple(together.minX(), together.maxX(), together.minY(), together.maxY()),
                  std::tuple(apart.minX(), apart.maxX(), apart.minY(), apart.maxY()));
    }
}

} // namespace

// A page of 900 separate squares: more distinct corners than the cap build first makes room for. Each
// position is one cap vertex, numbered in the order the triangles first reach it.
TEST(ExtrusionMeshTest, CapCornersAreNumberedOncePerPositionInOrderOfFirstUse)
{
    std::vector<ExtrusionProfiles::Polygon> squares;
    for (int row = 0; row < 30; ++row)
        for (int column = 0; column < 30; ++column) {
            // Squares of side 1 placed 3 apart leave gaps of 2, so no two share a corner and 900
            // squares give 3600 distinct positions.
            const double x = column * 3.0, y = row * 3.0;
            // The fifth point repeats the first and must not become a vertex of its own.
            squares.push_back({{x, y}, {x + 1, y}, {x + 1, y + 1}, {x, y + 1}, {x, y}});
        }
    ExtrusionMesh mesh;
    ASSERT_TRUE(mesh.buildCaps(squares));
    const std::vector<float>& vertices = mesh.capVertices();
    ASSERT_EQ(vertices.size() / 2, 4u * 900u);
    // If a position had been stored twice, the set would hold fewer entries than there are
    // vertices.
    std::set<std::pair<float, float>> positions;
    for (size_t v = 0; v < vertices.size(); v += 2)
        positions.insert({vertices[v], vertices[v + 1]});
    EXPECT_EQ(positions.size(), 4u * 900u);
    ASSERT_EQ(mesh.capIndexes().size(), 3u * 2u * 900u);
    // The lowest number not used so far. Indexes 0, 1, 2, 0, 2, 3 raise it to 3 and then to 4; an
    // index of 5 at that point would have skipped a vertex and fails. Ending at 3600 shows that
    // every vertex is used by some triangle.
    uint32_t next = 0;
    for (uint32_t index : mesh.capIndexes()) {
        ASSERT_LE(index, next);
        if (index == next)
            ++next;
    }
    EXPECT_EQ(next, 4u * 900u);
}
