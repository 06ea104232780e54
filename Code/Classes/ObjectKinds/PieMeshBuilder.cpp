/*
 * Builds the faces of a cylinder wedge around the z axis, with outer radius 1 and z from -1 to 1.
 * buildFace picks one of three builders, and a flag chooses which of two opposite faces it makes.
 * The caps and curved sides take their angles from the same wedgeSteps and their inner radius from
 * relativeInnerRadius, which is what makes their edges meet; the cuts are flat quads turned to the
 * wedge's ends.
 */
#include "ObjectKinds/PieMeshBuilder.h"

#include "ObjectKinds/MeshWriter.h"

#include <cmath>

FaceMesh PieMeshBuilder::buildFace(int face, const PrimitiveInputs& inputs) const
{
    switch (face) {
    case Front:
        return buildCap(inputs, true);
    case Back:
        return buildCap(inputs, false);
    case Right:
        return buildCut(inputs, true);
    case Left:
        return buildCut(inputs, false);
    case External:
        return buildSide(inputs, true);
    case Internal:
        return buildSide(inputs, false);
    default:
        return {};
    }
}

float PieMeshBuilder::relativeInnerRadius(const PrimitiveInputs& inputs)
{
    // An inner radius of 75 with a half width of 150 gives 0.5. All builders must use this share,
    // or the walls would part at the hole.
    return innerShareOf(inputs.parameters[2], inputs.halfWidth);
}

FaceMesh PieMeshBuilder::buildCap(const PrimitiveInputs& inputs, bool front)
{
    const int slices = slicesToBuild(inputs.slices);
    const float r = relativeInnerRadius(inputs);
    // A sweep of 90 degrees in 64 slices steps by about 0.0245 radians. A negative sweep comes
    // back as the forward wedge, so the strip's turning direction stays the same.
    const WedgeSteps wedge = wedgeSteps(inputs.parameters[0], inputs.parameters[1], slices);
    FaceMesh mesh;
    MeshWriter w(mesh);
    w.translate(0.0f, 0.0f, front ? 1.0f : -1.0f);
    w.normal(0.0f, 0.0f, front ? 1.0f : -1.0f);
    // Both caps issue the same vertices in the same order; only the winding given here tells the
    // strip which side is its front.
    w.begin(MeshPrimitive::TriangleStrip, front ? MeshWinding::Front : MeshWinding::Back);
    for (int i = 0; i <= slices; ++i) {
        const float a = wedge.start + static_cast<float>(i) * wedge.step;
        const float c = std::cos(a), s = std::sin(a);
        // The square -1..1 maps onto 0..1, so a hole shows as a hole in the picture: at angle 0
        // with r = 0.5 the inner u is 0.75 and the outer u is 1.
        w.texCoord(r * c * 0.5f + 0.5f, r * s * 0.5f + 0.5f);
        w.vertex(r * c, r * s, 0.0f);
        w.texCoord(c * 0.5f + 0.5f, s * 0.5f + 0.5f);
        w.vertex(c, s, 0.0f);
    }
    w.end();
    return mesh;
}

FaceMesh PieMeshBuilder::buildCut(const PrimitiveInputs& inputs, bool atStart)
{
    const float r = relativeInnerRadius(inputs);
    FaceMesh mesh;
    MeshWriter w(mesh);
    w.begin(MeshPrimitive::Quads);
    // The quad is laid out in the plane y = 0 from radius r to 1, and this rotation about z, in
    // degrees, brings it to its cut.
    w.rotate(cutAngle(atStart, inputs.parameters[0], inputs.parameters[1]), 0.0f, 0.0f, 1.0f);
    // Each cut stays at its own angle and looks away from the wedge.
    if (looksAsStartCut(atStart, inputs.parameters[1])) {
        // Before the rotation a forward wedge lies towards +y from its start cut, so outward is
        // -y. The other branch goes round the corners in the opposite order to match its +y
        // normal.
        w.normal(0.0f, -1.0f, 0.0f);
        w.texCoord(1.0f, 0.0f);
        w.vertex(r, 0.0f, -1.0f);
        w.texCoord(1.0f, 1.0f);
        w.vertex(1.0f, 0.0f, -1.0f);
        w.texCoord(0.0f, 1.0f);
        w.vertex(1.0f, 0.0f, 1.0f);
        w.texCoord(0.0f, 0.0f);
        w.vertex(r, 0.0f, 1.0f);
    } else {
        w.normal(0.0f, 1.0f, 0.0f);
        w.texCoord(0.0f, 1.0f);
        w.vertex(r, 0.0f, 1.0f);
        w.texCoord(0.0f, 0.0f);
        w.vertex(1.0f, 0.0f, 1.0f);
        w.texCoord(1.0f, 0.0f);
        w.vertex(1.0f, 0.0f, -1.0f);
        w.texCoord(1.0f, 1.0f);
        w.vertex(r, 0.0f, -1.0f);
    }
    w.end();
    return mesh;
}

// The curved sides, built also when they have no area (inner radius 0).
FaceMesh PieMeshBuilder::buildSide(const PrimitiveInputs& inputs, bool outer)
{
    const int slices = slicesToBuild(inputs.slices);
    const float radius = outer ? 1.0f : relativeInnerRadius(inputs);
    const float facing = outer ? 1.0f : -1.0f;
    const WedgeSteps wedge = wedgeSteps(inputs.parameters[0], inputs.parameters[1], slices);
    FaceMesh mesh;
    MeshWriter w(mesh);
    w.begin(MeshPrimitive::QuadStrip);
    sweepPairs(slices, inputs.smoothSurface, wedge.start, wedge.step, [&](float a, float normalAngle) {
        const float c = std::cos(a), s = std::sin(a);
        // u is 0 at 90 degrees and -0.25 at 0 degrees, so values outside 0..1 are normal here.
        const float u = a / kTwoPi - 0.25f;
        w.normal(facing * std::cos(normalAngle), facing * std::sin(normalAngle), 0.0f);
        // The inner side begins each pair at the back, which reverses the quads so that they face
        // the axis. v goes with z in both cases: 1 at the front, 0 at the back.
        const float first = outer ? 1.0f : -1.0f;
        w.texCoord(u, outer ? 1.0f : 0.0f);
        w.vertex(radius * c, radius * s, first);
        w.texCoord(u, outer ? 0.0f : 1.0f);
        w.vertex(radius * c, radius * s, -first);
    });
    w.end();
    return mesh;
}
