#pragma once

#include "ObjectKinds/PrimitiveMeshBuilder.h"

// A ring swept around z between a start and a sweep angle, one face drawn as a single quad strip.
// Parameters: 0 start angle, 1 sweep angle (degrees), 2 thickness: the tube radius is value / 200 and
// the centre line has radius 1 - that, so the outer edge stays at radius 1.
class TorusMeshBuilder : public PrimitiveMeshBuilder
{
public:
    enum Face
    {
        External,
        FaceCount
    };

    int faceCount() const override { return FaceCount; }
    FaceMesh buildFace(int face, const PrimitiveInputs& inputs) const override;

    // Rings around the tube per column for a slice count: half of it, at least 6.
    static int ringCount(int slices);
    // The tube radius, thickness / 200 kept within 0 .. 1.
    static float tubeRadiusOf(const PrimitiveInputs& inputs);

private:
    static FaceMesh buildSurface(const PrimitiveInputs& inputs);
};
