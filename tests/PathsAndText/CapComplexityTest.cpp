#include "PathsAndText/CapComplexity.h"
#include "PathsAndText/ExtrudeOutlines.h"
#include "PathsAndText/ExtrusionBuild.h"
#include "PathsAndText/ExtrusionMesh.h"
#include "PathsAndText/OVImportFromSVG.h"
#include "PathsAndText/ZTGLPathExtrude.h"
#include "TestDataPaths.h"

#include <QFile>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>

namespace {

using Polygon = ExtrusionProfiles::Polygon;

// n points on a circle joined in steps of `step` points: a plain polygon for step 1, a star crossing
// itself about n * (step - 1) times for a larger step prime to n.
Polygon star(int n, int step, double radius = 1.0)
{
    Polygon polygon;
    for (int i = 0; i < n; ++i) {
        const double a = 2.0 * std::numbers::pi * double((qint64(i) * step) % n) / n;
        polygon.emplace_back(radius * std::cos(a), radius * std::sin(a));
    }
    return polygon;
}

TEST(CapComplexityTest, SegmentsAndCrossingsPastTheLimitsAreTooComplex)
{
    const int most = int(CapComplexity::kMaxSegments);
    Polygon withNaN = star(64, 1);
    withNaN[3].setX(std::numeric_limits<double>::quiet_NaN());
    Polygon closed = star(most, 1);
    closed.push_back(closed.front());
    std::vector<Polygon> rings;
    for (int i = 1; i <= 64; ++i)
        rings.push_back(star(512, 1, i));
    const struct
    {
        const char* name;
        std::vector<Polygon> polygons;
        bool fits;
    } cases[] = {
        {"nothing", {}, true},
        {"a plain polygon of the most segments", {star(most, 1)}, true},
        {"the same closed by repeating its first point", {closed}, true},
        {"one segment more", {star(most + 1, 1)}, false},
        {"the most segments split over two polygons, and one more",
         {star(most / 2, 1), star(most / 2 + 1, 1)},
         false},
        {"nested rings that do not cross", rings, true},
        {"a star crossing itself about 2048 times", {star(1024, 3)}, true},
        {"a star crossing itself about 65536 times", {star(4096, 17)}, false},
        {"two squares crossing each other",
         {{{0, 0}, {2, 0}, {2, 2}, {0, 2}}, {{1, 1}, {3, 1}, {3, 3}, {1, 3}}},
         true},
        // The tessellator refuses points that are not finite by itself.
        {"a point that is not a number", {withNaN}, true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CapComplexity::fitsTessellator(c.polygons), c.fits) << c.name;
}

TEST(CapComplexityTest, CapsTooComplexToFillAreNotHandedToTheTessellator)
{
    ExtrusionMesh mesh;
    ASSERT_TRUE(mesh.buildCaps({star(64, 1)}));
    EXPECT_FALSE(mesh.capIndexes().empty());
    EXPECT_FALSE(mesh.buildCaps({star(4096, 17)}));
    EXPECT_TRUE(mesh.capIndexes().empty());
    EXPECT_TRUE(mesh.capVertices().empty());
    EXPECT_TRUE(mesh.error().contains("crossings"));
}

TEST(CapComplexityTest, TheCurvesOfHugeCoordinatesFoundByFuzzingCannotBeFilled)
{
    // One closed outline of curves whose control points are huge: within the flattening budget of a
    // drawing, it flattens to about a million segments crossing each other.
    QFile file(
        QStringLiteral(ORVANTI_SOURCE_DIR "/fuzz/crashers/SVGOutlineFuzzer/curves-of-huge-coordinates.svg"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    OVImportFromSVG reader;
    reader.setReverseCoords(true);
    const auto read = reader.parseSVGData(file.readAll());
    ASSERT_TRUE(read);
    const std::vector<SVGPathDict> outlines = ExtrudeOutlines::eliminateDuplicatedPaths(*read);
    ASSERT_FALSE(outlines.empty());
    const std::vector<ExtrusionBuild> builds =
        ExtrusionBuild::ofEachStored(outlines, ZTGLPathExtrude::kDefaultSlices, false);
    EXPECT_TRUE(std::any_of(builds.begin(), builds.end(),
                            [](const ExtrusionBuild& build) { return build.mesh().capsTooComplex(); }));
}

} // namespace
