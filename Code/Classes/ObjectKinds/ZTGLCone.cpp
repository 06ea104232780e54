/*
 * Builds and draws a cone whose start angle, sweep and top radius can change from frame to frame.
 * DrawFaces first copies the current time parameters into the fields, rebuilding through
 * CreateLists if one has moved, and then draws the faces that are on. CreateLists corrects the
 * values before the mesh builder gets them.
 */
#include "ObjectKinds/ZTGLCone.h"

#include "ObjectKinds/ConeMeshBuilder.h"

namespace {
const QList<int> kConeParameters = {54, 55, 56};

// Every object of the kind shares one description.
const PrimitiveDescription& coneDescription()
{
    static const PrimitiveDescription description{
        "ZTGLCone", {"Top", "Base", "Left", "Right", "External"}, kConeParameters};
    return description;
}
} // namespace

ZTGLCone::ZTGLCone() : ZTGLPrimitive(std::make_unique<ConeMeshBuilder>(), coneDescription()) {}

void ZTGLCone::GetCastParameterFlags(CastParameterFlags& flags)
{
    PrimitiveGeometry::setParameterFlags(flags, kConeParameters);
}

void ZTGLCone::CreateLists()
{
    if (!gEndMakeObject)
        return;
    foldWedgeAngles();
    if (mParameter3 < 0.0f)
        mParameter3 = 0.0f;
    mGeometry.rebuildAllFaces(PrimitiveGeometry::inputsOf(*this, {mParameter1, mParameter2, mParameter3}));
}

void ZTGLCone::SetDefaultFillMode()
{
    for (int unit : {0, 1})
        SetTexFillModeFaceIndexTexIndex(2, ConeMeshBuilder::External, unit);
}

bool ZTGLCone::UpdateGeometryForCurrentValues()
{
    const float start = mTimeParameters[54], sweep = mTimeParameters[55], top = mTimeParameters[56];
    // The comparison uses the raw values of the last call, not mParameter1 to mParameter3, because
    // CreateLists alters those. With a top radius of -5, mParameter3 becomes 0 while
    // gConeSmallRadius stays -5, so the next frame finds no change; comparing with mParameter3
    // would rebuild on every draw.
    const bool changed = start != gConeStartAngle || sweep != gConeSweepAngle || top != gConeSmallRadius;
    gConeStartAngle = mParameter1 = start;
    gConeSweepAngle = mParameter2 = sweep;
    gConeSmallRadius = mParameter3 = top;
    if (changed)
        CreateLists();
    return changed;
}

void ZTGLCone::DrawFaces()
{
    UpdateGeometryForCurrentValues();
    drawFacesThatAreOn({ConeMeshBuilder::Base, ConeMeshBuilder::Top, ConeMeshBuilder::External,
                        ConeMeshBuilder::Right, ConeMeshBuilder::Left});
}

void ZTGLCone::DrawSelectedFaces(const QList<int>& faces)
{
    // Selected faces are drawn even when they are switched off.
    drawSelection(faces, false);
}
