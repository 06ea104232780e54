#include "ZTGLStar.h"

#include "StarMeshBuilder.h"

namespace {
constexpr int kInternalRadius = 58;
constexpr int kEmboss = 59;
constexpr int kExtrusion = 60;
} // namespace

ZTGLStar::ZTGLStar() : mGeometry(std::make_unique<StarMeshBuilder>()) {}

ZTGLStar::~ZTGLStar()
{
    mCanDraw = false;
}

// A new star takes its values from its sprite's first frame; until the sprite places it, those are the
// values the object was given.
bool ZTGLStar::initWithSpriteCastDict(ObjectSprite* sprite, const Dict& castDict)
{
    gEndMakeObject = false;
    const Dict dict = PrimitiveGeometry::castDictWithFaces(castDict, {"Front", "Back", "Extrusion"});
    if (!ZTGLObject::initWithSpriteCastDict(sprite, dict))
        return false;
    if (castDict.getBool("newObject")) {
        gInternalRadius = mTimeParameters[kInternalRadius];
        gEmboss = mTimeParameters[kEmboss];
        gExtrusion = mTimeParameters[kExtrusion];
    }
    Init3DParametersArray();
    gEndMakeObject = true;
    CreateLists();
    return true;
}

Dict ZTGLStar::GetCastDict() const
{
    Dict dict = ZTGLObject::GetCastDict();
    dict.set("className", QStringLiteral("ZTGLStar"));
    dict.set("gInternalRadius", Value(gInternalRadius));
    return dict;
}

Dict ZTGLStar::GetUndoCastDictWithKeys(const QStringList& keys) const
{
    Dict dict = ZTGLObject::GetUndoCastDictWithKeys(keys);
    dict.set("className", QStringLiteral("ZTGLStar"));
    if (keys.contains(QStringLiteral("gInternalRadius")))
        dict.set("gInternalRadius", Value(gInternalRadius));
    return dict;
}

void ZTGLStar::GetCastParameterFlags(CastParameterFlags& flags)
{
    PrimitiveGeometry::setParameterFlags(flags, {kInternalRadius, kEmboss, kExtrusion});
}

bool ZTGLStar::CanMapFace(int face) const
{
    return face >= 0 && face < StarMeshBuilder::FaceCount;
}

bool ZTGLStar::AcceptsValuesOnPos(int indexOrTag) const
{
    return PrimitiveGeometry::acceptsValuesOnPos(indexOrTag, {kInternalRadius, kEmboss, kExtrusion});
}

void ZTGLStar::Init3DParametersArray()
{
    m3DParametersArray = {kInternalRadius, kEmboss, kExtrusion};
}

void ZTGLStar::CreateLists()
{
    if (!gEndMakeObject)
        return;
    mGeometry.rebuildAllFaces(inputs());
}

void ZTGLStar::SetSlices(int slices)
{
    ZTGLObject::SetSlices(slices);
    CreateLists();
}

void ZTGLStar::SetTimeParameterTo(int index, float value)
{
    switch (index) {
    case kInternalRadius:
        gInternalRadius = value;
        break;
    case kEmboss:
        gEmboss = value;
        break;
    case kExtrusion:
        gExtrusion = value;
        break;
    default:
        ZTGLObject::SetTimeParameterTo(index, value);
    }
}

float ZTGLStar::GetTimeParameter(int index) const
{
    switch (index) {
    case kInternalRadius:
        return gInternalRadius;
    case kEmboss:
        return gEmboss;
    case kExtrusion:
        return gExtrusion;
    default:
        return ZTGLObject::GetTimeParameter(index);
    }
}

bool ZTGLStar::UpdateGeometryForCurrentValues()
{
    const bool changed =
        mSizeW2 != gOldSideSizeW2 || mTimeParameters[kInternalRadius] != gOldInternalRadius ||
        mTimeParameters[kEmboss] != gOldEmboss || mTimeParameters[kExtrusion] != gOldExtrusion;
    gInternalRadius = gOldInternalRadius = mTimeParameters[kInternalRadius];
    gEmboss = gOldEmboss = mTimeParameters[kEmboss];
    gExtrusion = gOldExtrusion = mTimeParameters[kExtrusion];
    gOldSideSizeW2 = mSizeW2;
    if (changed && gEndMakeObject)
        for (int face : {StarMeshBuilder::Extrusion, StarMeshBuilder::Back, StarMeshBuilder::Front})
            if (GetMapOnFromFace(face))
                mGeometry.rebuildFace(face, inputs());
    return changed;
}

void ZTGLStar::DrawFaces()
{
    UpdateGeometryForCurrentValues();
    for (int face : {StarMeshBuilder::Extrusion, StarMeshBuilder::Back, StarMeshBuilder::Front})
        if (const FaceRecord* record = this->face(face); record && record->on) {
            MakeTextureForFace(face);
            mGeometry.drawFace(face, frontFace(), backFace(), record->mappedUnits);
        }
}

void ZTGLStar::DrawSelectedFaces(const QList<int>& faces)
{
    for (int face : faces)
        if (GetMapOnFromFace(face))
            mGeometry.drawFace(face, frontFace(), backFace(), {});
}
