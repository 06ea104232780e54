/*
 * Keeps a primitive's faces in step with its settings while putting off the work. A rebuild
 * request only stores the inputs and marks the face; the mesh is built when mesh() or drawFace()
 * next needs it, and drawFace() uploads it before drawing. Pending inputs and the pending upload
 * are tracked apart, because a mesh can be looked at without being drawn. The static functions at
 * the end answer questions about face names and parameters and share only the table of translated
 * names.
 */
#include "ObjectKinds/PrimitiveGeometry.h"

#include "Objects/ZTGLObject.h"

#include <GL/gl.h>

#include <QCoreApplication>
#include <QMutex>

#include <algorithm>
#include <vector>

namespace {

// Every object of a kind names its faces alike, and a document may hold thousands of them: they share one
// array of the names, made once. The names are few, fixed by the kinds and the language.
struct PrimitiveLocalisedFaceNames
{
    // The lookup key: the whole list must match, in the same order.
    QStringList english;
    Value localised;
};

// The localised names of faces named `englishFaceNames` in English, made once for every object of a kind.
Value primitiveLocalisedFaceNames(const QStringList& englishFaceNames)
{
    static QMutex guard;
    static std::vector<PrimitiveLocalisedFaceNames> made;
    // Held until the return value has been copied out, since another thread's push_back could move
    // the entries.
    const QMutexLocker lock(&guard);
    for (const PrimitiveLocalisedFaceNames& names : made) {
        if (names.english == englishFaceNames)
            return names.localised;
    }
    // The translation in force at the first request is kept for the life of the process; a
    // translator installed later does not change it.
    ValueArray names;
    for (const QString& name : englishFaceNames)
        names.push_back(Value(QCoreApplication::translate("FaceNames", name.toUtf8().constData())));
    made.push_back({englishFaceNames, Value(std::move(names))});
    return made.back().localised;
}

} // namespace

// The builder must not be null. The other members ask mBuilder for its face count, which works
// because mBuilder is declared, and so initialised, before them.
PrimitiveGeometry::PrimitiveGeometry(std::unique_ptr<PrimitiveMeshBuilder> builder)
    : mBuilder(std::move(builder)), mPendingInputs(static_cast<size_t>(mBuilder->faceCount())),
      mBuildCounts(static_cast<size_t>(mBuilder->faceCount()), 0),
      mUploadPending(static_cast<size_t>(mBuilder->faceCount()), false)
{
}

PrimitiveInputs PrimitiveGeometry::inputsOf(const ZTGLObject& object, const std::array<float, 5>& parameters)
{
    PrimitiveInputs inputs;
    inputs.slices = object.GetSlices();
    inputs.smoothSurface = object.GetSmoothSurface();
    inputs.frontFaceCounterClockwise = object.frontFace() == GL_CCW;
    inputs.radius = object.GetRadius();
    inputs.parameters = parameters;
    inputs.halfWidth = object.sizeW2();
    inputs.halfHeight = object.sizeH2();
    // Faces beyond the seven slots are left out, and a face without a record keeps projection 0.
    for (int f = 0; f < std::min(object.totSurfaces(), PrimitiveInputs::kMaxFaces); ++f)
        if (const FaceRecord* record = object.face(f))
            inputs.projections[static_cast<size_t>(f)] = record->projection;
    return inputs;
}

void PrimitiveGeometry::rebuildFace(int face, const PrimitiveInputs& inputs)
{
    if (face >= 0 && face < faceCount())
        awaitBuild(static_cast<size_t>(face), std::make_shared<const PrimitiveInputs>(inputs));
}

void PrimitiveGeometry::awaitBuild(size_t face, std::shared_ptr<const PrimitiveInputs> inputs)
{
    // A newer request replaces inputs still waiting, so three requests before the next look cost
    // one build, from the last inputs, while the count rises by three.
    mPendingInputs[face] = std::move(inputs);
    ++mBuildCounts[face];
    mUploadPending[face] = true;
}

void PrimitiveGeometry::buildPendingFace(size_t face) const
{
    if (!mPendingInputs[face])
        return;
    // Makes room for all faces at once and only once, so references handed out by mesh() keep
    // pointing at their face; a later build changes what they show.
    if (mMeshes.empty())
        mMeshes.resize(mPendingInputs.size());
    // Over the last build's arrays: dragging a slider rebuilds a face on every step.
    mBuilder->buildFaceInto(static_cast<int>(face), *mPendingInputs[face], mMeshes[face]);
    // Marks the face as built and lets go of its share of the inputs, which are freed with the
    // last face that waited on them.
    mPendingInputs[face].reset();
}

void PrimitiveGeometry::rebuildAllFaces(const PrimitiveInputs& inputs)
{
    const auto shared = std::make_shared<const PrimitiveInputs>(inputs);
    for (size_t face = 0; face < mPendingInputs.size(); ++face)
        awaitBuild(face, shared);
}

const FaceMesh& PrimitiveGeometry::mesh(int face) const
{
    static const FaceMesh kNone;
    if (face < 0 || face >= faceCount())
        return kNone;
    buildPendingFace(static_cast<size_t>(face));
    // The list is empty as long as no face of this object has been built.
    return mMeshes.empty() ? kNone : mMeshes[static_cast<size_t>(face)];
}

int PrimitiveGeometry::buildCount(int face) const
{
    return face >= 0 && face < faceCount() ? mBuildCounts[static_cast<size_t>(face)] : 0;
}

void PrimitiveGeometry::drawFace(int face, unsigned frontWinding, unsigned backWinding,
                                 const std::vector<int>& textureUnits)
{
    if (face < 0 || face >= faceCount())
        return;
    const auto f = static_cast<size_t>(face);
    // mesh() carries out a waiting build first, so the upload gets the latest geometry. Cleared
    // only here, since a build made by a mere look has not reached the buffers.
    if (mUploadPending[f]) {
        mBuffers.upload(face, mesh(face));
        mUploadPending[f] = false;
    }
    mBuffers.draw(face, frontWinding, backWinding, textureUnits);
}

bool PrimitiveGeometry::initWithFaceNames(ZTGLObject& object, ObjectSprite* sprite, const Dict& castDict,
                                          const QStringList& englishFaceNames)
{
    const Value faceNames = primitiveLocalisedFaceNames(englishFaceNames);
    return object.initWithFaces(sprite, castDict, static_cast<int>(englishFaceNames.size()),
                                faceNames.array());
}

void PrimitiveGeometry::setParameterFlags(CastParameterFlags& flags, const QList<int>& own, bool withSizeZ)
{
    // Starts from zero, so flags left by an earlier call do not survive.
    flags.fill(0);
    for (int i = 0; i <= 16; ++i)
        flags[static_cast<size_t>(i)] = 1;
    flags[75] = 1;
    if (!withSizeZ)
        flags[8] = 0;
    // Applied last, so an index listed by the kind is set whatever came before. The index is not
    // checked and must lie within the table.
    for (int i : own)
        flags[static_cast<size_t>(i)] = 1;
}

bool PrimitiveGeometry::acceptsValuesOnPos(int indexOrTag, const QList<int>& own, bool withSizeZ)
{
    if (indexOrTag == kReceiveLightsTag)
        return true;
    // Decided before `own` is looked at, so a kind without size Z refuses 8 even if its list holds
    // it.
    if (indexOrTag == 8 && !withSizeZ)
        return false;
    if (indexOrTag >= 0 && indexOrTag <= 16)
        return true;
    return std::find(own.begin(), own.end(), indexOrTag) != own.end();
}
