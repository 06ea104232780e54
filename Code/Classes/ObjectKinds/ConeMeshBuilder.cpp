#include "ObjectKinds/ConeMeshBuilder.h"

#include "ObjectKinds/MeshWriter.h"

#include <cmath>

FaceMesh ConeMeshBuilder::buildFace(int face, const PrimitiveInputs& inputs) const
{
    switch (face) {
    case Top:
        return buildCap(inputs, true);
    case Base:
        return buildCap(inputs, false);
    case Left:
        return buildCut(inputs, false);
    case Right:
        return buildCut(inputs, true);
    case External:
        return buildSide(inputs);
    default:
        return {};
    }
}

float ConeMeshBuilder::topRadius(const PrimitiveInputs& inputs)
{
    return inputs.parameters[2] < 0.0f ? 0.0f : inputs.parameters[2] / 100.0f;
}

// The caps keep the texture of the full circle whatever their radius.
FaceMesh ConeMeshBuilder::buildCap(const PrimitiveInputs& inputs, bool top)
{
    const int slices = slicesToBuild(inputs.slices);
    const float radius = top ? topRadius(inputs) : 1.0f;
    const WedgeSteps wedge = wedgeSteps(inputs.parameters[0], inputs.parameters[1], slices);
    FaceMesh mesh;
    MeshWriter w(mesh);
    w.translate(0.0f, 0.0f, top ? 1.0f : -1.0f);
    w.normal(0.0f, 0.0f, top ? 1.0f : -1.0f);
    w.begin(MeshPrimitive::TriangleStrip, top ? MeshWinding::Front : MeshWinding::Back);
    for (int i = 0; i <= slices; ++i) {
        const float a = wedge.start + static_cast<float>(i) * wedge.step;
        const float c = std::cos(a), s = std::sin(a);
        w.texCoord(0.5f, 0.5f);
        w.vertex(0.0f, 0.0f, 0.0f);
        w.texCoord(c * 0.5f + 0.5f, s * 0.5f + 0.5f);
        w.vertex(radius * c, radius * s, 0.0f);
    }
    w.end();
    return mesh;
}

// The longer of the two slanted edges spans the whole texture.
FaceMesh ConeMeshBuilder::buildCut(const PrimitiveInputs& inputs, bool atStart)
{
    const float s = topRadius(inputs);
    const float ts = s > 1.0f ? 1.0f : s;
    const float t1 = s > 1.0f ? 1.0f / s : 1.0f;
    FaceMesh mesh;
    MeshWriter w(mesh);
    w.begin(MeshPrimitive::Quads);
    w.rotate(cutAngle(atStart, inputs.parameters[0], inputs.parameters[1]), 0.0f, 0.0f, 1.0f);
    // Each cut stays at its own angle and looks away from the wedge.
    if (looksAsStartCut(atStart, inputs.parameters[1])) {
        w.normal(0.0f, -1.0f, 0.0f);
        w.texCoord(1.0f, 0.0f);
        w.vertex(0.0f, 0.0f, -1.0f);
        w.texCoord(1.0f, t1);
        w.vertex(1.0f, 0.0f, -1.0f);
        w.texCoord(0.0f, ts);
        w.vertex(s, 0.0f, 1.0f);
        w.texCoord(0.0f, 0.0f);
        w.vertex(0.0f, 0.0f, 1.0f);
    } else {
        w.normal(0.0f, 1.0f, 0.0f);
        w.texCoord(0.0f, 0.0f);
        w.vertex(0.0f, 0.0f, 1.0f);
        w.texCoord(0.0f, ts);
        w.vertex(s, 0.0f, 1.0f);
        w.texCoord(1.0f, t1);
        w.vertex(1.0f, 0.0f, -1.0f);
        w.texCoord(1.0f, 0.0f);
        w.vertex(0.0f, 0.0f, -1.0f);
    }
    w.end();
    return mesh;
}

// The side runs from the base's rim (cos a, sin a, -1) to the top's (s cos a, s sin a, 1): its normal at an
// angle stands square on that slope, (cos a, sin a, (1 - s) / 2), leaning down once the top is the wider.
FaceMesh ConeMeshBuilder::buildSide(const PrimitiveInputs& inputs)
{
    const int slices = slicesToBuild(inputs.slices);
    const float s = topRadius(inputs);
    const float lean = (1.0f - s) * 0.5f;
    const float unit = 1.0f / std::sqrt(1.0f + lean * lean);
    const WedgeSteps wedge = wedgeSteps(inputs.parameters[0], inputs.parameters[1], slices);
    FaceMesh mesh;
    MeshWriter w(mesh);
    w.begin(MeshPrimitive::QuadStrip);
    sweepPairs(slices, inputs.smoothSurface, wedge.start, wedge.step, [&](float a, float normalAngle) {
        const float c = std::cos(a), sn = std::sin(a);
        const float u = a / kTwoPi - 0.25f;
        w.normal(unit * std::cos(normalAngle), unit * std::sin(normalAngle), unit * lean);
        w.texCoord(u, 1.0f);
        w.vertex(s * c, s * sn, 1.0f);
        w.texCoord(u, 0.0f);
        w.vertex(c, sn, -1.0f);
    });
    w.end();
    return mesh;
}
