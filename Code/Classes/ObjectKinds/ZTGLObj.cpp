/*
 * Turns the bytes of an OBJ model into one drawable face and carries those bytes through saving
 * and undo. Initialisation parses the model into mMesh, and CreateLists only marks the buffers as
 * out of date. The first draw with an OpenGL context uploads the mesh, so loading needs no
 * context. A model that cannot be parsed still yields an object, which holds its data but is not
 * made ready to draw.
 */
#include "ObjectKinds/ZTGLObj.h"

#include "ObjectKinds/ModelObjectSize.h"
#include "ObjectKinds/ObjParser.h"
#include "ObjectKinds/PrimitiveGeometry.h"
#include "Objects/ObjectSprite.h"
#include "Objects/UnshownObjects.h"
#include "Platform/System/Log.h"

#include <QOpenGLContext>

ZTGLObj::ZTGLObj() = default;

ZTGLObj::~ZTGLObj()
{
    mCanDraw = false;
}

void ZTGLObj::GetCastParameterFlags(CastParameterFlags& flags)
{
    PrimitiveGeometry::setParameterFlags(flags, {});
}

bool ZTGLObj::initWithSpriteCastDict(ObjectSprite* sprite, const Dict& castDict)
{
    mCanDraw = false;
    gEndMakeObject = false;
    // Binary data is preferred when both forms are present. An object read from text is saved with
    // both, so the next load takes the bytes and does not fill g3DString.
    if (castDict.value("objData").isData()) {
        gObjData = castDict.getData("objData");
    } else if (castDict.value("g3DString").isString()) {
        g3DString = castDict.getString("g3DString");
        gObjData = g3DString.toUtf8();
    } else {
        Log::write("ZTGLObj NO gObjData");
        return false;
    }
    std::string error;
    const std::optional<ObjParser::Result> parsed = ObjParser::parse(
        {reinterpret_cast<const uint8_t*>(gObjData.constData()), size_t(gObjData.size())}, &error);
    static const QStringList englishFaceNames = {"External"};
    // The common setup runs before the parse result is looked at, so an object with an unusable
    // model still has its face, surfaces and other settings to save.
    if (!PrimitiveGeometry::initWithFaceNames(*this, sprite, castDict, englishFaceNames))
        return false;
    // The document keeps the model's bytes even when they make no model: they are the user's, and saving
    // writes them back as they came.
    if (!parsed) {
        const QString reason = QString::fromStdString(error);
        Log::write(QStringLiteral("ZTGLObj cannot use its model: %1").arg(reason));
        UnshownObjects::note(
            sprite ? sprite->spriteName() : QString(),
            QStringLiteral("its OBJ model cannot be shown (%1); it is kept as it is").arg(reason));
        // Success is reported so that the object stays in the document. Returning before
        // gEndMakeObject is set keeps CreateLists from asking for an upload of an empty mesh.
        return true;
    }
    mMesh = parsed->mesh;
    // Only a new object takes its size from the model; one read from a document keeps the size
    // stored with its sprite. The mesh itself is scaled to -1..1, so the model's proportions
    // survive only through these three values.
    if (castDict.getBool("newObject") && sprite) {
        const std::array<float, 3> half = ModelObjectSize::halfSizesForNewObject(parsed->halfExtents);
        sprite->SetTimeParameterTo(kSizeX, 2.0f * half[0]);
        sprite->SetTimeParameterTo(kSizeY, 2.0f * half[1]);
        sprite->SetTimeParameterTo(kSizeZ, 2.0f * half[2]);
    }
    gEndMakeObject = true;
    CreateLists();
    mCanDraw = true;
    return true;
}

Dict ZTGLObj::GetCastDict() const
{
    Dict dict = ZTGLObject::GetCastDict();
    dict.set("className", "ZTGLObj");
    // The test is for null, not for empty, so text that was present but empty is written back too.
    if (!g3DString.isNull())
        dict.set("g3DString", g3DString);
    if (!gObjData.isNull())
        dict.set("objData", gObjData);
    return dict;
}

Dict ZTGLObj::GetUndoCastDictWithKeys(const QStringList& keys) const
{
    Dict dict = ZTGLObject::GetUndoCastDictWithKeys(keys);
    dict.set("className", "ZTGLObj");
    // An undo snapshot carries the model only when its key is asked for, which keeps snapshots of
    // other edits small.
    if (keys.contains("g3DString") && !g3DString.isNull())
        dict.set("g3DString", g3DString);
    if (keys.contains("objData") && !gObjData.isNull())
        dict.set("objData", gObjData);
    return dict;
}

bool ZTGLObj::AcceptsValuesOnPos(int indexOrTag) const
{
    return PrimitiveGeometry::acceptsValuesOnPos(indexOrTag, {}, true);
}

void ZTGLObj::CreateLists()
{
    if (gEndMakeObject)
        mBuffersNeedUpload = true;
}

void ZTGLObj::uploadBuffersIfNeeded()
{
    // Without a current context the mark stays set, and a later draw tries again.
    if (!mBuffersNeedUpload || !QOpenGLContext::currentContext())
        return;
    mBuffers.upload(0, mMesh);
    mBuffersNeedUpload = false;
}

void ZTGLObj::DrawFaces()
{
    if (!mCanDraw || !GetMapOnFromFace(0))
        return;
    MakeTextureForFace(0);
    DrawFace(0);
}

void ZTGLObj::DrawFace(int face)
{
    const FaceRecord* record = this->face(face);
    if (face != 0 || !record)
        return;
    uploadBuffersIfNeeded();
    mBuffers.draw(0, frontFace(), backFace(), record->mappedUnits);
}

void ZTGLObj::DrawSelectedFaces(const QList<int>& faces)
{
    if (faces.contains(0) && GetMapOnFromFace(0)) {
        uploadBuffersIfNeeded();
        mBuffers.draw(0, frontFace(), backFace(), {});
    }
}
