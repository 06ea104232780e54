#pragma once

#include "ObjectKinds/PrimitiveMeshBuilder.h"

// A star of `slices` points: faces 0 and 1 the domed caps at the front and at the back, 2 the band
// between them. Parameters in percent of the half size: 0 radius of the notches between the points,
// 1 height of the dome, 2 half depth of the prism. The star occupies z from -depth to +depth.
class StarMeshBuilder : public PrimitiveMeshBuilder
{
public:
    enum Face
    {
        Front,
        Back,
        Extrusion,
        FaceCount
    };

    // Two points and two notches make a diamond; a single point folds its two triangles onto each other.
    static constexpr int kFewestPoints = 2;

    int faceCount() const override { return FaceCount; }
    FaceMesh buildFace(int face, const PrimitiveInputs& inputs) const override;

private:
    struct Outline
    {
        int points;
        float step, r, dome, depth, textureScale;
        float angle(int i) const { return static_cast<float>(i) * step + kHalfPi; }
    };
    static Outline outlineOf(const PrimitiveInputs& inputs);
    static FaceMesh buildCap(const PrimitiveInputs& inputs, bool front);
    static FaceMesh buildBand(const PrimitiveInputs& inputs);
};
