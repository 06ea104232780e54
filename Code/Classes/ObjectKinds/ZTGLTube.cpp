#include "ObjectKinds/ZTGLTube.h"

#include "ObjectKinds/TubeMeshBuilder.h"

namespace {
constexpr int kInnerRadius = 57;

// Every object of the kind shares one description.
const PrimitiveDescription& tubeDescription()
{
    static const PrimitiveDescription description{
        "ZTGLTube", {"Front", "Back", "External", "Internal"}, {kInnerRadius}};
    return description;
}
} // namespace

ZTGLTube::ZTGLTube() : ZTGLPrimitive(std::make_unique<TubeMeshBuilder>(), tubeDescription()) {}

// The first build uses an inner radius of 30; the frame's value takes over when the tube is drawn.
void ZTGLTube::prepareFirstBuild(ObjectSprite*, const Dict&)
{
    mParameter1 = 30.0f;
}

void ZTGLTube::GetCastParameterFlags(CastParameterFlags& flags)
{
    PrimitiveGeometry::setParameterFlags(flags, {kInnerRadius});
}

void ZTGLTube::CreateLists()
{
    if (!gEndMakeObject)
        return;
    mGeometry.rebuildAllFaces(inputs());
}

void ZTGLTube::SetDefaultFillMode()
{
    for (int face : {TubeMeshBuilder::External, TubeMeshBuilder::Internal})
        for (int unit : {0, 1})
            SetTexFillModeFaceIndexTexIndex(2, face, unit);
}

void ZTGLTube::SetTimeParameterTo(int index, float value)
{
    if (index == kInnerRadius)
        mParameter1 = value;
    else
        ZTGLObject::SetTimeParameterTo(index, value);
}

float ZTGLTube::GetTimeParameter(int index) const
{
    return index == kInnerRadius ? mParameter1 : ZTGLObject::GetTimeParameter(index);
}

// The outer side does not depend on the inner radius nor on the width, so it is never rebuilt here. A
// face that is off keeps its old geometry until the next full build.
bool ZTGLTube::UpdateGeometryForCurrentValues()
{
    mParameter1 = mTimeParameters[kInnerRadius];
    const bool changed = mSizeW2 != gOldSideSizeW2 || mParameter1 != gOldParameter1;
    gOldSideSizeW2 = mSizeW2;
    gOldParameter1 = mParameter1;
    if (changed && gEndMakeObject)
        for (int face : {TubeMeshBuilder::Internal, TubeMeshBuilder::Back, TubeMeshBuilder::Front})
            if (GetMapOnFromFace(face))
                mGeometry.rebuildFace(face, inputs());
    return changed;
}

void ZTGLTube::DrawFaces()
{
    UpdateGeometryForCurrentValues();
    drawFacesThatAreOn({TubeMeshBuilder::External, TubeMeshBuilder::Internal, TubeMeshBuilder::Back,
                        TubeMeshBuilder::Front});
}

void ZTGLTube::DrawSelectedFaces(const QList<int>& faces)
{
    drawSelection(faces, true);
}
