#pragma once

#include "ObjectKinds/ZTGLPrimitive.h"

// A box whose six sides each carry their own texture, with optionally rounded edges: the radius is the
// bevel in percent of the half size and makes a seventh face of quarter cylinders and sphere octants.
class ZTGLCube : public ZTGLPrimitive
{
public:
    ZTGLCube();

    static int GetCastKind() { return kCastKindCube; }
    static void GetCastParameterFlags(CastParameterFlags& flags);
    bool CanSmoothSurface() const override { return true; }
    const QList<int>& Get3DParametersArray() const override;
    float IncrementParameterTo(int index, float delta) override;

    void CreateLists() override;
    void SetRadius(float radius) override;

    // Half sizes from the pixel sizes of the images on the sides, in whole numbers; a lower face wins
    // (the front over the back over the left and right over the top and bottom).
    void ResizeObjectFromImages();

    void DrawFaces() override;
    void DrawFace(int face) override;
    void DrawSelectedFaces(const QList<int>& faces) override;
    // The two diagonals of the side, whatever the bevel.
    void DrawDiagonalsOfSelectedFaces(int face);

protected:
    void prepareFirstBuild(ObjectSprite* sprite, const Dict& castDict) override;
};
