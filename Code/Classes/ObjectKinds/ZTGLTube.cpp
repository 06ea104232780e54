#include "ZTGLTube.h"

#include "TubeMeshBuilder.h"

namespace {
constexpr int kInnerRadius = 57;
} // namespace

ZTGLTube::ZTGLTube() : mGeometry(std::make_unique<TubeMeshBuilder>()) {}

ZTGLTube::~ZTGLTube()
{
    mCanDraw = false;
}

bool ZTGLTube::initWithSpriteCastDict(ObjectSprite* sprite, const Dict& castDict)
{
    gEndMakeObject = false;
    const Dict dict =
        PrimitiveGeometry::castDictWithFaces(castDict, {"Front", "Back", "External", "Internal"});
    if (!ZTGLObject::initWithSpriteCastDict(sprite, dict))
        return false;
    Init3DParametersArray();
    mParameter1 = 30.0f;
    gEndMakeObject = true;
    CreateLists();
    return true;
}

Dict ZTGLTube::GetCastDict() const
{
    Dict dict = ZTGLObject::GetCastDict();
    dict.set("className", QStringLiteral("ZTGLTube"));
    return dict;
}

void ZTGLTube::GetCastParameterFlags(CastParameterFlags& flags)
{
    PrimitiveGeometry::setParameterFlags(flags, {kInnerRadius});
}

bool ZTGLTube::CanMapFace(int face) const
{
    return face >= 0 && face < TubeMeshBuilder::FaceCount;
}

bool ZTGLTube::AcceptsValuesOnPos(int indexOrTag) const
{
    return PrimitiveGeometry::acceptsValuesOnPos(indexOrTag, {kInnerRadius});
}

void ZTGLTube::Init3DParametersArray()
{
    m3DParametersArray = {kInnerRadius};
}

void ZTGLTube::CreateLists()
{
    if (!gEndMakeObject)
        return;
    mGeometry.rebuildAllFaces(inputs());
}

void ZTGLTube::SetDefaultFillMode()
{
    for (int face : {TubeMeshBuilder::External, TubeMeshBuilder::Internal})
        for (int unit : {0, 1})
            SetTexFillModeFaceIndexTexIndex(2, face, unit);
}

void ZTGLTube::SetSlices(int slices)
{
    ZTGLObject::SetSlices(slices);
    CreateLists();
}

void ZTGLTube::SetTimeParameterTo(int index, float value)
{
    if (index == kInnerRadius)
        mParameter1 = value;
    else
        ZTGLObject::SetTimeParameterTo(index, value);
}

float ZTGLTube::GetTimeParameter(int index) const
{
    return index == kInnerRadius ? mParameter1 : ZTGLObject::GetTimeParameter(index);
}

// The outer side does not depend on the inner radius nor on the width, so it is never rebuilt here. A
// face that is off keeps its old geometry until the next full build.
bool ZTGLTube::UpdateGeometryForCurrentValues()
{
    mParameter1 = mTimeParameters[kInnerRadius];
    const bool changed = mSizeW2 != gOldSideSizeW2 || mParameter1 != gOldParameter1;
    gOldSideSizeW2 = mSizeW2;
    gOldParameter1 = mParameter1;
    if (changed && gEndMakeObject)
        for (int face : {TubeMeshBuilder::Internal, TubeMeshBuilder::Back, TubeMeshBuilder::Front})
            if (GetMapOnFromFace(face))
                mGeometry.rebuildFace(face, inputs());
    return changed;
}

void ZTGLTube::DrawFaces()
{
    UpdateGeometryForCurrentValues();
    for (int face : {TubeMeshBuilder::External, TubeMeshBuilder::Internal, TubeMeshBuilder::Back,
                     TubeMeshBuilder::Front})
        if (const FaceRecord* record = this->face(face); record && record->on) {
            MakeTextureForFace(face);
            mGeometry.drawFace(face, frontFace(), backFace(), record->mappedUnits);
        }
}

void ZTGLTube::DrawSelectedFaces(const QList<int>& faces)
{
    for (int face : faces)
        if (GetMapOnFromFace(face))
            mGeometry.drawFace(face, frontFace(), backFace(), {});
}
