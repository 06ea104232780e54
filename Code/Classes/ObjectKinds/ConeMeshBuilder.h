#pragma once

#include "ObjectKinds/PrimitiveMeshBuilder.h"

// A truncated cone swept between a start and a sweep angle. Faces: 0 top (z = +1, radius s), 1 base
// (z = -1, radius 1), 2 the cut at the end angle, 3 the cut at the start angle, 4 the slanted side.
// Parameters: 0 start angle, 1 sweep angle (degrees, already folded by the object), 2 top radius in
// percent of the base (negative values count as 0).
class ConeMeshBuilder : public PrimitiveMeshBuilder
{
public:
    enum Face
    {
        Top,
        Base,
        Left,
        Right,
        External,
        FaceCount
    };

    int faceCount() const override { return FaceCount; }
    FaceMesh buildFace(int face, const PrimitiveInputs& inputs) const override;

    static float topRadius(const PrimitiveInputs& inputs);

private:
    static FaceMesh buildCap(const PrimitiveInputs& inputs, bool top);
    static FaceMesh buildCut(const PrimitiveInputs& inputs, bool atStart);
    static FaceMesh buildSide(const PrimitiveInputs& inputs);
};
