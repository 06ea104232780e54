#pragma once

#include "ObjectKinds/PrimitiveInputs.h"
#include "ObjectKinds/PrimitiveMeshBuilder.h"
#include "Objects/CastKind.h"
#include "Objects/FaceMesh.h"
#include "Objects/PrimitiveFaceBuffers.h"
#include "Platform/PropertyList/Value.h"

#include <QStringList>

#include <array>
#include <memory>
#include <vector>

class ObjectSprite;
class ZTGLObject;

// What the primitive solids share besides their base class: the geometry of their faces, built from
// the inputs of their last rebuild request when the face is first drawn or looked at (a document of many
// objects opens without building meshes it may never show; the builds are plain data, made and counted
// without OpenGL) and handed to vertex buffers the next time a face is drawn with a current context. Also the
// small tables every primitive answers from: face names, parameter flags, accepted parameters.
class PrimitiveGeometry
{
public:
    explicit PrimitiveGeometry(std::unique_ptr<PrimitiveMeshBuilder> builder);

    int faceCount() const { return mBuilder->faceCount(); }
    // The inputs of a build from the object's settings and the class's own parameter slots.
    static PrimitiveInputs inputsOf(const ZTGLObject& object, const std::array<float, 5>& parameters);

    // The face is built from these inputs when next needed.
    void rebuildFace(int face, const PrimitiveInputs& inputs);
    void rebuildAllFaces(const PrimitiveInputs& inputs);
    // Builds the face first when a rebuild is pending.
    const FaceMesh& mesh(int face) const;
    // How many times a rebuild of the face has been asked for, so rebuild rules can be checked.
    int buildCount(int face) const;

    // Needs a current context: uploads a face built since its last draw, then draws it.
    void drawFace(int face, unsigned frontWinding, unsigned backWinding,
                  const std::vector<int>& textureUnits);
    void releaseBuffers() { mBuffers.release(); }

    // Makes `object` (ZTGLObject::initWithFaces) with the faces named `englishFaceNames` in English, their
    // localised names an array every object of a kind shares.
    static bool initWithFaceNames(ZTGLObject& object, ObjectSprite* sprite, const Dict& castDict,
                                  const QStringList& englishFaceNames);
    // 1 for the general parameters 0 to 16 (size Z only `withSizeZ`), the link offset 75 and `own`.
    static void setParameterFlags(CastParameterFlags& flags, const QList<int>& own, bool withSizeZ = true);
    // YES for 0 to 16 (size Z only `withSizeZ`), the receive-lights tag and `own`.
    static bool acceptsValuesOnPos(int indexOrTag, const QList<int>& own, bool withSizeZ = true);
    static constexpr int kReceiveLightsTag = 1306;

private:
    std::unique_ptr<PrimitiveMeshBuilder> mBuilder;
    void awaitBuild(size_t face, std::shared_ptr<const PrimitiveInputs> inputs);
    void buildPendingFace(size_t face) const;

    // Built on demand, so filled in by the const accessor too. A document of thousands of objects shows
    // few of them at first: the meshes are held from an object's first build on, and the faces of one
    // rebuild wait on one copy of its inputs.
    mutable std::vector<FaceMesh> mMeshes;
    mutable std::vector<std::shared_ptr<const PrimitiveInputs>> mPendingInputs;
    std::vector<int> mBuildCounts;
    std::vector<bool> mUploadPending;
    PrimitiveFaceBuffers mBuffers;
};
