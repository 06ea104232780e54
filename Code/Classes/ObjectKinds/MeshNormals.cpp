#include "ObjectKinds/MeshNormals.h"

#include "Objects/VectorMath.h"

std::vector<float> MeshNormals::compute(const std::vector<float>& positions,
                                        const std::vector<uint32_t>& triangles)
{
    std::vector<float> normals(positions.size(), 0.0f);
    for (size_t t = 0; t + 2 < triangles.size(); t += 3) {
        float normal[3];
        TriangleNormal(normal, &positions[size_t(triangles[t]) * 3], &positions[size_t(triangles[t + 1]) * 3],
                       &positions[size_t(triangles[t + 2]) * 3]);
        for (size_t corner = 0; corner < 3; ++corner)
            Vec3Add(&normals[size_t(triangles[t + corner]) * 3], normal);
    }
    for (size_t v = 0; v + 2 < normals.size(); v += 3)
        Vec3Normalize(&normals[v]);
    return normals;
}
