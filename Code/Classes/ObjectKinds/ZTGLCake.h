#pragma once

#include "ObjectKinds/ZTGLPrimitive.h"

// The pie: a slice of a cylinder between a start and a sweep angle (parameters 51, 52), optionally
// hollowed by an inner radius in stage units (53).
class ZTGLCake : public ZTGLPrimitive
{
public:
    ZTGLCake();

    static int GetCastKind() { return kCastKindPie; }
    static void GetCastParameterFlags(CastParameterFlags& flags);

    // Folds the angles, then builds every face.
    void CreateLists() override;
    void SetDefaultFillMode() override;

    // The first step of DrawFaces; the width counts only while there is an inner radius. Needs no OpenGL.
    bool UpdateGeometryForCurrentValues();
    void DrawFaces() override;
    void DrawSelectedFaces(const QList<int>& faces) override;

    float startAngle() const { return mParameter1; }
    float sweepAngle() const { return mParameter2; }

private:
    float gCakeStartAngle = 0.0f;
    float gCakeSweepAngle = 0.0f;
    float gCakeInternalRadius = 0.0f;
    float gXSize = 0.0f;
};
