#pragma once

#include "ObjectKinds/ZTGLPrimitive.h"

// The circle: a flat disc of `mSlices` segments with a front and a back face. It keeps a curve for
// size Z but ignores it.
class ZTGLDisk : public ZTGLPrimitive
{
public:
    ZTGLDisk();

    static int GetCastKind() { return kCastKindCircle; }
    static void GetCastParameterFlags(CastParameterFlags& flags);
    bool CanSmoothSurface() const override { return false; }

    // A flat object keeps depth scale 1 whatever its size Z.
    void ApplyTransformation() override;

    void CreateLists() override;
    // Size Z reads as 0 and is not stored.
    void SetTimeParameterTo(int index, float value) override;
    float GetTimeParameter(int index) const override;

    void DrawFaces() override;
    void DrawSelectedFaces(const QList<int>& faces) override;
};
