#pragma once

#include "ObjectKinds/PrimitiveMeshBuilder.h"

// A flat disc in z = 0 of `slices` segments: face 0 looks to +z, face 1 is the same disc turned half a
// turn about y.
class DiskMeshBuilder : public PrimitiveMeshBuilder
{
public:
    enum Face
    {
        Front,
        Back,
        FaceCount
    };

    int faceCount() const override { return FaceCount; }
    FaceMesh buildFace(int face, const PrimitiveInputs& inputs) const override;
};
