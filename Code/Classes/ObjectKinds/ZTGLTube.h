#pragma once

#include "ObjectKinds/ZTGLPrimitive.h"

// A hollow cylinder whose inner radius (parameter 57, stage units) is animatable; the inner side and
// the rings follow the width, the outer side does not.
class ZTGLTube : public ZTGLPrimitive
{
public:
    ZTGLTube();

    static int GetCastKind() { return kCastKindTube; }
    static void GetCastParameterFlags(CastParameterFlags& flags);

    void CreateLists() override;
    void SetDefaultFillMode() override;
    void SetTimeParameterTo(int index, float value) override;
    float GetTimeParameter(int index) const override;

    // The first step of DrawFaces: takes parameter 57 and the width, and rebuilds the rings and the
    // inner side that are on when either changed. Answers whether they changed. Needs no OpenGL.
    bool UpdateGeometryForCurrentValues();
    void DrawFaces() override;
    void DrawSelectedFaces(const QList<int>& faces) override;

protected:
    void prepareFirstBuild(ObjectSprite* sprite, const Dict& castDict) override;

private:
    PrimitiveInputs inputs() const { return PrimitiveGeometry::inputsOf(*this, {mParameter1}); }

    float gOldParameter1 = 0.0f;
    float gOldSideSizeW2 = 0.0f;
};
