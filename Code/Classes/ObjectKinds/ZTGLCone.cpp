#include "ZTGLCone.h"

#include "ConeMeshBuilder.h"

ZTGLCone::ZTGLCone() : mGeometry(std::make_unique<ConeMeshBuilder>()) {}

ZTGLCone::~ZTGLCone()
{
    mCanDraw = false;
}

bool ZTGLCone::initWithSpriteCastDict(ObjectSprite* sprite, const Dict& castDict)
{
    gEndMakeObject = false;
    const Dict dict =
        PrimitiveGeometry::castDictWithFaces(castDict, {"Top", "Base", "Left", "Right", "External"});
    if (!ZTGLObject::initWithSpriteCastDict(sprite, dict))
        return false;
    Init3DParametersArray();
    gEndMakeObject = true;
    CreateLists();
    return true;
}

Dict ZTGLCone::GetCastDict() const
{
    Dict dict = ZTGLObject::GetCastDict();
    dict.set("className", QStringLiteral("ZTGLCone"));
    return dict;
}

void ZTGLCone::GetCastParameterFlags(CastParameterFlags& flags)
{
    PrimitiveGeometry::setParameterFlags(flags, {54, 55, 56});
}

bool ZTGLCone::CanMapFace(int face) const
{
    return face >= 0 && face < ConeMeshBuilder::FaceCount;
}

bool ZTGLCone::AcceptsValuesOnPos(int indexOrTag) const
{
    return PrimitiveGeometry::acceptsValuesOnPos(indexOrTag, {54, 55, 56});
}

void ZTGLCone::Init3DParametersArray()
{
    m3DParametersArray = {54, 55, 56};
}

void ZTGLCone::CreateLists()
{
    if (!gEndMakeObject)
        return;
    mParameter1 = PrimitiveMeshBuilder::foldAngle(mParameter1);
    mParameter2 = PrimitiveMeshBuilder::foldAngle(mParameter2);
    if (mParameter3 < 0.0f)
        mParameter3 = 0.0f;
    mGeometry.rebuildAllFaces(PrimitiveGeometry::inputsOf(*this, {mParameter1, mParameter2, mParameter3}));
}

void ZTGLCone::SetDefaultFillMode()
{
    for (int unit : {0, 1})
        SetTexFillModeFaceIndexTexIndex(2, ConeMeshBuilder::External, unit);
}

void ZTGLCone::SetSlices(int slices)
{
    ZTGLObject::SetSlices(slices);
    CreateLists();
}

bool ZTGLCone::UpdateGeometryForCurrentValues()
{
    const float start = mTimeParameters[54], sweep = mTimeParameters[55], top = mTimeParameters[56];
    const bool changed = start != gConeStartAngle || sweep != gConeSweepAngle || top != gConeSmallRadius;
    gConeStartAngle = mParameter1 = start;
    gConeSweepAngle = mParameter2 = sweep;
    gConeSmallRadius = mParameter3 = top;
    if (changed)
        CreateLists();
    return changed;
}

void ZTGLCone::DrawFaces()
{
    UpdateGeometryForCurrentValues();
    for (int face : {ConeMeshBuilder::Base, ConeMeshBuilder::Top, ConeMeshBuilder::External,
                     ConeMeshBuilder::Right, ConeMeshBuilder::Left})
        if (const FaceRecord* record = this->face(face); record && record->on) {
            MakeTextureForFace(face);
            mGeometry.drawFace(face, frontFace(), backFace(), record->mappedUnits);
        }
}

void ZTGLCone::DrawSelectedFaces(const QList<int>& faces)
{
    for (int face : faces)
        mGeometry.drawFace(face, frontFace(), backFace(), {});
}
