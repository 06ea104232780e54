#pragma once

#include "PrimitiveGeometry.h"
#include "ZTGLObject.h"

// A hollow cylinder whose inner radius (parameter 57, stage units) is animatable; the inner side and
// the rings follow the width, the outer side does not.
class ZTGLTube : public ZTGLObject
{
public:
    ZTGLTube();
    ~ZTGLTube() override;

    bool initWithSpriteCastDict(ObjectSprite* sprite, const Dict& castDict) override;
    Dict GetCastDict() const override;
    static int GetCastKind() { return kCastKindTube; }
    static void GetCastParameterFlags(CastParameterFlags& flags);
    bool CanMapFace(int face) const override;
    bool AcceptsValuesOnPos(int indexOrTag) const override;
    void Init3DParametersArray() override;

    void CreateLists() override;
    void SetDefaultFillMode() override;
    void SetSlices(int slices) override;
    void SetTimeParameterTo(int index, float value) override;
    float GetTimeParameter(int index) const override;

    // The first step of DrawFaces: takes parameter 57 and the width, and rebuilds the rings and the
    // inner side that are on when either changed. Answers whether they changed. Needs no OpenGL.
    bool UpdateGeometryForCurrentValues();
    void DrawFaces() override;
    void DrawSelectedFaces(const QList<int>& faces) override;

    const PrimitiveGeometry& geometry() const { return mGeometry; }

private:
    PrimitiveInputs inputs() const { return PrimitiveGeometry::inputsOf(*this, {mParameter1}); }

    PrimitiveGeometry mGeometry;
    float gOldParameter1 = 0.0f;
    float gOldSideSizeW2 = 0.0f;
};
