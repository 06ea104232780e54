#include "ZTGLCake.h"

#include "PieMeshBuilder.h"

ZTGLCake::ZTGLCake() : mGeometry(std::make_unique<PieMeshBuilder>()) {}

ZTGLCake::~ZTGLCake()
{
    mCanDraw = false;
}

bool ZTGLCake::initWithSpriteCastDict(ObjectSprite* sprite, const Dict& castDict)
{
    gEndMakeObject = false;
    const Dict dict = PrimitiveGeometry::castDictWithFaces(
        castDict, {"Front", "Back", "Right", "Left", "External", "Internal"});
    if (!ZTGLObject::initWithSpriteCastDict(sprite, dict))
        return false;
    Init3DParametersArray();
    gEndMakeObject = true;
    CreateLists();
    return true;
}

Dict ZTGLCake::GetCastDict() const
{
    Dict dict = ZTGLObject::GetCastDict();
    dict.set("className", QStringLiteral("ZTGLCake"));
    return dict;
}

void ZTGLCake::GetCastParameterFlags(CastParameterFlags& flags)
{
    PrimitiveGeometry::setParameterFlags(flags, {51, 52, 53});
}

bool ZTGLCake::CanMapFace(int face) const
{
    return face >= 0 && face < PieMeshBuilder::FaceCount;
}

bool ZTGLCake::AcceptsValuesOnPos(int indexOrTag) const
{
    return PrimitiveGeometry::acceptsValuesOnPos(indexOrTag, {51, 52, 53});
}

void ZTGLCake::Init3DParametersArray()
{
    m3DParametersArray = {51, 52, 53};
}

void ZTGLCake::CreateLists()
{
    if (!gEndMakeObject)
        return;
    mParameter1 = PrimitiveMeshBuilder::foldAngle(mParameter1);
    mParameter2 = PrimitiveMeshBuilder::foldAngle(mParameter2);
    mGeometry.rebuildAllFaces(PrimitiveGeometry::inputsOf(*this, {mParameter1, mParameter2, mParameter3}));
}

void ZTGLCake::SetDefaultFillMode()
{
    for (int face : {PieMeshBuilder::External, PieMeshBuilder::Internal})
        for (int unit : {0, 1})
            SetTexFillModeFaceIndexTexIndex(2, face, unit);
}

void ZTGLCake::SetSlices(int slices)
{
    ZTGLObject::SetSlices(slices);
    CreateLists();
}

bool ZTGLCake::UpdateGeometryForCurrentValues()
{
    const float start = mTimeParameters[51], sweep = mTimeParameters[52], inner = mTimeParameters[53];
    const float width = mTimeParameters[kSizeX];
    const bool changed = start != gCakeStartAngle || sweep != gCakeSweepAngle ||
                         inner != gCakeInternalRadius || (inner != 0.0f && width != gXSize);
    gCakeStartAngle = mParameter1 = start;
    gCakeSweepAngle = mParameter2 = sweep;
    gCakeInternalRadius = mParameter3 = inner;
    gXSize = width;
    if (changed)
        CreateLists();
    return changed;
}

void ZTGLCake::DrawFaces()
{
    UpdateGeometryForCurrentValues();
    for (int face : {PieMeshBuilder::Back, PieMeshBuilder::Right, PieMeshBuilder::Left, PieMeshBuilder::Front,
                     PieMeshBuilder::External, PieMeshBuilder::Internal})
        if (const FaceRecord* record = this->face(face); record && record->on) {
            MakeTextureForFace(face);
            mGeometry.drawFace(face, frontFace(), backFace(), record->mappedUnits);
        }
}

void ZTGLCake::DrawSelectedFaces(const QList<int>& faces)
{
    for (int face : faces)
        mGeometry.drawFace(face, frontFace(), backFace(), {});
}
