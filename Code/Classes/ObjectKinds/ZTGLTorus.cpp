/*
 * Builds and draws a ring with a single face from the parameters 61 to 63. The slots mParameter1
 * to mParameter3 feed the mesh, while the gTorus fields keep the frame's values as they came, for
 * comparison with the next frame. Only CreateLists folds the angles.
 */
#include "ObjectKinds/ZTGLTorus.h"

#include "ObjectKinds/TorusMeshBuilder.h"

namespace {
const QList<int> kTorusParameters = {61, 62, 63};

// Every object of the kind shares one description.
const PrimitiveDescription& torusDescription()
{
    static const PrimitiveDescription description{"ZTGLTorus", {"External"}, kTorusParameters};
    return description;
}
} // namespace

ZTGLTorus::ZTGLTorus() : ZTGLPrimitive(std::make_unique<TorusMeshBuilder>(), torusDescription()) {}

void ZTGLTorus::GetCastParameterFlags(CastParameterFlags& flags)
{
    PrimitiveGeometry::setParameterFlags(flags, kTorusParameters);
}

void ZTGLTorus::CreateLists()
{
    if (!gEndMakeObject)
        return;
    // Must precede inputs(), which copies the slots.
    foldWedgeAngles();
    mGeometry.rebuildAllFaces(inputs());
}

void ZTGLTorus::SetDefaultFillMode()
{
    for (int unit : {0, 1})
        SetTexFillModeFaceIndexTexIndex(2, TorusMeshBuilder::External, unit);
}

bool ZTGLTorus::UpdateGeometryForCurrentValues()
{
    const float start = mTimeParameters[61], sweep = mTimeParameters[62], thickness = mTimeParameters[63];
    // The slots would not serve for this comparison, since folding can change them after the
    // frame's values were taken.
    const bool changed =
        start != gTorusStartAngle || sweep != gTorusSweepAngle || thickness != gTorusInternalRadius;
    gTorusStartAngle = mParameter1 = start;
    gTorusSweepAngle = mParameter2 = sweep;
    gTorusInternalRadius = mParameter3 = thickness;
    // The values are recorded by now, yet the answer is false while the face is off.
    if (!GetMapOnFromFace(TorusMeshBuilder::External))
        return false;
    if (changed && gEndMakeObject)
        mGeometry.rebuildFace(TorusMeshBuilder::External, inputs());
    return changed;
}

void ZTGLTorus::DrawFaces()
{
    UpdateGeometryForCurrentValues();
    drawFacesThatAreOn({TorusMeshBuilder::External});
}

void ZTGLTorus::DrawSelectedFaces(const QList<int>& faces)
{
    drawSelection(faces, false);
}
