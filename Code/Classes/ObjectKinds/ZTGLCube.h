#pragma once

#include "PrimitiveGeometry.h"
#include "ZTGLObject.h"

// A box whose six sides each carry their own texture, with optionally rounded edges: the radius is the
// bevel in percent of the half size and makes a seventh face of quarter cylinders and sphere octants.
class ZTGLCube : public ZTGLObject
{
public:
    ZTGLCube();
    ~ZTGLCube() override;

    bool initWithSpriteCastDict(ObjectSprite* sprite, const Dict& castDict) override;
    Dict GetCastDict() const override;
    static int GetCastKind() { return kCastKindCube; }
    static void GetCastParameterFlags(CastParameterFlags& flags);
    bool CanMapFace(int face) const override;
    bool AcceptsValuesOnPos(int indexOrTag) const override;
    bool CanSmoothSurface() const override { return true; }
    const QList<int>& Get3DParametersArray() const override;
    float IncrementParameterTo(int index, float delta) override;

    void CreateLists() override;
    void SetSlices(int slices) override;
    void SetRadius(float radius) override;

    // Half sizes from the pixel sizes of the images on the sides, in whole numbers; a lower face wins
    // (the front over the back over the left and right over the top and bottom).
    void ResizeObjectFromImages();

    void DrawFaces() override;
    void DrawFace(int face) override;
    void DrawSelectedFaces(const QList<int>& faces) override;
    // The two diagonals of the side, whatever the bevel.
    void DrawDiagonalsOfSelectedFaces(int face);

    const PrimitiveGeometry& geometry() const { return mGeometry; }

private:
    PrimitiveGeometry mGeometry;
};
