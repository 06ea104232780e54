/*
 * Holds the arithmetic that the primitive builders share: limits on slice counts, angles turned
 * into forward wedges and steps, inner radii as shares of the width, side texture coordinates and
 * triangle normals. The functions keep no state. The two whole-mesh functions rest on the kind's
 * own buildFace.
 */
#include "ObjectKinds/PrimitiveMeshBuilder.h"

#include <algorithm>
#include <cmath>

std::vector<FaceMesh> PrimitiveMeshBuilder::buildAllFaces(const PrimitiveInputs& inputs) const
{
    std::vector<FaceMesh> faces;
    faces.reserve(static_cast<size_t>(faceCount()));
    for (int face = 0; face < faceCount(); ++face)
        faces.push_back(buildFace(face, inputs));
    return faces;
}

void PrimitiveMeshBuilder::buildFaceInto(int face, const PrimitiveInputs& inputs, FaceMesh& mesh) const
{
    mesh = buildFace(face, inputs);
}

int PrimitiveMeshBuilder::clampSlices(int slices)
{
    if (slices <= 0)
        return kDefaultSlices;
    return slices > kMaxSlices ? kMaxSlices : slices;
}

int PrimitiveMeshBuilder::slicesToBuild(int slices, int fewest)
{
    // 2 becomes 3 and 200 becomes 128, but 0 becomes the default 64, because the default is put in
    // before the minimum applies.
    return std::max(clampSlices(slices), fewest);
}

float PrimitiveMeshBuilder::foldAngle(float degrees)
{
    double whole;
    const double fraction = std::modf(static_cast<double>(degrees), &whole);
    // 725.25 gives 0.25 + 5 = 5.25, 450 gives 450 - 360 = 90, and -730.5 gives -0.5 - 10 = -10.5.
    double folded = fraction + std::fmod(whole, 720.0);
    if (folded > 360.0)
        folded -= 360.0;
    return static_cast<float>(folded);
}

PrimitiveMeshBuilder::Wedge PrimitiveMeshBuilder::forwardWedge(float startDegrees, float sweepDegrees)
{
    // Start 90 with sweep -30 becomes start 60 with sweep 30.
    if (sweepDegrees < 0.0f)
        return {startDegrees + sweepDegrees, -sweepDegrees};
    return {startDegrees, sweepDegrees};
}

PrimitiveMeshBuilder::WedgeSteps PrimitiveMeshBuilder::wedgeSteps(float startDegrees, float sweepDegrees,
                                                                  int slices)
{
    const Wedge wedge = forwardWedge(startDegrees, sweepDegrees);
    return {radians(wedge.start), radians(wedge.sweep) / static_cast<float>(slices)};
}

float PrimitiveMeshBuilder::innerShareOf(float innerRadius, float halfWidth)
{
    // A negative width mirrors the whole object; its walls keep their radii.
    const float share = halfWidth != 0.0f ? innerRadius / std::fabs(halfWidth) : 0.0f;
    // A negative or NaN share fails the comparison and gives 0.
    return share > 0.0f ? std::min(share, 1.0f) : 0.0f;
}

float PrimitiveMeshBuilder::sideTextureU(float angle, unsigned projection)
{
    switch (projection) {
    case 1:
        return std::sin(angle) * 0.5f + 0.5f;
    case 2:
        return std::cos(angle) * 0.5f + 0.5f;
    default:
        // u is 0 at 90 degrees and -0.25 at 0 degrees; one full turn spans 1.
        return (angle - kHalfPi) / (2.0f * kPi);
    }
}

void PrimitiveMeshBuilder::triangleNormal(float* out, const float* p0, const float* p1, const float* p2)
{
    const float a[3] = {p1[0] - p0[0], p1[1] - p0[1], p1[2] - p0[2]};
    const float b[3] = {p2[0] - p0[0], p2[1] - p0[1], p2[2] - p0[2]};
    out[0] = a[1] * b[2] - a[2] * b[1];
    out[1] = a[2] * b[0] - a[0] * b[2];
    out[2] = a[0] * b[1] - a[1] * b[0];
    const float length = std::sqrt(out[0] * out[0] + out[1] * out[1] + out[2] * out[2]);
    // Leaves the zero vector already in `out` instead of dividing by zero.
    if (length == 0.0f)
        return;
    out[0] /= length;
    out[1] /= length;
    out[2] /= length;
}
