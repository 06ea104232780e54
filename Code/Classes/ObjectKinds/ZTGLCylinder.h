#pragma once

#include "ObjectKinds/ZTGLPrimitive.h"

// A closed cylinder along z: two caps and the side, which maps its texture by the face's projection.
class ZTGLCylinder : public ZTGLPrimitive
{
public:
    ZTGLCylinder();

    static int GetCastKind() { return kCastKindCylinder; }
    static void GetCastParameterFlags(CastParameterFlags& flags);

    void CreateLists() override;
    void SetDefaultFillMode() override;

    void DrawFaces() override;
    void DrawFace(int face) override;
    void DrawSelectedFaces(const QList<int>& faces) override;
};
