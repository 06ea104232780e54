/*
 * Builds a cylinder of radius 1 face by face: two caps as triangle strips and a side as either a
 * quad strip or separate quads. Caps and side take their angles from rimAngle with the same slice
 * count, so their rims meet without gaps. Each face is written through a MeshWriter into a fresh
 * mesh.
 */
#include "ObjectKinds/CylinderMeshBuilder.h"

#include "ObjectKinds/MeshWriter.h"

#include <cmath>

FaceMesh CylinderMeshBuilder::buildFace(int face, const PrimitiveInputs& inputs) const
{
    switch (face) {
    case Front:
        return buildCap(inputs, true);
    case Back:
        return buildCap(inputs, false);
    case External:
        return buildSide(inputs);
    default:
        return {};
    }
}

// With 4 slices the angles are 90, 180, 270 and 360 degrees; i equal to slices gives 450, the
// first point again, which closes the circle.
float CylinderMeshBuilder::rimAngle(int i, int slices)
{
    return static_cast<float>(i) * (2.0f * kPi / static_cast<float>(slices)) + kHalfPi;
}

FaceMesh CylinderMeshBuilder::buildCap(const PrimitiveInputs& inputs, bool front)
{
    const int slices = slicesToBuild(inputs.slices);
    FaceMesh mesh;
    MeshWriter w(mesh);
    if (front) {
        w.translate(0.0f, 0.0f, 1.0f);
    } else {
        w.translate(0.0f, 0.0f, -1.0f);
        // The turn follows the move so that it spins the cap about its own centre at z = -1; in
        // the reverse order the move would be turned too and end at z = +1.
        w.rotate(180.0f, 0.0f, 1.0f, 0.0f);
    }
    w.normal(0.0f, 0.0f, inputs.frontNormal());
    w.begin(MeshPrimitive::TriangleStrip);
    // The centre is repeated before each rim point, so every second triangle of the strip has no
    // area: 4 slices give 10 vertices and 8 triangles, 4 of them visible.
    for (int i = 0; i <= slices; ++i) {
        const float a = rimAngle(i, slices);
        const float c = std::cos(a), s = std::sin(a);
        w.texCoord(0.5f, 0.5f);
        w.vertex(0.0f, 0.0f, 0.0f);
        w.texCoord(c * 0.5f + 0.5f, s * 0.5f + 0.5f);
        w.vertex(c, s, 0.0f);
    }
    w.end();
    return mesh;
}

FaceMesh CylinderMeshBuilder::buildSide(const PrimitiveInputs& inputs)
{
    const int slices = slicesToBuild(inputs.slices);
    const unsigned projection = inputs.projection(External);
    const float f = inputs.frontNormal();
    const float step = 2.0f * kPi / static_cast<float>(slices);
    FaceMesh mesh;
    MeshWriter w(mesh);
    // Writes the two ends of one vertical edge; the flag decides which end comes first.
    auto edgePair = [&](float a, bool topFirst) {
        const float c = std::cos(a), s = std::sin(a);
        const float u = sideTextureU(a, projection);
        const float z[2] = {topFirst ? 1.0f : -1.0f, topFirst ? -1.0f : 1.0f};
        for (float zz : z) {
            w.texCoord(u, zz > 0.0f ? 1.0f : 0.0f);
            w.vertex(c, s, zz);
        }
    };
    if (inputs.smoothSurface) {
        w.begin(MeshPrimitive::QuadStrip);
        for (int i = 0; i <= slices; ++i) {
            const float a = rimAngle(i, slices);
            w.normal(f * std::cos(a), f * std::sin(a), 0.0f);
            edgePair(a, true);
        }
        w.end();
        return mesh;
    }
    // Flat shading needs one normal for a whole quad, taken at the middle of its segment, so
    // neighbouring quads cannot share vertices.
    w.begin(MeshPrimitive::Quads);
    for (int i = 0; i < slices; ++i) {
        const float a = rimAngle(i, slices);
        const float middle = a + step / 2.0f;
        w.normal(f * std::cos(middle), f * std::sin(middle), 0.0f);
        edgePair(a, true);
        // The second edge runs bottom to top, so the four corners go round the quad; top first
        // again would cross its sides.
        edgePair(rimAngle(i + 1, slices), false);
    }
    w.end();
    return mesh;
}
