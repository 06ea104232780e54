/*
 * Builds a hollow cylinder of outer radius 1 from two flat end rings and two walls, one face per
 * call. Rings and inner wall share one inner radius, and each face uses the same slice count, so
 * that neighbouring edges meet. Heights are written as 0 to 2, and the writer's shift brings them
 * to -1 to +1.
 */
#include "ObjectKinds/TubeMeshBuilder.h"

#include "ObjectKinds/CylinderMeshBuilder.h"
#include "ObjectKinds/MeshWriter.h"

#include <cmath>

namespace {
// The tube is modelled from z = 0 to z = 2 and drawn one unit back, centred like the other solids.
constexpr float kModelShift = -1.0f;
} // namespace

FaceMesh TubeMeshBuilder::buildFace(int face, const PrimitiveInputs& inputs) const
{
    switch (face) {
    case Front:
        return buildRing(inputs, true);
    case Back:
        return buildRing(inputs, false);
    case External:
        return buildSide(inputs, true);
    case Internal:
        return buildSide(inputs, false);
    default:
        return {};
    }
}

// The result is a share of the outer radius, which is 1 here, so it serves directly as the inner
// radius.
float TubeMeshBuilder::relativeInnerRadius(const PrimitiveInputs& inputs)
{
    return innerShareOf(inputs.parameters[0], inputs.halfWidth);
}

FaceMesh TubeMeshBuilder::buildRing(const PrimitiveInputs& inputs, bool front)
{
    const int slices = slicesToBuild(inputs.slices);
    const float r = relativeInnerRadius(inputs);
    FaceMesh mesh;
    MeshWriter w(mesh);
    w.translate(0.0f, 0.0f, kModelShift);
    // The front ring ends up at -1 + 2 = +1. The back ring stays at -1 and is turned to face -z.
    if (front)
        w.translate(0.0f, 0.0f, 2.0f);
    else
        w.rotate(180.0f, 0.0f, 1.0f, 0.0f);
    w.normal(0.0f, 0.0f, 1.0f);
    w.begin(MeshPrimitive::TriangleStrip);
    // The strip needs one pair more than there are slices to close: 4 slices take 5 pairs, which
    // make 8 triangles.
    for (int i = 0; i <= slices; ++i) {
        const float a = CylinderMeshBuilder::rimAngle(i, slices);
        const float c = std::cos(a), s = std::sin(a);
        // Scaling by r as well lays the texture flat across the end, with the hole cut from its
        // middle. For r = 0.5 at angle 0 the inner edge has u = 0.75 and the outer edge 1.
        w.texCoord(r * c * 0.5f + 0.5f, r * s * 0.5f + 0.5f);
        w.vertex(r * c, r * s, 0.0f);
        w.texCoord(c * 0.5f + 0.5f, s * 0.5f + 0.5f);
        w.vertex(c, s, 0.0f);
    }
    w.end();
    return mesh;
}

FaceMesh TubeMeshBuilder::buildSide(const PrimitiveInputs& inputs, bool outer)
{
    const int slices = slicesToBuild(inputs.slices);
    const float radius = outer ? 1.0f : relativeInnerRadius(inputs);
    // Turns the inner wall's normals towards the axis.
    const float facing = outer ? 1.0f : -1.0f;
    const unsigned projection = inputs.projection(outer ? External : Internal);
    FaceMesh mesh;
    MeshWriter w(mesh);
    w.translate(0.0f, 0.0f, kModelShift);
    w.begin(MeshPrimitive::QuadStrip);
    // The position angle and the normal angle arrive separately, so smooth and flat shading share
    // this one lambda.
    sweepPairs(slices, inputs.smoothSurface, kHalfPi, 2.0f * kPi / static_cast<float>(slices),
               [&](float a, float normalAngle) {
                   const float c = std::cos(a), s = std::sin(a);
                   const float u = sideTextureU(a, projection);
                   w.normal(facing * std::cos(normalAngle), facing * std::sin(normalAngle), 0.0f);
                   // Outer pairs run top to bottom, inner pairs bottom to top, so both face outward
                   // from the tube's wall.
                   const float first = outer ? 2.0f : 0.0f, second = outer ? 0.0f : 2.0f;
                   // Halving the height gives v = 1 at the front and 0 at the back on both walls,
                   // whichever end comes first.
                   w.texCoord(u, first / 2.0f);
                   w.vertex(radius * c, radius * s, first);
                   w.texCoord(u, second / 2.0f);
                   w.vertex(radius * c, radius * s, second);
               });
    w.end();
    return mesh;
}
