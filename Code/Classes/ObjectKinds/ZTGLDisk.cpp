/*
 * Builds and draws a flat disc with two faces. Its depth is kept out of play at three places: the
 * transformation uses a fixed depth, writes to size Z are dropped, and reads of it give 0.
 */
#include "ObjectKinds/ZTGLDisk.h"

#include "ObjectKinds/DiskMeshBuilder.h"

namespace {

// Every object of the kind shares one description.
const PrimitiveDescription& diskDescription()
{
    // The final false says that the kind has no size Z; AcceptsValuesOnPos in the base class
    // passes it on, so it must agree with the two accessors below.
    static const PrimitiveDescription description{"ZTGLDisk", {"Front", "Back"}, {}, false};
    return description;
}

} // namespace

ZTGLDisk::ZTGLDisk() : ZTGLPrimitive(std::make_unique<DiskMeshBuilder>(), diskDescription()) {}

void ZTGLDisk::GetCastParameterFlags(CastParameterFlags& flags)
{
    PrimitiveGeometry::setParameterFlags(flags, {});
}

void ZTGLDisk::ApplyTransformation()
{
    mSizeD2 = 1.0f;
    ZTGLObject::ApplyTransformation();
}

void ZTGLDisk::CreateLists()
{
    if (!gEndMakeObject)
        return;
    mGeometry.rebuildAllFaces(PrimitiveGeometry::inputsOf(*this, {}));
}

void ZTGLDisk::SetTimeParameterTo(int index, float value)
{
    if (index != kSizeZ)
        ZTGLObject::SetTimeParameterTo(index, value);
}

float ZTGLDisk::GetTimeParameter(int index) const
{
    return index == kSizeZ ? 0.0f : ZTGLObject::GetTimeParameter(index);
}

void ZTGLDisk::DrawFaces()
{
    drawFacesThatAreOn({DiskMeshBuilder::Front, DiskMeshBuilder::Back});
}

void ZTGLDisk::DrawSelectedFaces(const QList<int>& faces)
{
    drawSelection(faces, true);
}
