/*
 * Builds a disc of radius 1 as a triangle strip alternating between centre and rim. It borrows the
 * cylinder's rim angles, so both have the same outline at equal slices.
 */
#include "ObjectKinds/DiskMeshBuilder.h"

#include "ObjectKinds/CylinderMeshBuilder.h"
#include "ObjectKinds/MeshWriter.h"

#include <cmath>

FaceMesh DiskMeshBuilder::buildFace(int face, const PrimitiveInputs& inputs) const
{
    if (face != Front && face != Back)
        return {};
    const int slices = slicesToBuild(inputs.slices);
    FaceMesh mesh;
    MeshWriter w(mesh);
    // The turn is set before the normal and the vertices so that it applies to both.
    if (face == Back)
        w.rotate(180.0f, 0.0f, 1.0f, 0.0f);
    w.normal(0.0f, 0.0f, 1.0f);
    w.begin(MeshPrimitive::TriangleStrip);
    for (int i = 0; i <= slices; ++i) {
        const float a = CylinderMeshBuilder::rimAngle(i, slices);
        const float c = std::cos(a), s = std::sin(a);
        w.texCoord(0.5f, 0.5f);
        w.vertex(0.0f, 0.0f, 0.0f);
        w.texCoord(c * 0.5f + 0.5f, s * 0.5f + 0.5f);
        w.vertex(c, s, 0.0f);
    }
    w.end();
    return mesh;
}
