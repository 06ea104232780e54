/*
 * Builds the faces of a hollow unit sphere that may be cut open by longitude and by latitude: the
 * outer surface, the inner shell, two meridian cuts and two latitude rings. frameOf() turns the
 * inputs into the column and row steps that the builders share, which is what makes the edges of
 * the cuts meet the edges of the surface. The shell is made from a finished outer surface, while
 * the cuts are written point by point through a MeshWriter.
 */
#include "ObjectKinds/SphereMeshBuilder.h"

#include "ObjectKinds/MeshWriter.h"

#include <algorithm>
#include <cmath>

FaceMesh SphereMeshBuilder::buildFace(int face, const PrimitiveInputs& inputs) const
{
    FaceMesh mesh;
    buildFaceInto(face, inputs, mesh);
    return mesh;
}

void SphereMeshBuilder::buildFaceInto(int face, const PrimitiveInputs& inputs, FaceMesh& mesh) const
{
    // The surface and the shell are filled straight into the caller's mesh, which buildSurface()
    // clears first; the cuts are built apart and replace it. An unknown face leaves an empty mesh.
    switch (face) {
    case External:
        buildSurface(inputs, mesh);
        return;
    case Internal:
        buildShell(inputs, mesh);
        return;
    default:
        mesh = buildCut(face, inputs);
    }
}

FaceMesh SphereMeshBuilder::buildCut(int face, const PrimitiveInputs& inputs)
{
    switch (face) {
    case Left:
        return buildMeridianCut(inputs, false);
    case Right:
        return buildMeridianCut(inputs, true);
    case Top:
        return buildLatitudeRing(inputs, true);
    case Bottom:
        return buildLatitudeRing(inputs, false);
    default:
        return {};
    }
}

float SphereMeshBuilder::clampedInnerRadius(float percent)
{
    if (percent > 100.0f)
        return 100.0f;
    return percent < 0.0f ? 0.0f : percent;
}

// Limits the vertical wedge to the 180 degrees from the north pole down to the south pole. Cutting
// off a negative start must shorten the sweep by the same amount, or the far end would move: a
// wedge of start -30 and sweep 90 becomes 0 and 60. One of start 150 and sweep 60 keeps its start
// and is cut to 30.
PrimitiveMeshBuilder::Wedge SphereMeshBuilder::bandOf(const PrimitiveInputs& inputs)
{
    Wedge band = forwardWedge(inputs.parameters[2], inputs.parameters[3]);
    if (band.start < 0.0f) {
        band.sweep += band.start;
        band.start = 0.0f;
    }
    band.start = std::min(band.start, 180.0f);
    band.sweep = std::clamp(band.sweep, 0.0f, 180.0f - band.start);
    return band;
}

SphereMeshBuilder::Frame SphereMeshBuilder::frameOf(const PrimitiveInputs& inputs)
{
    Frame f;
    f.columns = slicesToBuild(inputs.slices);
    f.rows = rowCount(f.columns);
    const WedgeSteps wedge = wedgeSteps(inputs.parameters[0], inputs.parameters[1], f.columns);
    f.h0 = wedge.start;
    f.dH = wedge.step;
    const Wedge band = bandOf(inputs);
    f.v0 = radians(band.start);
    f.vSweep = radians(band.sweep);
    // Negative because rows run downwards from the top of the band, while the angle P grows
    // towards the north pole. A full band in 10 rows steps by -18 degrees.
    f.dV = -f.vSweep / static_cast<float>(f.rows);
    f.k = clampedInnerRadius(inputs.parameters[4]) / 100.0f;
    return f;
}

// S(H, P): H = 0 points to +x, H = 90 degrees to -z, P = pi/2 is the north pole (+y).
void SphereMeshBuilder::surfacePoint(float* out, float h, float p)
{
    out[0] = std::cos(h) * std::cos(p);
    out[1] = std::sin(p);
    out[2] = -std::sin(h) * std::cos(p);
}

void SphereMeshBuilder::buildSurface(const PrimitiveInputs& inputs, FaceMesh& mesh)
{
    const Frame f = frameOf(inputs);
    const unsigned projection = inputs.projection(External);
    // Quads share no vertices, since flat shading gives each facet normals of its own: 20 columns
    // and 10 rows take 800 vertices.
    const size_t vertexCount = 4u * static_cast<size_t>(f.columns) * static_cast<size_t>(f.rows);
    mesh.clear();
    mesh.reserve(vertexCount);

    const AngleSamples h =
        sampleAngles(f.columns, [&](int i) { return f.h0 + static_cast<float>(i) * f.dH; });
    const AngleSamples p =
        sampleAngles(f.rows, [&](int j) { return (static_cast<float>(j) * f.dV + kHalfPi) - f.v0; });
    for (size_t i = 0; i < static_cast<size_t>(f.columns); ++i) {
        // Left unwrapped, so that it runs evenly across a quad at any longitude: H = 0 gives
        // -0.25, H = 90 degrees gives 0, and a full turn from 0 ends at 0.75.
        const float u[2] = {h.angle[i] / kTwoPi - 0.25f, h.angle[i + 1] / kTwoPi - 0.25f};
        for (size_t j = 0; j < static_cast<size_t>(f.rows); ++j) {
            const float v[2] = {(p.angle[j] + kHalfPi) / kPi, (p.angle[j + 1] + kHalfPi) / kPi};
            // The quad's corners as (column, row) offsets, in drawing order.
            static constexpr int kCorners[4][2] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
            float quadPositions[4][3], quadNormals[4][3], quadTex[4][2];
            for (int n = 0; n < 4; ++n) {
                const int c = kCorners[n][0], r = kCorners[n][1];
                float* pos = quadPositions[n];
                const size_t hc = i + static_cast<size_t>(c), pr = j + static_cast<size_t>(r);
                pos[0] = h.cos[hc] * p.cos[pr];
                pos[1] = p.sin[pr];
                pos[2] = -h.sin[hc] * p.cos[pr];
                // Modes 1, 2 and 3 lay the picture on flat along x, y and z, taking -1..1 to 0..1;
                // any other value wraps it round by longitude and latitude.
                switch (projection) {
                case 1:
                    quadTex[n][0] = pos[2] * 0.5f + 0.5f;
                    quadTex[n][1] = pos[1] * 0.5f + 0.5f;
                    break;
                case 2:
                    quadTex[n][0] = pos[0] * 0.5f + 0.5f;
                    quadTex[n][1] = pos[2] * 0.5f + 0.5f;
                    break;
                case 3:
                    quadTex[n][0] = pos[0] * 0.5f + 0.5f;
                    quadTex[n][1] = pos[1] * 0.5f + 0.5f;
                    break;
                default:
                    quadTex[n][0] = u[c];
                    quadTex[n][1] = v[r];
                }
                // On a unit sphere the position is also the outward normal, so only its sign
                // depends on the front-face setting.
                const float sign = inputs.frontFaceCounterClockwise ? 1.0f : -1.0f;
                for (int a = 0; a < 3; ++a)
                    quadNormals[n][a] = sign * pos[a];
            }
            if (!inputs.smoothSurface) {
                // The average of the four, as the facet's normal; deliberately not renormalised.
                float average[3];
                for (int a = 0; a < 3; ++a)
                    average[a] =
                        (quadNormals[0][a] + quadNormals[1][a] + quadNormals[2][a] + quadNormals[3][a]) *
                        0.25f;
                for (auto& normal : quadNormals)
                    for (int a = 0; a < 3; ++a)
                        normal[a] = average[a];
            }
            // Single appends: a range insert of a few floats is a call to memmove each time.
            for (int n = 0; n < 4; ++n) {
                for (int a = 0; a < 3; ++a) {
                    mesh.positions.push_back(quadPositions[n][a]);
                    mesh.normals.push_back(quadNormals[n][a]);
                }
                mesh.texCoords.push_back(quadTex[n][0]);
                mesh.texCoords.push_back(quadTex[n][1]);
                // The index count before the append equals the number of this vertex, because the
                // mesh was cleared and each vertex adds exactly one index.
                mesh.indexes.push_back(static_cast<uint32_t>(mesh.indexes.size()));
            }
        }
    }
    mesh.runs.push_back(
        {MeshPrimitive::Quads, MeshWinding::Front, 0, static_cast<uint32_t>(mesh.indexes.size())});
}

// The outer surface scaled by the inner radius, facing inward: normals negated, texture mirrored.
void SphereMeshBuilder::buildShell(const PrimitiveInputs& inputs, FaceMesh& mesh)
{
    // This has to come first: it clears the mesh and writes the unscaled surface that the steps
    // below change in place.
    buildSurface(inputs, mesh);
    const float k = frameOf(inputs).k;
    for (float& coordinate : mesh.positions)
        coordinate *= k;
    for (float& component : mesh.normals)
        component = -component;
    for (size_t i = 0; i < mesh.texCoords.size(); i += 2)
        mesh.texCoords[i] = 1.0f - mesh.texCoords[i];
    // The vertex order stays that of the outer surface, so the run is marked as wound the other
    // way now that it is seen from inside.
    for (MeshRun& run : mesh.runs)
        run.winding = MeshWinding::Back;
}

// The half disc between the inner and outer radius that closes the sphere at a meridian. The start cut
// is turned to the start longitude; the end cut is turned half a turn further, which mirrors its
// points onto the end longitude.
FaceMesh SphereMeshBuilder::buildMeridianCut(const PrimitiveInputs& inputs, bool atStart)
{
    const Frame f = frameOf(inputs);
    FaceMesh mesh;
    MeshWriter w(mesh);
    // The end cut's points lie on the -x side, hence the 180 degrees taken off. With start 0 and
    // sweep 90 the turn is -90, which brings -x to -z, the direction of longitude 90.
    const float turn = atStart ? inputs.parameters[0] : inputs.parameters[0] - 180.0f + inputs.parameters[1];
    w.rotate(turn, 0.0f, 1.0f, 0.0f);
    // Each cut stays at its own longitude and looks away from the sphere, which a sweep turned the other way
    // puts on its other side.
    const bool backward = inputs.parameters[1] < 0.0f;
    w.normal(0.0f, 0.0f, backward ? -inputs.frontNormal() : inputs.frontNormal());
    w.begin(MeshPrimitive::TriangleStrip,
            looksAsStartCut(atStart, inputs.parameters[1]) ? MeshWinding::Back : MeshWinding::Front);
    const float endStep = f.vSweep / static_cast<float>(f.rows);
    for (int j = 0; j <= f.rows; ++j) {
        // Both cuts run from the top of the band to its bottom, the start cut through +x and the
        // end cut through -x. Seen from +z before the turn, one therefore goes clockwise and the
        // other counterclockwise, which is why their windings differ.
        const float a = atStart ? static_cast<float>(j) * f.dV - f.v0 + kHalfPi
                                : static_cast<float>(j) * endStep + f.v0 + kHalfPi;
        const float c = std::cos(a), s = std::sin(a);
        // Inner and outer points alternate along the strip; with an inner radius of 0 the inner
        // ones all fall on the centre and the strip becomes a fan.
        w.texCoord(f.k * c * 0.5f + 0.5f, f.k * s * 0.5f + 0.5f);
        w.vertex(f.k * c, f.k * s, 0.0f);
        w.texCoord(c * 0.5f + 0.5f, s * 0.5f + 0.5f);
        w.vertex(c, s, 0.0f);
    }
    w.end();
    return mesh;
}

// The ring between the inner shell and the outer surface at the latitude of a vertical cut, looking away
// from the band: the cut at the start of a sweep turned up is the band's lower end.
FaceMesh SphereMeshBuilder::buildLatitudeRing(const PrimitiveInputs& inputs, bool atStart)
{
    const Frame f = frameOf(inputs);
    const bool atTop = looksAsStartCut(atStart, inputs.parameters[3]);
    // A band of start 30 and sweep 90 has its upper ring at latitude 60 degrees and its lower one
    // at -30.
    const float latitude = atTop ? kHalfPi - f.v0 : kHalfPi - f.v0 - f.vSweep;
    const float c = std::fabs(std::cos(latitude));
    const float sign = inputs.frontNormal();
    FaceMesh mesh;
    MeshWriter w(mesh);
    w.begin(MeshPrimitive::TriangleStrip);
    for (int i = 0; i <= f.columns; ++i) {
        const float h = f.h0 + static_cast<float>(i) * f.dH;
        float outer[3], nextOuter[3], inner[3], n[3];
        surfacePoint(outer, h, latitude);
        surfacePoint(nextOuter, h + f.dH, latitude);
        // The inner point is scaled in height too, so the ring is part of a cone rather than a
        // flat disc. Its normal thus changes with longitude and is taken from a triangle at each
        // column; the last column uses a point one step past the end.
        for (int a = 0; a < 3; ++a)
            inner[a] = f.k * outer[a];
        if (atTop)
            triangleNormal(n, outer, nextOuter, inner);
        else
            triangleNormal(n, outer, inner, nextOuter);
        w.normal(sign * n[0], sign * n[1], sign * n[2]);
        // The two rings look opposite ways, so the order of inner and outer points is swapped to
        // match the swapped order in triangleNormal() above.
        if (atTop) {
            w.texCoord(f.k * c * std::cos(h) * 0.5f + 0.5f, f.k * c * std::sin(h) * 0.5f + 0.5f);
            w.vertex(inner);
            w.texCoord(c * std::cos(h) * 0.5f + 0.5f, c * std::sin(h) * 0.5f + 0.5f);
            w.vertex(outer);
        } else {
            // The quarter turn back makes sin(g) equal -cos(h) and cos(g) equal sin(h): the lower
            // ring has the upper ring's texture mirrored left to right.
            const float g = h - kHalfPi;
            w.texCoord(c * std::sin(g) * 0.5f + 0.5f, c * std::cos(g) * 0.5f + 0.5f);
            w.vertex(outer);
            w.texCoord(f.k * c * std::sin(g) * 0.5f + 0.5f, f.k * c * std::cos(g) * 0.5f + 0.5f);
            w.vertex(inner);
        }
    }
    w.end();
    return mesh;
}
