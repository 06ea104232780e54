/*
 * Builds a star-shaped prism centred on z = 0, one face per call. Both caps and the band take
 * their measures from the same outline, so their edges meet at the same tips and notches. Tips lie
 * on radius 1, with the first straight up at 90 degrees, and notches lie half a step further on.
 * Vertices are written in local coordinates, and transforms set on the writer beforehand move them
 * into place.
 */
#include "ObjectKinds/StarMeshBuilder.h"

#include "ObjectKinds/MeshWriter.h"

#include <cmath>

FaceMesh StarMeshBuilder::buildFace(int face, const PrimitiveInputs& inputs) const
{
    switch (face) {
    case Front:
        return buildCap(inputs, true);
    case Back:
        return buildCap(inputs, false);
    case Extrusion:
        return buildBand(inputs);
    default:
        return {};
    }
}

StarMeshBuilder::Outline StarMeshBuilder::outlineOf(const PrimitiveInputs& inputs)
{
    Outline o;
    // The count divides the full circle here and the texture's u range in the band, so it must not
    // be 0.
    o.points = slicesToBuild(inputs.slices, kFewestPoints);
    o.step = kTwoPi / static_cast<float>(o.points);
    o.r = inputs.parameters[0] / 100.0f;
    o.dome = inputs.parameters[1] / 100.0f;
    o.depth = inputs.parameters[2] / 100.0f;
    // The texture covers the larger of the points and the notches.
    o.textureScale = o.r > 1.0f ? o.r : 1.0f;
    return o;
}

// The front cap sits at z = +depth with its dome towards +z; the back cap is the same cap turned half
// a turn about y, so its dome bulges towards -z and its points run the other way.
FaceMesh StarMeshBuilder::buildCap(const PrimitiveInputs& inputs, bool front)
{
    const Outline o = outlineOf(inputs);
    const float m = o.textureScale;
    FaceMesh mesh;
    MeshWriter w(mesh);
    // The front ends up at -depth + 2 * depth = +depth. The back stays at -depth and is turned
    // there, so the half turn has to act on the vertices before the shift does.
    w.translate(0.0f, 0.0f, -o.depth);
    if (front)
        w.translate(0.0f, 0.0f, 2.0f * o.depth);
    else
        w.rotate(180.0f, 0.0f, 1.0f, 0.0f);
    const float centre[3] = {0.0f, 0.0f, o.dome};
    // One normal serves all three corners, which keeps each facet of the dome flat shaded.
    auto emit = [&](const float* p0, const float* p1, const float* p2, const float(*tex)[2]) {
        float n[3];
        triangleNormal(n, p0, p1, p2);
        w.normal(n);
        const float* corners[3] = {p0, p1, p2};
        for (int c = 0; c < 3; ++c) {
            w.texCoord(tex[c][0], tex[c][1]);
            w.vertex(corners[c]);
        }
    };
    w.begin(MeshPrimitive::Triangles);
    for (int i = 0; i < o.points; ++i) {
        // With 5 points the step is 72 degrees: point 0 is at 90, its notch at 126 and the next
        // point at 162.
        const float a = o.angle(i), next = o.angle(i + 1), notch = a + o.step / 2.0f;
        const float point[3] = {std::cos(a), std::sin(a), 0.0f};
        const float nextPoint[3] = {std::cos(next), std::sin(next), 0.0f};
        const float inner[3] = {o.r * std::cos(notch), o.r * std::sin(notch), 0.0f};
        const float centreTex[2] = {0.5f, 0.5f};
        // Dividing by the larger radius keeps the coordinates within 0 to 1. With r = 1.5 the top
        // tip gets v = 1 / 1.5 * 0.5 + 0.5 = 0.83 and a notch can reach 1; with r = 0.5 the tip
        // itself reaches 1.
        const float pointTex[2] = {std::cos(a) / m * 0.5f + 0.5f, std::sin(a) / m * 0.5f + 0.5f};
        const float nextTex[2] = {std::cos(next) / m * 0.5f + 0.5f, std::sin(next) / m * 0.5f + 0.5f};
        const float innerTex[2] = {std::cos(notch) / m * o.r * 0.5f + 0.5f,
                                   std::sin(notch) / m * o.r * 0.5f + 0.5f};
        const float first[3][2] = {
            {centreTex[0], centreTex[1]}, {pointTex[0], pointTex[1]}, {innerTex[0], innerTex[1]}};
        const float second[3][2] = {
            {centreTex[0], centreTex[1]}, {innerTex[0], innerTex[1]}, {nextTex[0], nextTex[1]}};
        // Both triangles run from the centre towards growing angles, counter-clockwise seen from
        // +z. Swapping two corners would flip the facet and its normal.
        emit(centre, point, inner, first);
        emit(centre, inner, nextPoint, second);
    }
    w.end();
    return mesh;
}

// The band wraps the texture once around: u from 0 to 1, the notches half-way between the points.
FaceMesh StarMeshBuilder::buildBand(const PrimitiveInputs& inputs)
{
    const Outline o = outlineOf(inputs);
    const float d = 2.0f * o.depth;
    const float n = static_cast<float>(o.points);
    const float apex[3] = {0.0f, 0.0f, d};
    FaceMesh mesh;
    MeshWriter w(mesh);
    w.translate(0.0f, 0.0f, -o.depth);
    w.begin(MeshPrimitive::Quads);
    for (int i = 0; i < o.points; ++i) {
        // The last wall ends at the angle of point 0 itself, so the band closes without a rounding
        // gap.
        const int j = i + 1 < o.points ? i + 1 : 0;
        const float a = o.angle(i), next = o.angle(j), notch = a + o.step / 2.0f;
        const float ui = static_cast<float>(i) / n;
        const float uh = 1.0f / (2.0f * n) + static_cast<float>(i) / n;
        // The wrapped index needs u = 1, not 0. With 5 points the last notch has u = 0.9, and the
        // closing wall must go on to 1 instead of running the whole texture backwards.
        const float uj = j == 0 ? 1.0f : static_cast<float>(j) / n;
        const float point[3] = {std::cos(a), std::sin(a), 0.0f};
        const float inner[3] = {o.r * std::cos(notch), o.r * std::sin(notch), 0.0f};
        const float nextPoint[3] = {std::cos(next), std::sin(next), 0.0f};
        float normal[3];
        triangleNormal(normal, apex, point, inner);
        w.normal(normal);
        // Seen from outside, the corners go top left, bottom left, bottom right, top right, with v
        // = 1 on the front edge.
        w.texCoord(ui, 1.0f);
        w.vertex(point[0], point[1], d);
        w.texCoord(ui, 0.0f);
        w.vertex(point[0], point[1], 0.0f);
        w.texCoord(uh, 0.0f);
        w.vertex(inner[0], inner[1], 0.0f);
        w.texCoord(uh, 1.0f);
        w.vertex(inner[0], inner[1], d);
        triangleNormal(normal, apex, inner, nextPoint);
        w.normal(normal);
        w.texCoord(uh, 1.0f);
        w.vertex(inner[0], inner[1], d);
        w.texCoord(uh, 0.0f);
        w.vertex(inner[0], inner[1], 0.0f);
        w.texCoord(uj, 0.0f);
        w.vertex(nextPoint[0], nextPoint[1], 0.0f);
        w.texCoord(uj, 1.0f);
        w.vertex(nextPoint[0], nextPoint[1], d);
    }
    w.end();
    return mesh;
}
