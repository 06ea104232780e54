#pragma once

#include "ObjectKinds/PrimitiveMeshBuilder.h"

// A slice of a cylinder between a start and a sweep angle, optionally hollow. Faces: 0 front (z = +1),
// 1 back (z = -1), 2 the cut at the start angle, 3 the cut at the end angle, 4 the outer side, 5 the
// inner side. Parameters: 0 start angle, 1 sweep angle (degrees, already folded by the object),
// 2 inner radius in stage units, taken relative to the half width and kept between the axis and the outer
// side.
class PieMeshBuilder : public PrimitiveMeshBuilder
{
public:
    enum Face
    {
        Front,
        Back,
        Right,
        Left,
        External,
        Internal,
        FaceCount
    };

    int faceCount() const override { return FaceCount; }
    FaceMesh buildFace(int face, const PrimitiveInputs& inputs) const override;

    static float relativeInnerRadius(const PrimitiveInputs& inputs);

private:
    static FaceMesh buildCap(const PrimitiveInputs& inputs, bool front);
    static FaceMesh buildCut(const PrimitiveInputs& inputs, bool atStart);
    static FaceMesh buildSide(const PrimitiveInputs& inputs, bool outer);
};
