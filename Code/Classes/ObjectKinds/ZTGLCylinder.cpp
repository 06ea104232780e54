/*
 * Builds a closed cylinder and draws its two caps and its side. It has no shape parameters of its
 * own, so the mesh depends only on the common inputs and is replaced as a whole by CreateLists
 * once initialisation has finished.
 */
#include "ObjectKinds/ZTGLCylinder.h"

#include "ObjectKinds/CylinderMeshBuilder.h"

namespace {

// Every object of the kind shares one description.
const PrimitiveDescription& cylinderDescription()
{
    static const PrimitiveDescription description{"ZTGLCylinder", {"Front", "Back", "External"}, {}};
    return description;
}

} // namespace

ZTGLCylinder::ZTGLCylinder() : ZTGLPrimitive(std::make_unique<CylinderMeshBuilder>(), cylinderDescription())
{
}

void ZTGLCylinder::GetCastParameterFlags(CastParameterFlags& flags)
{
    PrimitiveGeometry::setParameterFlags(flags, {});
}

void ZTGLCylinder::CreateLists()
{
    if (!gEndMakeObject)
        return;
    mGeometry.rebuildAllFaces(PrimitiveGeometry::inputsOf(*this, {}));
}

void ZTGLCylinder::SetDefaultFillMode()
{
    // Both texture units get the same mode, so the side maps alike whichever unit holds the
    // picture. The caps are left as they were.
    for (int unit : {0, 1})
        SetTexFillModeFaceIndexTexIndex(2, CylinderMeshBuilder::External, unit);
}

void ZTGLCylinder::DrawFaces()
{
    drawFacesThatAreOn(
        {CylinderMeshBuilder::Back, CylinderMeshBuilder::External, CylinderMeshBuilder::Front});
}

void ZTGLCylinder::DrawFace(int face)
{
    // A face number without a record draws nothing.
    if (const FaceRecord* record = this->face(face))
        mGeometry.drawFace(face, frontFace(), backFace(), record->mappedUnits);
}

void ZTGLCylinder::DrawSelectedFaces(const QList<int>& faces)
{
    drawSelection(faces, true);
}
