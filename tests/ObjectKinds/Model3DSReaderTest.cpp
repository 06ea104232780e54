/*
 * Small .3ds files are put together in memory and given to Model3DSReader::read, which returns
 * surfaces or a reason for refusing, and to Model3DSImport::fromBytes, which goes on to normalise
 * what was read. The reader's tests cover names, axis order, repaired lists, damaged chunks and
 * the bound on geometry; the import's tests cover the unit box, normals and mapping coordinates. A
 * chunk is a two-byte id and a four-byte length that counts this six-byte header too, followed by
 * its data and nested chunks.
 */
#include "Model3DSBytes.h"

#include "ObjectKinds/Model3DSImport.h"
#include "ObjectKinds/Model3DSReader.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using namespace Model3DSBytes;

std::optional<Model3DSReader::Result> readBytes(const Bytes& bytes, std::string* error = nullptr)
{
    return Model3DSReader::read(bytes, error);
}

TEST(Model3DSReader, KeepsMeshesInFileOrderTurnedToYUpAndDropsObjectsWithoutGeometry)
{
    const Bytes camera = chunk(0x4000, name("Camera01"), {chunk(0x4700, Bytes(32, 0))});
    const Bytes light = chunk(0x4000, name("Light01"), {chunk(0x4600, Bytes(12, 0))});
    const Bytes bytes = file(
        {camera,
         meshObject("Box", {vertexList({{1, 2, 3}, {4, 5, 6}, {7, 8, 10}}),
                            faceList({{0, 1, 2}}, {chunk(0x4130, name("Mat")), chunk(0x4150, Bytes(4, 0))})}),
         light, meshObject("???", {}), meshObject("???x", {}), twoTriangles("???bis"), twoTriangles("???")});
    std::optional<Model3DSReader::Result> result = readBytes(bytes);
    ASSERT_TRUE(result);
    ASSERT_EQ(result->surfaces.size(), 3u);
    const OV3DSSurface& box = result->surfaces[0];
    EXPECT_EQ(box.name, "Box");
    // A file point (x, y, z) is stored as (x, z, -y): (1, 2, 3) becomes 1, 3, -2.
    EXPECT_EQ(box.vertex, (std::vector<float>{1, 3, -2, 4, 6, -5, 7, 10, -8}));
    EXPECT_EQ(box.polygon, (std::vector<uint32_t>{0, 1, 2}));
    EXPECT_TRUE(box.mapcoord.empty());
    // Cameras, lights and empty objects do not count in the numbering of unnamed surfaces.
    EXPECT_EQ(result->surfaces[1].name, "Surface 1");
    EXPECT_EQ(result->surfaces[2].name, "Surface 2");
}

TEST(Model3DSReader, NamesKeepNineteenPrintableCharactersAndTheRestIsPassedOver)
{
    const std::string longName = "ABCDEFGHIJKLMNOPQRSTUVWXYZ";
    // The accented letter is two bytes in UTF-8, and each of them becomes one question mark.
    const Bytes bytes = file({twoTriangles(longName), twoTriangles(std::string("caf\xC3\xA9"))});
    std::optional<Model3DSReader::Result> result = readBytes(bytes);
    ASSERT_TRUE(result);
    ASSERT_EQ(result->surfaces.size(), 2u);
    // The 26 letters are cut to 19, but the reader must still skip to the end of the name, where
    // the mesh chunks begin.
    EXPECT_EQ(result->surfaces[0].name, longName.substr(0, 19));
    EXPECT_EQ(result->surfaces[1].name, "caf??");
}

TEST(Model3DSReader, RepairsListsThatDoNotFitTheirMesh)
{
    const Bytes bytes = file({
        // Mapping coordinates that do not match the vertices are ignored; a triangle naming vertex 9 of
        // three is dropped.
        meshObject("A", {vertexList({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}), faceList({{0, 1, 2}, {0, 1, 9}}),
                         mappingList({{0, 0}, {1, 1}})}),
        // Mapping coordinates that match are kept.
        meshObject("B", {vertexList({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}), faceList({{0, 1, 2}}),
                         mappingList({{0, 0}, {1, 0}, {0, 1}})}),
        // Every triangle out of range: the mesh is dropped.
        meshObject("C", {vertexList({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}), faceList({{3, 4, 5}})}),
    });
    // A list before any object is passed over by its length.
    Bytes withStrayList = file({vertexList({{5, 5, 5}})});
    std::optional<Model3DSReader::Result> result = readBytes(bytes);
    ASSERT_TRUE(result);
    ASSERT_EQ(result->surfaces.size(), 2u);
    EXPECT_EQ(result->surfaces[0].polygon.size(), 3u);
    EXPECT_TRUE(result->surfaces[0].mapcoord.empty());
    EXPECT_EQ(result->surfaces[1].mapcoord, (std::vector<float>{0, 0, 1, 0, 0, 1}));
    // One comes from mesh A, naming vertex 9, and one from mesh C: triangles of a dropped mesh are
    // counted as well.
    EXPECT_EQ(result->droppedTriangles, 2u);
    std::string error;
    EXPECT_FALSE(readBytes(withStrayList, &error));
    EXPECT_EQ(error, "The file holds no mesh with vertices and faces.");
}

TEST(Model3DSReader, RefusesDamagedFilesWithAReason)
{
    const Bytes good = file({twoTriangles("A")});
    // The outer chunks still state their full length, now 5 bytes more than there is.
    Bytes truncated(good.begin(), good.end() - 5);
    Bytes shortHeader = good;
    // Three bytes after the main chunk are too few for the six of a header.
    shortHeader.resize(good.size() + 3, 0);
    // The last argument replaces the length that would be computed: 4 does not even cover the
    // header's 6.
    const Bytes tooShortChunk = file({chunk(0x4000, name("A"), {}, 4)});
    // The outer chunk has its true length, while the one inside it claims 500 bytes.
    const Bytes pastParent = chunk(0x4D4D, {}, {chunk(0x3D3D, {}, {twoTriangles("A")}, 500)});
    Bytes longVertexList;
    // A count of 40 with no coordinates behind it.
    putU16(longVertexList, 40);
    const Bytes vertexOverrun =
        file({meshObject("A", {chunk(0x4110, longVertexList), faceList({{0, 1, 2}})})});
    const Bytes unendingName = file({chunk(0x4000, Bytes{'A', 'B'})});
    Bytes nan;
    putU16(nan, 3);
    for (int i = 0; i < 9; ++i)
        putFloat(nan, i == 4 ? std::nanf("") : 1.0f);
    const Bytes nanVertex = file({meshObject("A", {chunk(0x4110, nan), faceList({{0, 1, 2}})})});
    Bytes deep = twoTriangles("A");
    // The chunks in this nest have correct lengths, so depth alone is the reason to refuse it.
    for (int i = 0; i < 40; ++i)
        deep = chunk(0x4D4D, {}, {deep});
    const struct
    {
        const char* what;
        const Bytes& bytes;
        const char* reason;
    } cases[] = {
        {"empty", {}, "The file holds no mesh with vertices and faces."},
        {"truncated", truncated, "A chunk runs past the end of the chunk or file that holds it."},
        {"header cut", shortHeader, "The file ends inside a chunk header."},
        {"length below 6", tooShortChunk, "A chunk is shorter than its own header."},
        {"past parent", pastParent, "A chunk runs past the end of the chunk or file that holds it."},
        {"vertex list overrun", vertexOverrun, "A vertex list is longer than its chunk."},
        {"name without end", unendingName, "An object name has no end."},
        {"not a number", nanVertex, "A vertex has a coordinate that is not a finite number."},
        {"nested too deeply", deep, "The chunks are nested too deeply."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::string error;
        EXPECT_FALSE(readBytes(c.bytes, &error));
        EXPECT_EQ(error, c.reason);
    }
}

// Each vertex and triangle of a model is kept in its document as a dictionary, over a hundred times the 20
// bytes it takes in the file: a file of the largest size a model file may have would hold more geometry than
// the memory of the machine. The whole model is bounded, in vertices and in triangles.
TEST(Model3DSReader, RefusesMoreGeometryThanAModelCanHold)
{
    constexpr uint16_t kListMax = 65535;
    Bytes manyVertices;
    putU16(manyVertices, kListMax);
    for (uint32_t v = 0; v < kListMax; ++v)
        for (float c : {float(v), float(v % 7), float(v % 5)})
            putFloat(manyVertices, c);
    Bytes manyFaces;
    putU16(manyFaces, kListMax);
    for (uint32_t f = 0; f < kListMax; ++f)
        for (uint16_t i : {0, 1, 2, 7})
            putU16(manyFaces, i);
    // Each heavy object has both a vertex and a face list, so it is a real mesh, with the other
    // list kept minimal so that one bound at a time is put to the test.
    const Bytes vertexHeavy = meshObject("V", {chunk(0x4110, manyVertices), faceList({{0, 1, 2}})});
    const Bytes triangleHeavy =
        meshObject("T", {vertexList({{0, 0, 0}, {1, 0, 0}, {0, 1, 1}}), chunk(0x4120, manyFaces)});
    // Each file holds one full list more than the bound allows.
    const struct
    {
        const char* what;
        const Bytes& object;
        size_t copies;
    } cases[] = {
        {"vertices", vertexHeavy, Model3DSReader::kMaxModelVertices / kListMax + 1},
        {"triangles", triangleHeavy, Model3DSReader::kMaxModelTriangles / kListMax + 1},
    };
    const auto fileOf = [](const Bytes& object, size_t copies) {
        Bytes objects;
        // The object is encoded once and repeated as it is; a chunk's length does not depend on
        // its position, so the copies stay valid anywhere in the file.
        for (size_t i = 0; i < copies; ++i)
            objects.insert(objects.end(), object.begin(), object.end());
        return chunk(0x4D4D, {}, {chunk(0x3D3D, objects)});
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::string error;
        EXPECT_FALSE(readBytes(fileOf(c.object, c.copies), &error));
        EXPECT_EQ(error, "The file holds more geometry than a model can have.");
    }
}

TEST(Model3DSImport, NormalisesTheModelIntoTheUnitBoxWithItsExtentsAsScaleFactors)
{
    // File extents: x 0..4, y 0..2, z 0..10 -> stored (x, z, -y).
    const Bytes bytes =
        file({meshObject("A", {vertexList({{0, 0, 0}, {4, 0, 0}, {0, 2, 0}}), faceList({{0, 1, 2}})}),
              meshObject("B", {vertexList({{0, 0, 10}, {4, 2, 10}, {4, 0, 5}}), faceList({{0, 1, 2}}),
                               mappingList({{0.5f, 0.5f}, {1, 1}, {0, 0}})})});
    std::string error;
    std::optional<Model3DSImport::Model> model = Model3DSImport::fromBytes(bytes, &error);
    ASSERT_TRUE(model) << error;
    // Half extents along the stored axes: 4 / 2 for x, 10 / 2 for the file's z and 2 / 2 for its
    // y.
    EXPECT_EQ(model->scaleFactors, (std::array<float, 3>{2, 5, 1}));
    // The shift is minus the centre (2, 5, -1). A vertex is moved by it and then divided by the
    // scale, so x = 4 ends at (4 - 2) / 2 = 1.
    EXPECT_EQ(model->shiftFactors, (std::array<float, 3>{-2, -5, 1}));
    for (const OV3DSSurface& surface : model->surfaces) {
        for (float c : surface.vertex) {
            EXPECT_GE(c, -1.0f);
            EXPECT_LE(c, 1.0f);
        }
        ASSERT_EQ(surface.normal.size(), surface.vertex.size());
        for (size_t v = 0; v < surface.vertexCount(); ++v)
            EXPECT_NEAR(
                std::hypot(surface.normal[v * 3], surface.normal[v * 3 + 1], surface.normal[v * 3 + 2]), 1.0f,
                1e-5f);
    }
    // A surface without mapping coordinates spans 0..1 from its own x and y; one with them keeps them.
    const std::vector<float>& planar = model->surfaces[0].mapcoord;
    // Both coordinates are searched together. Surface A has no height in stored y, so it is x that
    // gives the full span.
    EXPECT_EQ(*std::min_element(planar.begin(), planar.end()), 0.0f);
    EXPECT_EQ(*std::max_element(planar.begin(), planar.end()), 1.0f);
    EXPECT_EQ(model->surfaces[1].mapcoord, (std::vector<float>{0.5f, 0.5f, 1, 1, 0, 0}));
}

TEST(Model3DSImport, FlatModelsAndDegenerateTrianglesStayFinite)
{
    // A flat square (no extent along the file's z) with a zero-area triangle on a corner.
    const Bytes flat = file({meshObject("Flat", {vertexList({{0, 0, 0}, {2, 0, 0}, {2, 2, 0}, {0, 2, 0}}),
                                                 faceList({{0, 1, 2}, {0, 2, 3}, {0, 0, 1}})})});
    std::optional<Model3DSImport::Model> model = Model3DSImport::fromBytes(flat, nullptr);
    ASSERT_TRUE(model);
    // The half extents are 1, 0 and 1. The 0 is replaced by 0.01, as normalising divides by it.
    EXPECT_FLOAT_EQ(model->scaleFactors[1], 0.01f);
    // The triangle (0, 0, 1) has a zero cross product, which cannot be scaled to length 1 and
    // would give NaN.
    for (float n : model->surfaces[0].normal)
        EXPECT_TRUE(std::isfinite(n));
    // The square lies in stored x and z, so its normal runs along y; the sign depends on the
    // winding and is left open.
    EXPECT_NEAR(std::abs(model->surfaces[0].normal[1]), 1.0f, 1e-6f);
    // No axis has any extent, so unlike the flat square there is nothing to scale by.
    const Bytes point =
        file({meshObject("P", {vertexList({{1, 1, 1}, {1, 1, 1}, {1, 1, 1}}), faceList({{0, 1, 2}})})});
    std::string error;
    EXPECT_FALSE(Model3DSImport::fromBytes(point, &error));
    EXPECT_EQ(error, "All the vertices of the file lie on one point.");
}

} // namespace
