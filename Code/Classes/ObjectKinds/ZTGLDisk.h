#pragma once

#include "PrimitiveGeometry.h"
#include "ZTGLObject.h"

// The circle: a flat disc of `mSlices` segments with a front and a back face. It keeps a curve for
// size Z but ignores it.
class ZTGLDisk : public ZTGLObject
{
public:
    ZTGLDisk();
    ~ZTGLDisk() override;

    bool initWithSpriteCastDict(ObjectSprite* sprite, const Dict& castDict) override;
    Dict GetCastDict() const override;
    static int GetCastKind() { return kCastKindCircle; }
    static void GetCastParameterFlags(CastParameterFlags& flags);
    bool CanMapFace(int face) const override;
    bool AcceptsValuesOnPos(int indexOrTag) const override;
    bool CanSmoothSurface() const override { return false; }

    // A flat object keeps depth scale 1 whatever its size Z.
    void ApplyTransformation() override;

    void CreateLists() override;
    void SetSlices(int slices) override;
    // Size Z reads as 0 and is not stored.
    void SetTimeParameterTo(int index, float value) override;
    float GetTimeParameter(int index) const override;

    void DrawFaces() override;
    void DrawSelectedFaces(const QList<int>& faces) override;

    const PrimitiveGeometry& geometry() const { return mGeometry; }

private:
    PrimitiveGeometry mGeometry;
};
