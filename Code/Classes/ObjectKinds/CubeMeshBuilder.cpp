#include "ObjectKinds/CubeMeshBuilder.h"

#include "ObjectKinds/MeshWriter.h"

#include <algorithm>
#include <cmath>

FaceMesh CubeMeshBuilder::buildFace(int face, const PrimitiveInputs& inputs) const
{
    FaceMesh mesh;
    buildFaceInto(face, inputs, mesh);
    return mesh;
}

void CubeMeshBuilder::buildFaceInto(int face, const PrimitiveInputs& inputs, FaceMesh& mesh) const
{
    if (face == Bevel)
        buildBevel(inputs, mesh);
    else if (face >= 0 && face < Bevel)
        mesh = buildSide(face, inputs);
    else
        mesh = FaceMesh();
}

void CubeMeshBuilder::turnToFace(MeshWriter& writer, int face)
{
    switch (face) {
    case Back:
        writer.rotate(180.0f, 0.0f, 1.0f, 0.0f);
        break;
    case Left:
        writer.rotate(-90.0f, 0.0f, 1.0f, 0.0f);
        break;
    case Right:
        writer.rotate(90.0f, 0.0f, 1.0f, 0.0f);
        break;
    case Top:
        writer.rotate(-90.0f, 1.0f, 0.0f, 0.0f);
        break;
    case Bottom:
        writer.rotate(90.0f, 1.0f, 0.0f, 0.0f);
        break;
    default:
        break;
    }
}

// A bevel beyond the half size would turn the sides and the edges inside out: it rounds the cube fully.
float CubeMeshBuilder::bevelOf(const PrimitiveInputs& inputs)
{
    const float b = inputs.radius / 100.0f;
    return b > 0.0f ? std::min(b, 1.0f) : 0.0f;
}

FaceMesh CubeMeshBuilder::buildSide(int face, const PrimitiveInputs& inputs)
{
    const float e = 1.0f - bevelOf(inputs);
    FaceMesh mesh;
    MeshWriter w(mesh);
    turnToFace(w, face);
    w.normal(0.0f, 0.0f, inputs.frontNormal());
    w.begin(MeshPrimitive::Quads);
    w.texCoord(0.0f, 1.0f);
    w.vertex(-e, e, 1.0f);
    w.texCoord(0.0f, 0.0f);
    w.vertex(-e, -e, 1.0f);
    w.texCoord(1.0f, 0.0f);
    w.vertex(e, -e, 1.0f);
    w.texCoord(1.0f, 1.0f);
    w.vertex(e, e, 1.0f);
    w.end();
    return mesh;
}

void CubeMeshBuilder::buildBevel(const PrimitiveInputs& inputs, FaceMesh& mesh)
{
    mesh.clear();
    const float b = bevelOf(inputs);
    if (b == 0.0f)
        return;
    const float e = 1.0f - b;
    const int slices = clampSlices(inputs.slices);
    const bool smooth = inputs.smoothSurface;
    mesh.reserve(bevelVertexCount(slices, smooth));
    mesh.indexes.reserve(bevelIndexCount(slices, smooth));
    MeshWriter w(mesh);
    // The four edges and four corners around the front, then around the back.
    for (int k = 0; k < 2; ++k) {
        w.pushMatrix();
        w.rotate(static_cast<float>(k) * 180.0f, 0.0f, 1.0f, 0.0f);
        w.translate(0.0f, 0.0f, e);
        for (int q = 0; q < 4; ++q) {
            w.pushMatrix();
            w.rotate(static_cast<float>(q) * 90.0f, 0.0f, 0.0f, 1.0f);
            makeEdge(w, static_cast<float>(q) * 90.0f, b, e, slices, smooth);
            makeCorner(w, b, e, slices);
            w.popMatrix();
        }
        w.popMatrix();
    }
    // The four edges parallel to z.
    w.pushMatrix();
    w.rotate(90.0f, 0.0f, 1.0f, 0.0f);
    for (int k = 0; k < 2; ++k) {
        w.pushMatrix();
        w.rotate(static_cast<float>(k) * 180.0f, 0.0f, 1.0f, 0.0f);
        w.translate(0.0f, 0.0f, e);
        for (int q = 0; q < 2; ++q) {
            w.pushMatrix();
            w.rotate(static_cast<float>(q) * 180.0f, 0.0f, 0.0f, 1.0f);
            makeEdge(w, static_cast<float>(q) * 180.0f, b, e, slices, smooth);
            w.popMatrix();
        }
        w.popMatrix();
    }
    w.popMatrix();
}

// Twelve edges of one vertex pair per sweep step (two per step when flat) and eight corners whose quads
// share a grid of vertices.
size_t CubeMeshBuilder::bevelVertexCount(int slices, bool smooth)
{
    const auto n = static_cast<size_t>(slices);
    const size_t edge = smooth ? 2 * (n + 1) : 4 * n;
    const size_t corner = (n + 1) * static_cast<size_t>((slices + 1) / 2 + 1);
    return 12 * edge + 8 * corner;
}

size_t CubeMeshBuilder::bevelIndexCount(int slices, bool smooth)
{
    const auto n = static_cast<size_t>(slices);
    const size_t edge = smooth ? 2 * (n + 1) : 4 * n;
    const size_t corner = 4 * n * static_cast<size_t>((slices + 1) / 2);
    return 12 * edge + 8 * corner;
}

// A quarter cylinder of radius b along x from -e to e, about the line y = e, z = 0: the rounded edge
// between the side at z = b and the side at y = e + b. The texture runs along the edge in the
// direction that the turn `angleDegrees` about z gives it.
void CubeMeshBuilder::makeEdge(MeshWriter& w, float angleDegrees, float b, float e, int slices, bool smooth)
{
    const float rho = (angleDegrees - 90.0f) * 0.01745329238474369f;
    const float cosRho = std::fabs(std::cos(rho)), sinRho = std::fabs(std::sin(rho));
    const float step = kHalfPi / static_cast<float>(slices);
    w.begin(MeshPrimitive::QuadStrip);
    sweepPairs(slices, smooth, 0.0f, step, [&](float t, float normalAngle) {
        const float wrap = t / (2.0f * kPi);
        const float y = e + b * std::sin(t), z = b * std::cos(t);
        w.normal(0.0f, std::sin(normalAngle), std::cos(normalAngle));
        w.texCoord(cosRho * wrap, sinRho * wrap);
        w.vertex(-e, y, z);
        w.texCoord(cosRho * wrap + sinRho, sinRho * wrap + cosRho);
        w.vertex(e, y, z);
    });
    w.end();
}

// One sphere octant of radius b at the corner (-e, e) of the current frame.
void CubeMeshBuilder::makeCorner(MeshWriter& w, float b, float e, int slices)
{
    const int rows = (slices + 1) / 2;
    const float dT = kHalfPi / static_cast<float>(slices);
    const float dP = -kHalfPi / static_cast<float>(rows);
    w.pushMatrix();
    w.translate(-e, e, 0.0f);
    const AngleSamples t = sampleAngles(slices, [&](int i) { return kPi + static_cast<float>(i) * dT; });
    const AngleSamples p = sampleAngles(rows, [&](int j) { return static_cast<float>(j) * dP + kHalfPi; });
    // Each point of the grid is computed and transformed once; the quads share them.
    const size_t columns = static_cast<size_t>(rows) + 1;
    uint32_t first = 0;
    for (size_t tc = 0; tc <= static_cast<size_t>(slices); ++tc) {
        for (size_t pc = 0; pc < columns; ++pc) {
            const float n[3] = {p.cos[pc] * t.cos[tc], p.sin[pc], -p.cos[pc] * t.sin[tc]};
            w.normal(n);
            w.texCoord(t.angle[tc] / kTwoPi - 0.25f, (p.angle[pc] + kHalfPi) / kPi);
            const uint32_t vertex = w.sharedVertex(b * n[0], b * n[1], b * n[2]);
            if (tc == 0 && pc == 0)
                first = vertex;
        }
    }
    w.begin(MeshPrimitive::Quads);
    for (size_t i = 0; i < static_cast<size_t>(slices); ++i) {
        for (size_t j = 0; j < static_cast<size_t>(rows); ++j) {
            static constexpr size_t kCorners[4][2] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
            for (const auto& corner : kCorners)
                w.element(first + static_cast<uint32_t>((i + corner[0]) * columns + j + corner[1]));
        }
    }
    w.end();
    w.popMatrix();
}
