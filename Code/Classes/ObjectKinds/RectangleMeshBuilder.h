#pragma once

#include "ObjectKinds/PrimitiveMeshBuilder.h"

class MeshWriter;

// A flat rectangle in z = 0: face 0 looks to +z, face 1 is turned half a turn about y. Without corner
// radius it is the unit square; with one it is built in stage units (half width and half height of
// the inputs), so that its corners keep their size whatever the rectangle's size: the object then
// draws it without its size scale.
class RectangleMeshBuilder : public PrimitiveMeshBuilder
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

    // Whether the rectangle is built with rounded corners in stage units. A rectangle without area has
    // no stage units to build in and stays the unit square.
    static bool hasRoundedCorners(const PrimitiveInputs& inputs);

private:
    static void buildSquare(MeshWriter& w);
    static void buildRounded(MeshWriter& w, const PrimitiveInputs& inputs);
};
