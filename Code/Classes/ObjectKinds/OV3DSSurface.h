#pragma once

#include <cstdint>
#include <string>
#include <vector>

// The geometry of one surface of a mesh model: positions and unit normals (3 floats per vertex), texture
// coordinates (2 floats per vertex, or none) and triangles (3 vertex indexes each). Whoever fills a record
// from outside data keeps every triangle index below the vertex count.
struct OV3DSSurface
{
    // The longest name a surface keeps (the 3DS format's 20 bytes with their terminator).
    static constexpr size_t kMaxNameLength = 19;

    std::string name;
    std::vector<float> vertex;
    std::vector<uint32_t> polygon;
    std::vector<float> mapcoord;
    std::vector<float> normal;

    size_t vertexCount() const { return vertex.size() / 3; }
    size_t triangleCount() const { return polygon.size() / 3; }
    bool hasMapCoords() const { return !mapcoord.empty() && mapcoord.size() / 2 == vertexCount(); }
    bool hasNormals() const { return !normal.empty() && normal.size() / 3 == vertexCount(); }
    // Drops every triangle with an index at or beyond the vertex count; answers how many went.
    size_t dropTrianglesOutsideVertices();
};
