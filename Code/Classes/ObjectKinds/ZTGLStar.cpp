/*
 * Keeps a star's mesh in step with its width and the parameters 58 to 60. The three plain fields
 * hold the values that inputs() hands on for building, while the gOld fields hold those of the
 * last UpdateGeometryForCurrentValues, which decides by them whether to rebuild. Loading fills the
 * plain fields through prepareFirstBuild; each draw then takes them from mTimeParameters.
 */
#include "ObjectKinds/ZTGLStar.h"

#include "ObjectKinds/StarMeshBuilder.h"

#include <cmath>

namespace {
constexpr int kInternalRadius = 58;
constexpr int kEmboss = 59;
constexpr int kExtrusion = 60;

// Every object of the kind shares one description.
const PrimitiveDescription& starDescription()
{
    static const PrimitiveDescription description{
        "ZTGLStar", {"Front", "Back", "Extrusion"}, {kInternalRadius, kEmboss, kExtrusion}};
    return description;
}
} // namespace

ZTGLStar::ZTGLStar() : ZTGLPrimitive(std::make_unique<StarMeshBuilder>(), starDescription()) {}

// A new star takes its values from its sprite's first frame; until the sprite places it, those are the
// values the object was given. A stored star keeps the internal radius it was saved with until it is drawn,
// so that its document, written again before then, is what was read.
void ZTGLStar::prepareFirstBuild(ObjectSprite*, const Dict& castDict)
{
    if (castDict.getBool("newObject")) {
        gInternalRadius = mTimeParameters[kInternalRadius];
        gEmboss = mTimeParameters[kEmboss];
        gExtrusion = mTimeParameters[kExtrusion];
    } else if (const float stored = castDict.getFloat("gInternalRadius"); std::isfinite(stored)) {
        // Only the radius is read back, the one value that kindCastDictHoldingSurfaces adds; a
        // number that is not finite leaves the field as it was.
        gInternalRadius = stored;
    }
}

Dict ZTGLStar::kindCastDictHoldingSurfaces(Value surfaces) const
{
    Dict dict = ZTGLPrimitive::kindCastDictHoldingSurfaces(std::move(surfaces));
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

void ZTGLStar::CreateLists()
{
    if (!gEndMakeObject)
        return;
    mGeometry.rebuildAllFaces(inputs());
}

// For the star's own parameters this changes the field alone: nothing is rebuilt, and the next
// draw overwrites it with the value in mTimeParameters.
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
    // Compared with the gOld copies and not with the plain fields, which SetTimeParameterTo may
    // have changed since the last call. With a last radius of 40, a setter's 55 and a frame's 40,
    // the radius does not count as changed.
    const bool changed =
        mSizeW2 != gOldSideSizeW2 || mTimeParameters[kInternalRadius] != gOldInternalRadius ||
        mTimeParameters[kEmboss] != gOldEmboss || mTimeParameters[kExtrusion] != gOldExtrusion;
    // Must come before the rebuild, since inputs() reads the plain fields.
    gInternalRadius = gOldInternalRadius = mTimeParameters[kInternalRadius];
    gEmboss = gOldEmboss = mTimeParameters[kEmboss];
    gExtrusion = gOldExtrusion = mTimeParameters[kExtrusion];
    gOldSideSizeW2 = mSizeW2;
    // A face that is off is passed over although the new values are already recorded, so it keeps
    // its old geometry until a later change finds it on or CreateLists rebuilds everything.
    if (changed && gEndMakeObject)
        for (int face : {StarMeshBuilder::Extrusion, StarMeshBuilder::Back, StarMeshBuilder::Front})
            if (GetMapOnFromFace(face))
                mGeometry.rebuildFace(face, inputs());
    return changed;
}

void ZTGLStar::DrawFaces()
{
    UpdateGeometryForCurrentValues();
    drawFacesThatAreOn({StarMeshBuilder::Extrusion, StarMeshBuilder::Back, StarMeshBuilder::Front});
}

void ZTGLStar::DrawSelectedFaces(const QList<int>& faces)
{
    drawSelection(faces, true);
}
