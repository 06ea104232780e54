#pragma once

#include "Objects/FaceMesh.h"
#include "Objects/PrimitiveFaceBuffers.h"
#include "Objects/ZTGLObject.h"

#include <QByteArray>
#include <QString>

#include <array>

// An imported Wavefront OBJ model: one face ("External") holding the whole model, centred and scaled into
// -1..1. The object keeps the file's bytes in its CastDict ("objData"; older documents carry the text as
// "g3DString") and parses them again whenever it is made, from an import or from a document.
class ZTGLObj : public ZTGLObject
{
public:
    ZTGLObj();
    ~ZTGLObj() override;

    static int GetCastKind() { return kCastKindOBJModel; }
    static void GetCastParameterFlags(CastParameterFlags& flags);

    // Fails when the dictionary carries no file. A file that does not parse into a model gives an object
    // that draws nothing and keeps the file's bytes, noted in UnshownObjects.
    bool initWithSpriteCastDict(ObjectSprite* sprite, const Dict& castDict) override;
    Dict GetCastDict() const override;
    Dict GetUndoCastDictWithKeys(const QStringList& keys) const override;
    bool CanSmoothSurface() const override { return false; }
    // The geometry comes from the file: there are no subdivisions to choose.
    int GetSlices() const override { return -1; }
    bool CanMapFace(int face) const override { return face == 0; }
    bool AcceptsValuesOnPos(int indexOrTag) const override;

    const FaceMesh& mesh() const { return mMesh; }
    const QByteArray& objData() const { return gObjData; }

    // Marks the buffers for upload on the next draw (documents load with no context current).
    void CreateLists() override;
    // Need the stage's context current.
    void DrawFaces() override;
    void DrawFace(int face) override;
    void DrawSelectedFaces(const QList<int>& faces) override;

private:
    void uploadBuffersIfNeeded();

    QString g3DString;
    QByteArray gObjData;
    FaceMesh mMesh;
    PrimitiveFaceBuffers mBuffers;
    bool mBuffersNeedUpload = false;
};
