/*
 * Holds what the solid and flat primitives share: initialisation, saving, slices and the drawing
 * loops. A subclass supplies a mesh builder and a description, and its CreateLists does the
 * building. That method must do nothing while gEndMakeObject is false, because initialisation
 * relies on this to build only once.
 */
#include "ObjectKinds/ZTGLPrimitive.h"

ZTGLPrimitive::ZTGLPrimitive(std::unique_ptr<PrimitiveMeshBuilder> builder, PrimitiveDescription description)
    : mGeometry(std::move(builder)), mDescription(std::move(description))
{
}

ZTGLPrimitive::~ZTGLPrimitive()
{
    mCanDraw = false;
}

bool ZTGLPrimitive::initWithSpriteCastDict(ObjectSprite* sprite, const Dict& castDict)
{
    gEndMakeObject = false;
    if (!PrimitiveGeometry::initWithFaceNames(*this, sprite, castDict, mDescription.faceNames))
        return false;
    Init3DParametersArray();
    // This hook must come after the faces are set up, since a subclass may read their textures,
    // and before the build, which uses the sizes it sets.
    prepareFirstBuild(sprite, castDict);
    gEndMakeObject = true;
    CreateLists();
    return true;
}

void ZTGLPrimitive::prepareFirstBuild(ObjectSprite*, const Dict&) {}

Dict ZTGLPrimitive::GetCastDict() const
{
    // Both ways of saving go through kindCastDictHoldingSurfaces, so they agree on the class name;
    // the one with a writer starts from an empty surfaces value instead of the finished array.
    return kindCastDictHoldingSurfaces(Value(GetSurfacesArray()));
}

BinaryPropertyListWriter::Ref ZTGLPrimitive::WriteCastDict(BinaryPropertyListWriter& writer) const
{
    return writeCastDictHoldingSurfaces(writer, kindCastDictHoldingSurfaces(Value()));
}

Dict ZTGLPrimitive::kindCastDictHoldingSurfaces(Value surfaces) const
{
    Dict dict = castDictHoldingSurfaces(std::move(surfaces));
    dict.set(QStringLiteral("className"), mDescription.className);
    return dict;
}

bool ZTGLPrimitive::CanMapFace(int face) const
{
    return face >= 0 && face < mGeometry.faceCount();
}

bool ZTGLPrimitive::AcceptsValuesOnPos(int indexOrTag) const
{
    return PrimitiveGeometry::acceptsValuesOnPos(indexOrTag, mDescription.ownParameters,
                                                 mDescription.withSizeZ);
}

void ZTGLPrimitive::Init3DParametersArray()
{
    m3DParametersArray = mDescription.ownParameters;
}

void ZTGLPrimitive::SetSlices(int slices)
{
    ZTGLObject::SetSlices(slices);
    CreateLists();
}

void ZTGLPrimitive::foldWedgeAngles()
{
    mParameter1 = PrimitiveMeshBuilder::foldAngle(mParameter1);
    mParameter2 = PrimitiveMeshBuilder::foldAngle(mParameter2);
}

void ZTGLPrimitive::drawFacesThatAreOn(std::initializer_list<int> order)
{
    // Faces are drawn in the order given by the caller. A number without a record is skipped.
    for (int face : order)
        if (const FaceRecord* record = this->face(face); record && record->on) {
            MakeTextureForFace(face);
            mGeometry.drawFace(face, frontFace(), backFace(), record->mappedUnits);
        }
}

void ZTGLPrimitive::drawSelection(const QList<int>& faces, bool onlyFacesThatAreOn)
{
    for (int face : faces)
        if (!onlyFacesThatAreOn || GetMapOnFromFace(face))
            mGeometry.drawFace(face, frontFace(), backFace(), {});
}
