#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

// How a run of vertices is assembled, as the fixed-function primitives of the same names.
enum class MeshPrimitive
{
    Triangles,
    TriangleStrip,
    Quads,
    QuadStrip
};

// Which of the object's two windings is front-facing for a run: the object's front winding, or its
// back winding (the faces that look inward or away, such as the inner shell of a sphere).
enum class MeshWinding
{
    Front,
    Back
};

struct MeshRun
{
    MeshPrimitive primitive;
    MeshWinding winding;
    uint32_t first; // index of the first entry of `indexes`
    uint32_t count;
};

// The geometry of one face of a primitive, ready for vertex buffers or immediate drawing: positions
// and normals (3 floats per vertex), texture coordinates (2 floats, the same for every texture unit)
// and indexes, drawn as consecutive runs.
class FaceMesh
{
public:
    std::vector<float> positions;
    std::vector<float> normals;
    std::vector<float> texCoords;
    std::vector<uint32_t> indexes;
    std::vector<MeshRun> runs;

    size_t vertexCount() const { return positions.size() / 3; }
    bool isEmpty() const { return indexes.empty(); }
    std::array<float, 3> position(size_t vertex) const;
    std::array<float, 3> normal(size_t vertex) const;
    std::array<float, 2> texCoord(size_t vertex) const;
    void clear();
    // Room for `vertices` more vertices and indexes, so that a builder that knows its size grows no array.
    void reserve(size_t vertices);
};
