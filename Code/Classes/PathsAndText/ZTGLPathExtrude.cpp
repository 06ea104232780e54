/*
 * Builds and stores a solid extruded from vector outlines. Initialisation has two routes: stored
 * face and extrude arrays become the profiles, from which CreateLists makes the mesh, while a
 * dictionary without them has its outlines turned into an ExtrusionBuild whose profiles and mesh
 * are moved into the object. A change of slices goes back to the outlines, and a finished mesh is
 * announced to the buffers through meshBuilt. The shared flag gEndMakeObject holds back SetSlices
 * and CreateLists until there are profiles to work from.
 */
#include "PathsAndText/ZTGLPathExtrude.h"

#include "Objects/FrameDrawingGlobals.h"
#include "Objects/InspectorTag.h"
#include "Objects/ObjectSprite.h"
#include "PathsAndText/ExtrudeArchive.h"
#include "PathsAndText/OutlineFlatteningBudget.h"
#include "Platform/System/Log.h"

#include <GL/gl.h>
#include <GL/glext.h>

#include <QCoreApplication>

namespace {

QString faceName(const char* name)
{
    return QCoreApplication::translate("FaceNames", name);
}

// A borrowed pointer shared by the objects of this class. The offered build must stay alive until
// an object takes it or the offer is replaced.
ExtrusionBuild* gOfferedExtrusionBuild = nullptr;

} // namespace

void ZTGLPathExtrude::GetCastParameterFlags(CastParameterFlags& flags)
{
    flags.fill(0);
    for (int i = 0; i <= 16; ++i)
        flags[i] = 1;
    flags[kLinkOffset] = 1;
}

Dict ZTGLPathExtrude::newCastDict(const SVGPathDict& outline)
{
    // Without face and extrude arrays the object is built from the outline, and newObject lets it
    // write its built size to the sprite.
    return Dict{{"className", QStringLiteral("ZTGLPathExtrude")},
                {"gPaths", ExtrudeArchive::writeOutlines({outline})},
                {"newObject", true}};
}

void ZTGLPathExtrude::offerBuild(ExtrusionBuild* build)
{
    gOfferedExtrusionBuild = build;
}

bool ZTGLPathExtrude::AcceptsValuesOnPos(int indexOrTag) const
{
    return (indexOrTag >= 0 && indexOrTag <= 16) || indexOrTag == InspectorTag::kReceiveLights;
}

bool ZTGLPathExtrude::initWithSpriteCastDict(ObjectSprite* sprite, const Dict& castDict)
{
    Dict dict = castDict;
    // Lowered before the base class runs, so a call to SetSlices or CreateLists from there builds
    // nothing before the outlines are read.
    gEndMakeObject = false;
    mTotSurfaces = 3;
    mCanDraw = false;
    // Set in the copy, so the surface count and the face names are these whatever the given
    // dictionary holds.
    dict.set("mTotSurfaces", 3);
    dict.set("faceNames", ValueArray{faceName("Front"), faceName("Back"), faceName("Extrusion")});
    if (!ZTGLObject::initWithSpriteCastDict(sprite, dict))
        return false;
    mFaces[kFront].drawPrimitive = GL_TRIANGLES;
    mFaces[kBack].drawPrimitive = GL_TRIANGLES;
    mFaces[kExtrusion].drawPrimitive = GL_QUADS;
    std::optional<std::vector<SVGPathDict>> outlines = ExtrudeArchive::readOutlines(castDict.value("gPaths"));
    if (!outlines) {
        Log::write(QStringLiteral("ZTGLPathExtrude gPaths of object %1 is nil")
                       .arg(sprite ? sprite->spriteName() : QString()));
        return false;
    }
    mOutlines = std::move(*outlines);
    if (castDict.contains("mFaceArray") && castDict.contains("mExtrudeArray")) {
        mProfiles.setArrays(ExtrudeArchive::readFaceArray(castDict.getArray("mFaceArray")),
                            ExtrudeArchive::readExtrudeArray(castDict.getArray("mExtrudeArray")));
        // Has to precede CreateLists, which returns at once while the flag is down.
        gEndMakeObject = true;
        CreateLists();
        return true;
    }
    // Only a new object sets the sprite's size, so a loaded one keeps its own. The stored sizes
    // are halves: 30 in mSizeW2 gives a width of 60. A failed build does not fail the
    // initialisation; the object stays undrawn.
    if (createListWithPaths() && castDict.getBool("newObject") && sprite) {
        sprite->SetTimeParameterTo(kSizeX, mSizeW2 * 2.0f);
        sprite->SetTimeParameterTo(kSizeX + 1, mSizeH2 * 2.0f);
        sprite->SetTimeParameterTo(kSizeX + 2, mSizeD2 * 2.0f);
    }
    return true;
}

bool ZTGLPathExtrude::createListWithPaths()
{
    return adoptBuild(takeOrMakeBuild());
}

ExtrusionBuild ZTGLPathExtrude::takeOrMakeBuild() const
{
    // The offer is taken only if it was made from the same outlines, slices and normal direction.
    // Otherwise it stays in place and a build is made here.
    if (gOfferedExtrusionBuild && gOfferedExtrusionBuild->isBuildOf(mOutlines, mSlices, mInvertNormals)) {
        ExtrusionBuild taken = std::move(*gOfferedExtrusionBuild);
        gOfferedExtrusionBuild = nullptr;
        return taken;
    }
    return ExtrusionBuild::of(mOutlines, mSlices, mInvertNormals);
}

bool ZTGLPathExtrude::adoptBuild(ExtrusionBuild&& build)
{
    // Taken back before the outcome is tested, so the object still holds its outlines for saving
    // when nothing could be built.
    mOutlines = std::move(build.outlines());
    logUnbuilt(build);
    if (build.outcome() != ExtrusionBuild::Outcome::Built)
        return false;
    // The colours of the drawing are the object's first colours; later builds keep what the user chose.
    if (const std::optional<RGBAColor> cap = build.profiles().capColor()) {
        SetColorToFace(*cap, kFront);
        SetColorToFace(*cap, kBack);
    }
    if (const std::optional<RGBAColor> wall = build.profiles().wallColor())
        SetColorToFace(*wall, kExtrusion);
    gEndMakeObject = true;
    // Comes after the colours because it moves the profiles they are read from out of the build.
    keepBuild(std::move(build));
    return true;
}

void ZTGLPathExtrude::keepBuild(ExtrusionBuild&& build)
{
    mProfiles = std::move(build.profiles());
    // Read from the object's own profiles, since those of the build have just been moved away.
    mSizeW2 = mProfiles.halfWidth();
    mSizeH2 = mProfiles.halfHeight();
    mMesh = std::move(build.mesh());
    meshBuilt();
}

void ZTGLPathExtrude::meshBuilt()
{
    mBuffers.meshChanged();
    mCanDraw = true;
}

void ZTGLPathExtrude::logUnbuilt(const ExtrusionBuild& build)
{
    // Unfilled caps are logged but still count as built, so the object is kept and drawn. Other
    // outcomes leave no entry here.
    if (build.outcome() == ExtrusionBuild::Outcome::OverBudget)
        logOverBudget();
    else if (build.outcome() == ExtrusionBuild::Outcome::Built && !build.capsBuilt())
        logCapsNotFilled(build.mesh());
}

void ZTGLPathExtrude::logOverBudget()
{
    // Outlines from a document are bounded as an import bounds a drawing; they stay stored, undrawn.
    Log::write(QStringLiteral("ZTGLPathExtrude outlines would flatten to more than %1 segments")
                   .arg(OutlineFlatteningBudget::kMaxSegments));
}

void ZTGLPathExtrude::logCapsNotFilled(const ExtrusionMesh& mesh)
{
    Log::write(QStringLiteral("Error Path Extrude Tessellation, %1").arg(mesh.error()));
}

Dict ZTGLPathExtrude::GetCastDict() const
{
    Dict dict = ZTGLObject::GetCastDict();
    dict.set("className", QStringLiteral("ZTGLPathExtrude"));
    dict.set("gPaths", ExtrudeArchive::writeOutlines(mOutlines));
    dict.set("mFaceArray", ExtrudeArchive::writeFaceArray(mProfiles.faceArray()));
    dict.set("mExtrudeArray", ExtrudeArchive::writeExtrudeArray(mProfiles.extrudeArray()));
    return dict;
}

Dict ZTGLPathExtrude::GetUndoCastDictWithKeys(const QStringList& keys) const
{
    Dict dict = ZTGLObject::GetUndoCastDictWithKeys(keys);
    dict.set("className", QStringLiteral("ZTGLPathExtrude"));
    // The outlines are added only when asked for, so an undo step for other values does not carry
    // them.
    if (keys.contains("gPaths"))
        dict.set("gPaths", ExtrudeArchive::writeOutlines(mOutlines));
    return dict;
}

float ZTGLPathExtrude::GetDeltaX(float* min, float* max) const
{
    if (min)
        *min = mProfiles.minX();
    if (max)
        *max = mProfiles.maxX();
    // The result is the middle of the extent, not its width: limits of -10 and 30 give 10. Either
    // pointer may be null.
    return (mProfiles.minX() + mProfiles.maxX()) * 0.5f;
}

float ZTGLPathExtrude::GetDeltaY(float* min, float* max) const
{
    if (min)
        *min = mProfiles.minY();
    if (max)
        *max = mProfiles.maxY();
    return (mProfiles.minY() + mProfiles.maxY()) * 0.5f;
}

void ZTGLPathExtrude::SetSlices(int slices)
{
    // Remembered before the base class changes mSlices, so a refused value can be put back.
    const int kept = mSlices;
    ZTGLObject::SetSlices(slices);
    if (!gEndMakeObject || mOutlines.empty())
        return;
    // Uses mSlices rather than the argument, so the build follows the value the base class stored.
    ExtrusionBuild build = ExtrusionBuild::ofPrepared(mOutlines, mSlices, mInvertNormals);
    logUnbuilt(build);
    if (build.tooComplex()) {
        // Refused as a drawing this complex is refused: the object keeps its slices and what it built.
        ZTGLObject::SetSlices(kept);
        return;
    }
    keepBuild(std::move(build));
}

void ZTGLPathExtrude::CreateLists()
{
    if (!gEndMakeObject)
        return;
    // Works from the existing profiles without going back to the outlines. A failure is logged,
    // and the buffers are still told that the mesh changed.
    if (!mMesh.build(mProfiles, mInvertNormals))
        logCapsNotFilled(mMesh);
    meshBuilt();
}
