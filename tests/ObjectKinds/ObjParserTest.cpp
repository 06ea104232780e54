/*
 * Feeds short OBJ texts to ObjParser::parse and checks the triangles, the count of skipped
 * statements, the refusal reasons, the normalised positions and the normals. Most tests are tables
 * of small texts. Together they fix the line between damage that is tolerated, where a bad
 * statement is counted and the rest still loads, and a file that is refused with a message.
 */
#include "ObjectKinds/ObjParser.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

// The parser gets a view of the characters of text, including embedded zero bytes, because the
// size is passed along. Callers that don't need the reason leave error null.
std::optional<ObjParser::Result> parseText(const std::string& text, std::string* error = nullptr)
{
    return ObjParser::parse({reinterpret_cast<const uint8_t*>(text.data()), text.size()}, error);
}

// A refused text gives an empty list, which fails against the non-empty lists expected by the
// caller.
std::vector<uint32_t> trianglesOf(const std::string& text)
{
    std::optional<ObjParser::Result> result = parseText(text);
    return result ? result->mesh.indexes : std::vector<uint32_t>{};
}

// Ends in a line break so that statements can be appended directly. Files number these vertices 1
// to 5, the mesh indexes 0 to 4.
const std::string kFiveVertices = "v 0 0 0\nv 1 0 0\nv 1 1 0\nv 0 1 1\nv -1 1 0\n";

// From the fourth item on, each item adds a triangle of itself, the first item and the item before
// it. The pentagon thus gives (0, 1, 2), (3, 0, 2), (4, 0, 3), all with the same winding. The
// order of the indexes is compared too.
TEST(ObjParser, FacesBecomeFansAroundTheirFirstItem)
{
    // Relative items resolve against the vertex count: with five vertices, -3 is index 5 - 3 = 2.
    // A statement has to start in the first column, so the indented face adds nothing.
    const struct
    {
        const char* what;
        std::string text;
        std::vector<uint32_t> triangles;
    } cases[] = {
        {"pentagon", kFiveVertices + "f 1 2 3 4 5\n", {0, 1, 2, 3, 0, 2, 4, 0, 3}},
        {"texture and normal references",
         kFiveVertices + "f 1/1/1 2/2/2 3/3/3\nf 1//2 2//2 4//1\n",
         {0, 1, 2, 0, 1, 3}},
        {"relative items count back from the last vertex", kFiveVertices + "f -3 -2 -1\n", {2, 3, 4}},
        {"tabs, CR LF and continuation",
         "v\t0 0 0\r\nv 1 0 0\r\nv 1 1 0\r\nv 0 1 1\r\nf 1 2 \\\r\n 3 4\r\n",
         {0, 1, 2, 3, 0, 2}},
        {"CR alone ends lines", "v 0 0 0\rv 1 0 0\rv 1 1 1\rf 1 2 3", {0, 1, 2}},
        {"indented statements and comments are ignored",
         kFiveVertices + "  f 1 2 3\n# f 1 2 4\nf 3 4 5\no name\ns 1\nusemtl x\n",
         {2, 3, 4}},
        {"faces may come before their vertices", "f 1 2 3\nv 0 0 0\nv 1 0 0\nv 0 1 1\n", {0, 1, 2}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(trianglesOf(c.text), c.triangles);
    }
}

// A vertex that doesn't read is counted as skipped but still occupies its number; otherwise the
// later faces would point at the wrong vertices. That is why "f 2 3 4" works after a broken first
// vertex. 1e39 counts as not finite because it exceeds the range of a float.
TEST(ObjParser, UnusableStatementsAreSkippedAndCounted)
{
    const std::string longToken(20000, '7');
    const struct
    {
        const char* what;
        std::string text;
        size_t triangles;
        size_t skipped;
    } cases[] = {
        {"item 0", kFiveVertices + "f 0 1 2\nf 1 2 3\n", 1, 1},
        {"item beyond the vertices", kFiveVertices + "f 1 2 6\nf 1 2 3\n", 1, 1},
        {"relative item before the first vertex", kFiveVertices + "f -6 1 2\nf 1 2 3\n", 1, 1},
        {"item too long to be a number", kFiveVertices + "f 1 2 " + longToken + "\nf 1 2 3\n", 1, 1},
        {"face of two items", kFiveVertices + "f 1 2\nf 1 2 3\n", 1, 1},
        {"group without a name", kFiveVertices + "g  \ng \ng name\nf 1 2 3\n", 1, 2},
        {"vertex of two numbers keeps its number", "v 0 0\nv 1 0 0\nv 0 1 1\nv 1 1 1\nf 2 3 4\n", 1, 1},
        {"number too large", "v " + longToken + " 0 0\nv 1 0 0\nv 0 1 1\nf 1 2 3\n", 1, 1},
        {"numbers that are not finite", "v nan 0 0\nv 1 inf 0\nv 0 1 1e39\nv 0 0 1\nf 1 2 3\n", 1, 3},
        {"normal that does not read", kFiveVertices + "vn x 0 1\nf 1 2 3\n", 1, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::optional<ObjParser::Result> result = parseText(c.text);
        ASSERT_TRUE(result);
        EXPECT_EQ(result->triangles, c.triangles);
        EXPECT_EQ(result->skippedStatements, c.skipped);
    }
}

TEST(ObjParser, RefusesFilesWithoutAModelWithAReason)
{
    // The messages are compared word for word. Two vertices with a face report the vertex count,
    // not the face. The noise text passes its length of 4, since it begins with a zero byte that
    // would otherwise end it.
    const struct
    {
        const char* what;
        std::string text;
        const char* reason;
    } cases[] = {
        {"empty", "", "The file has fewer than three vertices."},
        {"two vertices", "v 0 0 0\nv 1 1 1\nf 1 2 1\n", "The file has fewer than three vertices."},
        {"no face", kFiveVertices, "The file has no face that can be drawn."},
        {"only broken faces", kFiveVertices + "f 1 2 9\n", "The file has no face that can be drawn."},
        {"one point", "v 1 1 1\nv 1 1 1\nv 1 1 1\nf 1 2 3\n",
         "All the vertices of the file lie on one point."},
        {"binary noise", std::string("\x00\xff\x10v", 4), "The file has fewer than three vertices."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::string error;
        EXPECT_FALSE(parseText(c.text, &error));
        EXPECT_EQ(error, c.reason);
    }
}

// Each axis is centred and divided by its own half extent, and halfExtents keeps the proportions.
// For z from -4 to 0 the centre is -2 and the half extent 2, so -4 becomes (-4 + 2) / 2 = -1.
// Texture coordinates follow x and y, with -1 to 1 mapped to 0 to 1.
TEST(ObjParser, CentresAndScalesIntoTheUnitBoxWithPlanarTextureCoordinates)
{
    // 1 wide, 1 high, 4 deep, off the origin.
    std::optional<ObjParser::Result> result = parseText("v 2 3 -4\nv 3 3 -4\nv 3 4 0\nv 2 4 0\nf 1 2 3 4\n");
    ASSERT_TRUE(result);
    EXPECT_EQ(result->halfExtents, (std::array<float, 3>{0.5f, 0.5f, 2.0f}));
    EXPECT_EQ(result->mesh.positions, (std::vector<float>{-1, -1, -1, 1, -1, -1, 1, 1, 1, -1, 1, 1}));
    EXPECT_EQ(result->mesh.texCoords, (std::vector<float>{0, 0, 1, 0, 1, 1, 0, 1}));
}

// Four normals for four vertices are taken in file order without being rescaled, so (0, 0, 2)
// keeps its length.
TEST(ObjParser, NormalsAreTheFilesWhenOnePerVertexElseComputedWithoutNaN)
{
    const std::string square = "v 0 0 0\nv 1 0 0\nv 1 1 0\nv 0 1 0\n";
    std::optional<ObjParser::Result> given =
        parseText(square + "vn 0 0 2\nvn 0 0 2\nvn 0 0 2\nvn 0 1 0\nf 1 2 3 4\n");
    ASSERT_TRUE(given);
    EXPECT_TRUE(given->givenNormals);
    EXPECT_EQ(given->mesh.normal(0), (std::array<float, 3>{0, 0, 2}));
    EXPECT_EQ(given->mesh.normal(3), (std::array<float, 3>{0, 1, 0}));
    // One normal short: computed; the zero-area triangle (1, 1, 2) adds nothing.
    std::optional<ObjParser::Result> computed =
        parseText(square + "vn 0 0 1\nvn 0 0 1\nvn 0 0 1\nf 1 2 3 4\nf 1 1 2\n");
    ASSERT_TRUE(computed);
    EXPECT_FALSE(computed->givenNormals);
    // NaN is unequal to everything, so these comparisons fail on it as well.
    for (size_t v = 0; v < 4; ++v) {
        const std::array<float, 3> n = computed->mesh.normal(v);
        EXPECT_FLOAT_EQ(n[2], 1.0f) << v;
        EXPECT_FLOAT_EQ(n[0], 0.0f) << v;
    }
}

} // namespace
