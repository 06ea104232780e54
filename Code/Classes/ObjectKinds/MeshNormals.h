#pragma once

#include <cstdint>
#include <vector>

// Smooth vertex normals of a triangle mesh: each vertex takes the normalised sum of the unit normals of the
// triangles that use it. A triangle of zero area has no direction and adds nothing, so it cannot spoil its
// vertices' normals; a vertex used by no such triangle keeps the zero vector.
class MeshNormals
{
public:
    // `positions` holds 3 floats per vertex, `triangles` 3 indexes per triangle, each below the vertex count.
    static std::vector<float> compute(const std::vector<float>& positions,
                                      const std::vector<uint32_t>& triangles);
};
