#pragma once

#include "ObjectKinds/ZTGLPrimitive.h"

// A truncated cone swept between a start and a sweep angle (parameters 54, 55), with a top radius in
// percent of the base (56).
class ZTGLCone : public ZTGLPrimitive
{
public:
    ZTGLCone();

    static int GetCastKind() { return kCastKindCone; }
    static void GetCastParameterFlags(CastParameterFlags& flags);

    // Folds the angles, raises a negative top radius to 0, then builds every face.
    void CreateLists() override;
    void SetDefaultFillMode() override;

    bool UpdateGeometryForCurrentValues();
    void DrawFaces() override;
    void DrawSelectedFaces(const QList<int>& faces) override;

private:
    float gConeStartAngle = 0.0f;
    float gConeSweepAngle = 0.0f;
    float gConeSmallRadius = 0.0f;
};
