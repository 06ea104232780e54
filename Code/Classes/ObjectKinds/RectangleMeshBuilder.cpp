/*
 * Builds one side of a flat rectangle as a mesh. buildFace() sets the turn and the normal on the
 * writer before any point goes out, then hands over to the square or the rounded outline. Both
 * outlines are laid out for the front only, counterclockwise seen from +z, so the back face is the
 * same outline after a half turn.
 */
#include "ObjectKinds/RectangleMeshBuilder.h"

#include "ObjectKinds/MeshWriter.h"

#include <algorithm>
#include <cmath>

FaceMesh RectangleMeshBuilder::buildFace(int face, const PrimitiveInputs& inputs) const
{
    if (face != Front && face != Back)
        return {};
    FaceMesh mesh;
    MeshWriter w(mesh);
    if (face == Back)
        w.rotate(180.0f, 0.0f, 1.0f, 0.0f);
    w.normal(0.0f, 0.0f, 1.0f);
    if (hasRoundedCorners(inputs))
        buildRounded(w, inputs);
    else
        buildSquare(w);
    return mesh;
}

bool RectangleMeshBuilder::hasRoundedCorners(const PrimitiveInputs& inputs)
{
    // The tests on the half sizes also keep buildRounded() from dividing by a zero width or height
    // in its texture coordinates.
    return inputs.radius > 0.0f && inputs.halfWidth > 0.0f && inputs.halfHeight > 0.0f;
}

void RectangleMeshBuilder::buildSquare(MeshWriter& w)
{
    w.begin(MeshPrimitive::Quads);
    w.texCoord(0.0f, 1.0f);
    w.vertex(-1.0f, 1.0f, 0.0f);
    w.texCoord(0.0f, 0.0f);
    w.vertex(-1.0f, -1.0f, 0.0f);
    w.texCoord(1.0f, 0.0f);
    w.vertex(1.0f, -1.0f, 0.0f);
    w.texCoord(1.0f, 1.0f);
    w.vertex(1.0f, 1.0f, 0.0f);
    w.end();
}

// Bands above and below the corners, a full-width band across the middle, and a quarter fan in each
// corner. A radius beyond half the shorter side is drawn as that half.
void RectangleMeshBuilder::buildRounded(MeshWriter& w, const PrimitiveInputs& inputs)
{
    const float W = inputs.halfWidth, H = inputs.halfHeight;
    // With half sizes 50 and 20 and a radius of 30, R becomes 20: the middle band then has no
    // height, since H - R and R - H are both 0.
    const float R = std::clamp(inputs.radius, 0.0f, std::min(W, H));
    const int slices = clampSlices(inputs.slices);
    auto point = [&](float x, float y) {
        w.texCoord((x + W) / (2.0f * W), (y + H) / (2.0f * H));
        w.vertex(x, y, 0.0f);
    };
    w.begin(MeshPrimitive::Quads);
    point(R - W, H);
    point(R - W, H - R);
    point(W - R, H - R);
    point(W - R, H);
    point(R - W, R - H);
    point(R - W, -H);
    point(W - R, -H);
    point(W - R, R - H);
    w.end();

    w.begin(MeshPrimitive::QuadStrip);
    point(-W, H - R);
    point(-W, R - H);
    point(R - W, H - R);
    point(R - W, R - H);
    point(W - R, H - R);
    point(W - R, R - H);
    point(W, H - R);
    point(W, R - H);
    w.end();

    struct Corner
    {
        float cx, cy, startAngle;
    };
    const Corner corners[4] = {{R - W, H - R, 1.5707964f},
                               {R - W, R - H, 3.1415927f},
                               {W - R, R - H, 4.712389f},
                               {W - R, H - R, 0.0f}};
    const float step = kHalfPi / static_cast<float>(slices);
    for (const Corner& corner : corners) {
        w.begin(MeshPrimitive::TriangleStrip);
        for (int i = 0; i <= slices; ++i) {
            const float a = corner.startAngle + static_cast<float>(i) * step;
            // Repeating the centre before each rim point makes a fan out of a strip: every second
            // triangle is empty, and the real ones share one winding as the angle grows.
            point(corner.cx, corner.cy);
            point(corner.cx + R * std::cos(a), corner.cy + R * std::sin(a));
        }
        w.end();
    }
}
