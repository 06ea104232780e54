#pragma once

#include "ObjectKinds/PrimitiveMeshBuilder.h"

// A sphere cut open by a horizontal and a vertical sweep and hollowed into a shell. Faces: 0 outer
// surface, 1 inner shell, 2 and 3 the meridian cuts at the end and at the start of the horizontal
// sweep, 4 and 5 the latitude rings at the start and at the end of the vertical sweep.
// Parameters: 0 start of the horizontal sweep, 1 horizontal sweep, 2 start of the vertical sweep from
// the north pole, 3 vertical sweep (degrees), 4 inner radius in percent of the outer (0 to 100).
class SphereMeshBuilder : public PrimitiveMeshBuilder
{
public:
    enum Face
    {
        External,
        Internal,
        Left,
        Right,
        Top,
        Bottom,
        FaceCount
    };

    int faceCount() const override { return FaceCount; }
    FaceMesh buildFace(int face, const PrimitiveInputs& inputs) const override;
    void buildFaceInto(int face, const PrimitiveInputs& inputs, FaceMesh& mesh) const override;

    // Rows of the surface for a slice count: half the columns, rounded up.
    static int rowCount(int slices) { return (slices + 1) / 2; }
    // The inner radius as the geometry uses it.
    static float clampedInnerRadius(float percent);

private:
    // The band of latitudes a vertical sweep covers, in degrees from the north pole: swept up it is the band
    // swept down from its upper end, and it stops at the poles, beyond which it would fold back inside out.
    static Wedge bandOf(const PrimitiveInputs& inputs);
    struct Frame
    {
        int columns, rows;
        float h0, dH, v0, vSweep, dV, k;
    };
    static Frame frameOf(const PrimitiveInputs& inputs);
    static void surfacePoint(float* out, float h, float p);
    // The small faces that close a cut-open or hollow sphere; an empty mesh for the others.
    static FaceMesh buildCut(int face, const PrimitiveInputs& inputs);
    static void buildSurface(const PrimitiveInputs& inputs, FaceMesh& mesh);
    static void buildShell(const PrimitiveInputs& inputs, FaceMesh& mesh);
    static FaceMesh buildMeridianCut(const PrimitiveInputs& inputs, bool atStart);
    static FaceMesh buildLatitudeRing(const PrimitiveInputs& inputs, bool atStart);
};
