/*
 * Adds unit triangle normals into a zeroed array laid out like the positions, then normalises each
 * sum in place. A triangle is tried in single precision first, and only a result that is not
 * finite is worked out again in double.
 */
#include "ObjectKinds/MeshNormals.h"

#include "Objects/VectorMath.h"

#include <cmath>

namespace {

// The unit normal of a triangle whose edges overflow single precision (stored or pasted vertices need not be
// normalised): worked out in double, where the cross product of any two float edges stays finite.
void wideTriangleNormal(float* out, const float* p0, const float* p1, const float* p2)
{
    double edge1[3], edge2[3];
    for (int i = 0; i < 3; ++i) {
        // The corner is widened before the subtraction, because two floats near opposite ends of
        // the range differ by more than a float can hold.
        edge1[i] = double(p1[i]) - p0[i];
        edge2[i] = double(p2[i]) - p0[i];
    }
    const double cross[3] = {edge1[1] * edge2[2] - edge1[2] * edge2[1],
                             edge1[2] * edge2[0] - edge1[0] * edge2[2],
                             edge1[0] * edge2[1] - edge1[1] * edge2[0]};
    const double length = std::sqrt(cross[0] * cross[0] + cross[1] * cross[1] + cross[2] * cross[2]);
    // Corners that coincide or lie on one line give a length of 0, and the normal is then zero in
    // place of a division by zero.
    for (int i = 0; i < 3; ++i)
        out[i] = length > 0.0 && std::isfinite(length) ? static_cast<float>(cross[i] / length) : 0.0f;
}

bool isFinite(const float* v)
{
    return std::isfinite(v[0]) && std::isfinite(v[1]) && std::isfinite(v[2]);
}

} // namespace

std::vector<float> MeshNormals::compute(const std::vector<float>& positions,
                                        const std::vector<uint32_t>& triangles)
{
    std::vector<float> normals(positions.size(), 0.0f);
    for (size_t t = 0; t + 2 < triangles.size(); t += 3) {
        const float* p0 = &positions[size_t(triangles[t]) * 3];
        const float* p1 = &positions[size_t(triangles[t + 1]) * 3];
        const float* p2 = &positions[size_t(triangles[t + 2]) * 3];
        float normal[3];
        TriangleNormal(normal, p0, p1, p2);
        // A NaN added below would spoil the sums of three vertices and of the triangles around
        // them, so it is replaced before it is added.
        if (!isFinite(normal))
            wideTriangleNormal(normal, p0, p1, p2);
        for (size_t corner = 0; corner < 3; ++corner)
            Vec3Add(&normals[size_t(triangles[t + corner]) * 3], normal);
    }
    for (size_t v = 0; v + 2 < normals.size(); v += 3)
        Vec3Normalize(&normals[v]);
    return normals;
}
