#include "ZTGLCylinder.h"

#include "CylinderMeshBuilder.h"

ZTGLCylinder::ZTGLCylinder() : mGeometry(std::make_unique<CylinderMeshBuilder>()) {}

ZTGLCylinder::~ZTGLCylinder()
{
    mCanDraw = false;
}

bool ZTGLCylinder::initWithSpriteCastDict(ObjectSprite* sprite, const Dict& castDict)
{
    gEndMakeObject = false;
    const Dict dict = PrimitiveGeometry::castDictWithFaces(castDict, {"Front", "Back", "External"});
    if (!ZTGLObject::initWithSpriteCastDict(sprite, dict))
        return false;
    gEndMakeObject = true;
    CreateLists();
    return true;
}

Dict ZTGLCylinder::GetCastDict() const
{
    Dict dict = ZTGLObject::GetCastDict();
    dict.set("className", QStringLiteral("ZTGLCylinder"));
    return dict;
}

void ZTGLCylinder::GetCastParameterFlags(CastParameterFlags& flags)
{
    PrimitiveGeometry::setParameterFlags(flags, {});
}

bool ZTGLCylinder::CanMapFace(int face) const
{
    return face >= 0 && face < CylinderMeshBuilder::FaceCount;
}

bool ZTGLCylinder::AcceptsValuesOnPos(int indexOrTag) const
{
    return PrimitiveGeometry::acceptsValuesOnPos(indexOrTag, {});
}

void ZTGLCylinder::CreateLists()
{
    if (!gEndMakeObject)
        return;
    mGeometry.rebuildAllFaces(PrimitiveGeometry::inputsOf(*this, {}));
}

void ZTGLCylinder::SetDefaultFillMode()
{
    for (int unit : {0, 1})
        SetTexFillModeFaceIndexTexIndex(2, CylinderMeshBuilder::External, unit);
}

void ZTGLCylinder::SetSlices(int slices)
{
    ZTGLObject::SetSlices(slices);
    CreateLists();
}

void ZTGLCylinder::DrawFaces()
{
    for (int face : {CylinderMeshBuilder::Back, CylinderMeshBuilder::External, CylinderMeshBuilder::Front})
        if (GetMapOnFromFace(face)) {
            MakeTextureForFace(face);
            DrawFace(face);
        }
}

void ZTGLCylinder::DrawFace(int face)
{
    if (const FaceRecord* record = this->face(face))
        mGeometry.drawFace(face, frontFace(), backFace(), record->mappedUnits);
}

void ZTGLCylinder::DrawSelectedFaces(const QList<int>& faces)
{
    for (int face : faces)
        if (GetMapOnFromFace(face))
            mGeometry.drawFace(face, frontFace(), backFace(), {});
}
