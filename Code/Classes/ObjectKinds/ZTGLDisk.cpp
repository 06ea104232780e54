#include "ZTGLDisk.h"

#include "DiskMeshBuilder.h"

ZTGLDisk::ZTGLDisk() : mGeometry(std::make_unique<DiskMeshBuilder>()) {}

ZTGLDisk::~ZTGLDisk()
{
    mCanDraw = false;
}

bool ZTGLDisk::initWithSpriteCastDict(ObjectSprite* sprite, const Dict& castDict)
{
    gEndMakeObject = false;
    const Dict dict = PrimitiveGeometry::castDictWithFaces(castDict, {"Front", "Back"});
    if (!ZTGLObject::initWithSpriteCastDict(sprite, dict))
        return false;
    gEndMakeObject = true;
    CreateLists();
    return true;
}

Dict ZTGLDisk::GetCastDict() const
{
    Dict dict = ZTGLObject::GetCastDict();
    dict.set("className", QStringLiteral("ZTGLDisk"));
    return dict;
}

void ZTGLDisk::GetCastParameterFlags(CastParameterFlags& flags)
{
    PrimitiveGeometry::setParameterFlags(flags, {});
}

bool ZTGLDisk::CanMapFace(int face) const
{
    return face >= 0 && face < DiskMeshBuilder::FaceCount;
}

bool ZTGLDisk::AcceptsValuesOnPos(int indexOrTag) const
{
    return PrimitiveGeometry::acceptsValuesOnPos(indexOrTag, {}, false);
}

void ZTGLDisk::ApplyTransformation()
{
    mSizeD2 = 1.0f;
    ZTGLObject::ApplyTransformation();
}

void ZTGLDisk::CreateLists()
{
    if (!gEndMakeObject)
        return;
    mGeometry.rebuildAllFaces(PrimitiveGeometry::inputsOf(*this, {}));
}

void ZTGLDisk::SetSlices(int slices)
{
    ZTGLObject::SetSlices(slices);
    CreateLists();
}

void ZTGLDisk::SetTimeParameterTo(int index, float value)
{
    if (index != kSizeZ)
        ZTGLObject::SetTimeParameterTo(index, value);
}

float ZTGLDisk::GetTimeParameter(int index) const
{
    return index == kSizeZ ? 0.0f : ZTGLObject::GetTimeParameter(index);
}

void ZTGLDisk::DrawFaces()
{
    for (int face : {DiskMeshBuilder::Front, DiskMeshBuilder::Back})
        if (const FaceRecord* record = this->face(face); record && record->on) {
            MakeTextureForFace(face);
            mGeometry.drawFace(face, frontFace(), backFace(), record->mappedUnits);
        }
}

void ZTGLDisk::DrawSelectedFaces(const QList<int>& faces)
{
    for (int face : faces)
        if (GetMapOnFromFace(face))
            mGeometry.drawFace(face, frontFace(), backFace(), {});
}
