#pragma once

#include "ObjectKinds/PrimitiveMeshBuilder.h"

// A closed cylinder along z: faces 0 and 1 the caps at z = +1 and z = -1, face 2 the side. The side's
// normals follow inverted normals; smooth it is one quad strip, flat separate quads.
class CylinderMeshBuilder : public PrimitiveMeshBuilder
{
public:
    enum Face
    {
        Front,
        Back,
        External,
        FaceCount
    };

    int faceCount() const override { return FaceCount; }
    FaceMesh buildFace(int face, const PrimitiveInputs& inputs) const override;

    // Angle of rim vertex i: the first at the top of the circle, counter-clockwise seen from +z.
    static float rimAngle(int i, int slices);

private:
    static FaceMesh buildCap(const PrimitiveInputs& inputs, bool front);
    static FaceMesh buildSide(const PrimitiveInputs& inputs);
};
