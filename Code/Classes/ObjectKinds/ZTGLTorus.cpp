#include "ZTGLTorus.h"

#include "TorusMeshBuilder.h"

ZTGLTorus::ZTGLTorus() : mGeometry(std::make_unique<TorusMeshBuilder>()) {}

ZTGLTorus::~ZTGLTorus()
{
    mCanDraw = false;
}

bool ZTGLTorus::initWithSpriteCastDict(ObjectSprite* sprite, const Dict& castDict)
{
    gEndMakeObject = false;
    const Dict dict = PrimitiveGeometry::castDictWithFaces(castDict, {"External"});
    if (!ZTGLObject::initWithSpriteCastDict(sprite, dict))
        return false;
    Init3DParametersArray();
    gEndMakeObject = true;
    CreateLists();
    return true;
}

Dict ZTGLTorus::GetCastDict() const
{
    Dict dict = ZTGLObject::GetCastDict();
    dict.set("className", QStringLiteral("ZTGLTorus"));
    return dict;
}

void ZTGLTorus::GetCastParameterFlags(CastParameterFlags& flags)
{
    PrimitiveGeometry::setParameterFlags(flags, {61, 62, 63});
}

bool ZTGLTorus::CanMapFace(int face) const
{
    return face == TorusMeshBuilder::External;
}

bool ZTGLTorus::AcceptsValuesOnPos(int indexOrTag) const
{
    return PrimitiveGeometry::acceptsValuesOnPos(indexOrTag, {61, 62, 63});
}

void ZTGLTorus::Init3DParametersArray()
{
    m3DParametersArray = {61, 62, 63};
}

void ZTGLTorus::CreateLists()
{
    if (!gEndMakeObject)
        return;
    mParameter1 = PrimitiveMeshBuilder::foldAngle(mParameter1);
    mParameter2 = PrimitiveMeshBuilder::foldAngle(mParameter2);
    mGeometry.rebuildAllFaces(inputs());
}

void ZTGLTorus::SetDefaultFillMode()
{
    for (int unit : {0, 1})
        SetTexFillModeFaceIndexTexIndex(2, TorusMeshBuilder::External, unit);
}

void ZTGLTorus::SetSlices(int slices)
{
    ZTGLObject::SetSlices(slices);
    CreateLists();
}

bool ZTGLTorus::UpdateGeometryForCurrentValues()
{
    const float start = mTimeParameters[61], sweep = mTimeParameters[62], thickness = mTimeParameters[63];
    const bool changed =
        start != gTorusStartAngle || sweep != gTorusSweepAngle || thickness != gTorusInternalRadius;
    gTorusStartAngle = mParameter1 = start;
    gTorusSweepAngle = mParameter2 = sweep;
    gTorusInternalRadius = mParameter3 = thickness;
    if (!GetMapOnFromFace(TorusMeshBuilder::External))
        return false;
    if (changed && gEndMakeObject)
        mGeometry.rebuildFace(TorusMeshBuilder::External, inputs());
    return changed;
}

void ZTGLTorus::DrawFaces()
{
    UpdateGeometryForCurrentValues();
    if (const FaceRecord* record = face(TorusMeshBuilder::External); record && record->on) {
        MakeTextureForFace(TorusMeshBuilder::External);
        mGeometry.drawFace(TorusMeshBuilder::External, frontFace(), backFace(), record->mappedUnits);
    }
}

void ZTGLTorus::DrawSelectedFaces(const QList<int>& faces)
{
    for (int face : faces)
        mGeometry.drawFace(face, frontFace(), backFace(), {});
}
