#pragma once

#include "ObjectKinds/ZTGLPrimitive.h"

// A star of `mSlices` points: domed caps at the front and the back joined by a band. Parameters 58 (notch
// radius), 59 (dome height) and 60 (half depth), in percent, live in its own fields.
class ZTGLStar : public ZTGLPrimitive
{
public:
    ZTGLStar();

    Dict GetUndoCastDictWithKeys(const QStringList& keys) const override;
    static int GetCastKind() { return kCastKindStar; }
    static void GetCastParameterFlags(CastParameterFlags& flags);
    bool CanSmoothSurface() const override { return false; }

    void CreateLists() override;
    void SetTimeParameterTo(int index, float value) override;
    float GetTimeParameter(int index) const override;

    // The first step of DrawFaces: takes parameters 58 to 60 and the width; when one changed, rebuilds
    // every face that is on. Answers whether they changed. Needs no OpenGL.
    bool UpdateGeometryForCurrentValues();
    void DrawFaces() override;
    void DrawSelectedFaces(const QList<int>& faces) override;

protected:
    void prepareFirstBuild(ObjectSprite* sprite, const Dict& castDict) override;
    Dict kindCastDictHoldingSurfaces(Value surfaces) const override;

private:
    PrimitiveInputs inputs() const
    {
        return PrimitiveGeometry::inputsOf(*this, {gInternalRadius, gEmboss, gExtrusion});
    }

    float gInternalRadius = 0.0f;
    float gEmboss = 0.0f;
    float gExtrusion = 0.0f;
    float gOldInternalRadius = 0.0f;
    float gOldEmboss = 0.0f;
    float gOldExtrusion = 0.0f;
    float gOldSideSizeW2 = 0.0f;
};
