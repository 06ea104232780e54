#pragma once

#include "PrimitiveGeometry.h"
#include "ZTGLObject.h"

// A truncated cone swept between a start and a sweep angle (parameters 54, 55), with a top radius in
// percent of the base (56).
class ZTGLCone : public ZTGLObject
{
public:
    ZTGLCone();
    ~ZTGLCone() override;

    bool initWithSpriteCastDict(ObjectSprite* sprite, const Dict& castDict) override;
    Dict GetCastDict() const override;
    static int GetCastKind() { return kCastKindCone; }
    static void GetCastParameterFlags(CastParameterFlags& flags);
    bool CanMapFace(int face) const override;
    bool AcceptsValuesOnPos(int indexOrTag) const override;
    void Init3DParametersArray() override;

    // Folds the angles, raises a negative top radius to 0, then builds every face.
    void CreateLists() override;
    void SetDefaultFillMode() override;
    void SetSlices(int slices) override;

    bool UpdateGeometryForCurrentValues();
    void DrawFaces() override;
    void DrawSelectedFaces(const QList<int>& faces) override;

    const PrimitiveGeometry& geometry() const { return mGeometry; }

private:
    PrimitiveGeometry mGeometry;
    float gConeStartAngle = 0.0f;
    float gConeSweepAngle = 0.0f;
    float gConeSmallRadius = 0.0f;
};
