/*
 * Checks the two ways path nodes come into being: read from stored arrays, and made from drawn
 * outlines. The archive tests read node dictionaries, write them back and read them once more, and
 * feed in unusable numbers and too many paths. The import tests build small outlines and check the
 * nodes made from them: their count, their centred positions and where their handles lie.
 */
#include "PathsAndText/PathArchive.h"
#include "PathsAndText/PathOutlineImport.h"

#include <gtest/gtest.h>

#include <limits>

namespace {
// The point and both handles share one position on the x axis, so x alone identifies a node. The
// twist key is left out unless a value is given, which lets a test cover stored nodes without one.
Dict nodeDict(float x, float le, std::optional<float> an = std::nullopt)
{
    const Dict point{{"x", x}, {"y", 0.0f}, {"z", 0.0f}};
    Dict dict{{"po", point}, {"c1", point}, {"c2", point}, {"le", le}};
    if (an)
        dict.set("an", *an);
    return dict;
}

SVGPathDict outline(const BezierPath& path)
{
    return SVGPathDict{path, std::nullopt, std::nullopt};
}
} // namespace

TEST(PathArchiveTest, ReadsStoredLengthsTwistsAndEmptyPaths)
{
    const ValueArray stored{ValueArray{nodeDict(0, 5, 3.5f), nodeDict(1, 7), nodeDict(2, 9)}, ValueArray{},
                            Value("not a path")};
    const std::vector<PathEntry> paths = PathArchive::readPaths(stored);
    ASSERT_EQ(paths.size(), 3u);
    // The first node's stored length of 5 is reset to 0, as no segment leads to it, so the total
    // is 7 + 9 = 16.
    EXPECT_EQ(paths[0].pathLength, 16.0);
    EXPECT_EQ(paths[0].nodes[0].length, 0.0);
    EXPECT_EQ(paths[0].nodes[0].twist, 3.5f);
    EXPECT_EQ(paths[0].nodes[1].twist, 0.0f);
    // An empty array and an entry that is no array each keep their place as a path without nodes,
    // so the paths after them would not shift to other indexes.
    EXPECT_TRUE(paths[1].nodes.empty());
    EXPECT_TRUE(paths[2].nodes.empty());

    const ValueArray written = PathArchive::writePaths(paths);
    ASSERT_EQ(written.size(), 3u);
    EXPECT_TRUE(written[1].array().empty());
    // This node was read without a twist, yet the key is written: the default of 0 becomes an
    // explicit value.
    EXPECT_TRUE(written[0].array()[1].dict().contains("an"));
    EXPECT_EQ(PathArchive::readPaths(written)[0].nodes[2].point[0], 2.0f);
}

TEST(PathArchiveTest, HostileValuesAreBounded)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const std::vector<PathEntry> paths =
        PathArchive::readPaths(ValueArray{Value(ValueArray{nodeDict(nan, nan, nan)})});
    ASSERT_EQ(paths.size(), 1u);
    ASSERT_EQ(paths[0].nodes.size(), 1u);
    // A coordinate or twist that is not a number becomes 0, and the node itself is kept, so the
    // count of nodes is unchanged.
    EXPECT_EQ(paths[0].nodes[0].point[0], 0.0f);
    EXPECT_EQ(paths[0].nodes[0].twist, 0.0f);
    ValueArray many(PathArchive::kMaxPaths + 10, Value(ValueArray{}));
    // Paths past the limit are dropped and the read still succeeds with those before it.
    EXPECT_EQ(PathArchive::readPaths(many).size(), size_t(PathArchive::kMaxPaths));
}

TEST(PathOutlineImportTest, RectangleAndCurveOutlines)
{
    BezierPath rectangle;
    rectangle.appendMoveTo({0, 0});
    rectangle.appendLineTo({20, 0});
    rectangle.appendLineTo({20, 10});
    rectangle.appendLineTo({0, 10});
    rectangle.closePath();
    const std::vector<PathEntry> paths = PathOutlineImport::pathsFromOutlines({outline(rectangle)});
    ASSERT_EQ(paths.size(), 1u);
    const std::vector<PathNode>& nodes = paths[0].nodes;
    ASSERT_EQ(nodes.size(), 5u);
    // The outline is moved so that its centre lies on the origin: the rectangle is 20 by 10, so
    // (0,0) becomes (-10,-5). The close adds a fifth node on top of the first.
    EXPECT_EQ(nodes[0].point, (PathVector{-10, -5, 0}));
    EXPECT_EQ(nodes[4].point, nodes[0].point);
    for (size_t i = 0; i + 1 < nodes.size(); ++i) {
        // A straight segment keeps its handles on its ends: the first on its own node, the second
        // on the next one.
        EXPECT_EQ(nodes[i].control1, nodes[i].point);
        EXPECT_EQ(nodes[i].control2, nodes[i + 1].point);
    }

    BezierPath curve;
    curve.appendMoveTo({0, 0});
    curve.appendCurveTo({0, 10}, {10, 10}, {10, 0});
    const std::vector<PathEntry> curved = PathOutlineImport::pathsFromOutlines({outline(curve)});
    ASSERT_EQ(curved[0].nodes.size(), 2u);
    // The centre is taken from the end points (0,0) and (10,0), which gives (5,0). The control
    // points at y 10 do not count, or y would have moved too.
    EXPECT_EQ(curved[0].nodes[0].control1, (PathVector{-5, 10, 0}));
    EXPECT_EQ(curved[0].nodes[0].control2, (PathVector{5, 10, 0}));
    // The last node has no segment after it, so its handle mirrors the incoming one: (5,10)
    // reflected through the node at (5,0) is (5,-10).
    EXPECT_EQ(curved[0].nodes[1].control1, (PathVector{5, -10, 0}));
}

TEST(PathOutlineImportTest, OnlyTheLastOutlineOfASourceIsDroppedWhenAlone)
{
    BezierPath path;
    path.appendMoveTo({0, 0});
    path.appendMoveTo({5, 5});
    path.appendLineTo({9, 9});
    BezierPath lone;
    lone.appendMoveTo({1, 1});
    BezierPath closedOnStart;
    closedOnStart.appendMoveTo({0, 0});
    closedOnStart.appendLineTo({10, 0});
    closedOnStart.appendLineTo({0.005, 0});
    closedOnStart.closePath();
    const std::vector<PathEntry> paths =
        PathOutlineImport::pathsFromOutlines({outline(path), outline(lone), outline(closedOnStart)});
    ASSERT_EQ(paths.size(), 3u);
    // The first move stands alone but another move follows it in the same source, so it is kept as
    // a path of one node. The source holding just one move adds nothing.
    EXPECT_EQ(paths[0].nodes.size(), 1u);
    EXPECT_EQ(paths[1].nodes.size(), 2u);
    // The last point is 0.005 from the start, near enough to count as closed, so the close adds no
    // fourth node.
    EXPECT_EQ(paths[2].nodes.size(), 3u);
    EXPECT_TRUE(PathOutlineImport::pathsFromOutlines({outline(lone)}).empty());
}
