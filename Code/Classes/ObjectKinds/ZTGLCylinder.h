#pragma once

#include "PrimitiveGeometry.h"
#include "ZTGLObject.h"

// A closed cylinder along z: two caps and the side, which maps its texture by the face's projection.
class ZTGLCylinder : public ZTGLObject
{
public:
    ZTGLCylinder();
    ~ZTGLCylinder() override;

    bool initWithSpriteCastDict(ObjectSprite* sprite, const Dict& castDict) override;
    Dict GetCastDict() const override;
    static int GetCastKind() { return kCastKindCylinder; }
    static void GetCastParameterFlags(CastParameterFlags& flags);
    bool CanMapFace(int face) const override;
    bool AcceptsValuesOnPos(int indexOrTag) const override;

    void CreateLists() override;
    void SetDefaultFillMode() override;
    void SetSlices(int slices) override;

    void DrawFaces() override;
    void DrawFace(int face) override;
    void DrawSelectedFaces(const QList<int>& faces) override;

    const PrimitiveGeometry& geometry() const { return mGeometry; }

private:
    PrimitiveGeometry mGeometry;
};
