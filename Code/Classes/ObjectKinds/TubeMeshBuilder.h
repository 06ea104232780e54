#pragma once

#include "ObjectKinds/PrimitiveMeshBuilder.h"

// A hollow cylinder from z = -1 to z = +1: faces 0 and 1 the rings at the upper and lower end, 2 the
// outer side, 3 the inner side. Parameter 0 is the inner radius in stage units; the geometry takes it
// relative to the half width (outer radius 1), between the axis and the outer side.
class TubeMeshBuilder : public PrimitiveMeshBuilder
{
public:
    enum Face
    {
        Front,
        Back,
        External,
        Internal,
        FaceCount
    };

    int faceCount() const override { return FaceCount; }
    FaceMesh buildFace(int face, const PrimitiveInputs& inputs) const override;

    // The inner radius relative to the outer, 0 to 1; 0 for an object without width.
    static float relativeInnerRadius(const PrimitiveInputs& inputs);

private:
    static FaceMesh buildRing(const PrimitiveInputs& inputs, bool front);
    static FaceMesh buildSide(const PrimitiveInputs& inputs, bool outer);
};
