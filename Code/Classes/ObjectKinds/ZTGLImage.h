#pragma once

#include "ObjectKinds/PrimitiveGeometry.h"
#include "Objects/ZTGLObject.h"

// The rectangle, the plane that carries images and movies: a front and a back face in z = 0, with
// optionally rounded corners of `mRadius` stage units made of `mSlices` segments each. Rounded corners
// are built in stage units and drawn without the size scale, so they keep their size when the
// rectangle is resized; they are rebuilt when size X or Y changes (kept in mParameter1, mParameter2).
class ZTGLImage : public ZTGLObject
{
public:
    ZTGLImage();
    ~ZTGLImage() override;

    bool initWithSpriteCastDict(ObjectSprite* sprite, const Dict& castDict) override;
    Dict GetCastDict() const override;
    static int GetCastKind() { return kCastKindRectangle; }
    static void GetCastParameterFlags(CastParameterFlags& flags);
    bool CanMapFace(int face) const override;
    bool AcceptsValuesOnPos(int indexOrTag) const override;
    bool CanSmoothSurface() const override { return false; }
    const QList<int>& Get3DParametersArray() const override;

    // A flat object keeps depth scale 1 whatever its size Z.
    void ApplyTransformation() override;

    void CreateLists() override;
    void SetSlices(int slices) override;
    void SetRadius(float radius) override;

    // Half sizes from the pixel size of the face's image (else movie); the back face's decides.
    void ResizeObjectFromImages();
    // Whether the faces are built in stage units.
    bool hasRoundedCorners() const;

    // The first step of DrawFaces: with rounded corners, rebuilds them when the size changed. Answers
    // whether it rebuilt. Needs no OpenGL.
    bool UpdateGeometryForCurrentValues();
    void DrawFaces() override;
    void DrawSelectedFaces(const QList<int>& faces) override;
    void DrawDiagonalsOfSelectedFaces(int face);

    const PrimitiveGeometry& geometry() const { return mGeometry; }

private:
    PrimitiveGeometry mGeometry;
};
