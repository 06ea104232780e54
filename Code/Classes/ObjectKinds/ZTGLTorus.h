#pragma once

#include "ObjectKinds/ZTGLPrimitive.h"

// A ring swept between a start and a sweep angle (parameters 61, 62) with an animatable thickness (63).
class ZTGLTorus : public ZTGLPrimitive
{
public:
    ZTGLTorus();

    static int GetCastKind() { return kCastKindTorus; }
    static void GetCastParameterFlags(CastParameterFlags& flags);

    // Folds the angles, then builds the surface.
    void CreateLists() override;
    void SetDefaultFillMode() override;

    // The first step of DrawFaces: records the frame's values; while the face is on, rebuilds when they
    // changed, with the angles as they are (a sweep of 400 overlaps itself until the next full build).
    bool UpdateGeometryForCurrentValues();
    void DrawFaces() override;
    void DrawSelectedFaces(const QList<int>& faces) override;

private:
    PrimitiveInputs inputs() const
    {
        return PrimitiveGeometry::inputsOf(*this, {mParameter1, mParameter2, mParameter3});
    }

    float gTorusStartAngle = 0.0f;
    float gTorusSweepAngle = 0.0f;
    float gTorusInternalRadius = 0.0f;
};
