#pragma once

#include "ObjectKinds/PrimitiveMeshBuilder.h"

class MeshWriter;

// A box with optionally rounded edges. Faces 0 to 5 are the sides at z = +1, z = -1, x = -1, x = +1,
// y = +1 and y = -1; face 6 is the bevel of quarter cylinders and sphere octants along the edges.
// The radius input is the bevel in percent of the half size; the slices are the segments of each
// quarter circle.
class CubeMeshBuilder : public PrimitiveMeshBuilder
{
public:
    enum Face
    {
        Front,
        Back,
        Left,
        Right,
        Top,
        Bottom,
        Bevel,
        FaceCount
    };

    int faceCount() const override { return FaceCount; }
    FaceMesh buildFace(int face, const PrimitiveInputs& inputs) const override;
    void buildFaceInto(int face, const PrimitiveInputs& inputs, FaceMesh& mesh) const override;

    // The turn that brings side f to z = +1 (none for the front and the bevel).
    static void turnToFace(MeshWriter& writer, int face);
    // The bevel as a share of the half size, 0 to 1.
    static float bevelOf(const PrimitiveInputs& inputs);

private:
    static FaceMesh buildSide(int face, const PrimitiveInputs& inputs);
    static void buildBevel(const PrimitiveInputs& inputs, FaceMesh& mesh);
    static size_t bevelVertexCount(int slices, bool smooth);
    static size_t bevelIndexCount(int slices, bool smooth);
    static void makeEdge(MeshWriter& w, float angleDegrees, float b, float e, int slices, bool smooth);
    static void makeCorner(MeshWriter& w, float b, float e, int slices);
};
