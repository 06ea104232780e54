#pragma once

#include "ObjectKinds/PrimitiveGeometry.h"
#include "Objects/ZTGLObject.h"

#include <initializer_list>

// What a primitive solid says about itself: the class name it is stored under, its faces' English names
// in face order, the parameters of its own (beyond the general 0 to 16) and whether it keeps size Z.
struct PrimitiveDescription
{
    QString className;
    QStringList faceNames;
    QList<int> ownParameters;
    bool withSizeZ = true;
};

// The part of every primitive solid that does not depend on its shape: reading its cast dictionary and
// building once the object is complete, the stored class name, the faces and parameters it accepts, a
// rebuild when the slice count changes, and drawing faces in the kind's order.
class ZTGLPrimitive : public ZTGLObject
{
public:
    ~ZTGLPrimitive() override;

    bool initWithSpriteCastDict(ObjectSprite* sprite, const Dict& castDict) override;
    // Both from kindCastDictHoldingSurfaces(), where a kind adds its own keys.
    Dict GetCastDict() const final;
    BinaryPropertyListWriter::Ref WriteCastDict(BinaryPropertyListWriter& writer) const final;
    bool CanMapFace(int face) const override;
    bool AcceptsValuesOnPos(int indexOrTag) const override;
    void Init3DParametersArray() override;
    void SetSlices(int slices) override;

    const PrimitiveGeometry& geometry() const { return mGeometry; }

protected:
    ZTGLPrimitive(std::unique_ptr<PrimitiveMeshBuilder> builder, PrimitiveDescription description);

    // Runs after the base initialiser and before the first build: kinds that take values from a new
    // object's dictionary or from its pictures do it here.
    virtual void prepareFirstBuild(ObjectSprite* sprite, const Dict& castDict);
    // The cast dictionary with `surfaces` as the faces' array (castDictHoldingSurfaces()) and the class
    // name; a kind with keys of its own adds them.
    virtual Dict kindCastDictHoldingSurfaces(Value surfaces) const;
    // Folds the start and sweep angles of a wedge kept in mParameter1 and mParameter2, as each full build of
    // the pie, cone and torus does (PrimitiveMeshBuilder::foldAngle).
    void foldWedgeAngles();
    // Draws each face of `order` that is on, with its textures.
    void drawFacesThatAreOn(std::initializer_list<int> order);
    // Draws the faces' outlines for the selection, without textures; with `onlyFacesThatAreOn` a face
    // that is off is left out.
    void drawSelection(const QList<int>& faces, bool onlyFacesThatAreOn);

    PrimitiveGeometry mGeometry;

private:
    PrimitiveDescription mDescription;
};
