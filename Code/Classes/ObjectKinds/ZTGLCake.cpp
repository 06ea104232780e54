#include "ObjectKinds/ZTGLCake.h"

#include "ObjectKinds/PieMeshBuilder.h"

namespace {
const QList<int> kCakeParameters = {51, 52, 53};

// Every object of the kind shares one description.
const PrimitiveDescription& cakeDescription()
{
    static const PrimitiveDescription description{
        "ZTGLCake", {"Front", "Back", "Right", "Left", "External", "Internal"}, kCakeParameters};
    return description;
}
} // namespace

ZTGLCake::ZTGLCake() : ZTGLPrimitive(std::make_unique<PieMeshBuilder>(), cakeDescription()) {}

void ZTGLCake::GetCastParameterFlags(CastParameterFlags& flags)
{
    PrimitiveGeometry::setParameterFlags(flags, kCakeParameters);
}

void ZTGLCake::CreateLists()
{
    if (!gEndMakeObject)
        return;
    foldWedgeAngles();
    mGeometry.rebuildAllFaces(PrimitiveGeometry::inputsOf(*this, {mParameter1, mParameter2, mParameter3}));
}

void ZTGLCake::SetDefaultFillMode()
{
    for (int face : {PieMeshBuilder::External, PieMeshBuilder::Internal})
        for (int unit : {0, 1})
            SetTexFillModeFaceIndexTexIndex(2, face, unit);
}

bool ZTGLCake::UpdateGeometryForCurrentValues()
{
    const float start = mTimeParameters[51], sweep = mTimeParameters[52], inner = mTimeParameters[53];
    const float width = mTimeParameters[kSizeX];
    const bool changed = start != gCakeStartAngle || sweep != gCakeSweepAngle ||
                         inner != gCakeInternalRadius || (inner != 0.0f && width != gXSize);
    gCakeStartAngle = mParameter1 = start;
    gCakeSweepAngle = mParameter2 = sweep;
    gCakeInternalRadius = mParameter3 = inner;
    gXSize = width;
    if (changed)
        CreateLists();
    return changed;
}

void ZTGLCake::DrawFaces()
{
    UpdateGeometryForCurrentValues();
    drawFacesThatAreOn({PieMeshBuilder::Back, PieMeshBuilder::Right, PieMeshBuilder::Left,
                        PieMeshBuilder::Front, PieMeshBuilder::External, PieMeshBuilder::Internal});
}

void ZTGLCake::DrawSelectedFaces(const QList<int>& faces)
{
    drawSelection(faces, false);
}
