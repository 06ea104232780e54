/*
 * Keeps a sphere's mesh in step with the animated parameters 46 to 50 and draws the faces that are
 * on. DrawFaces first takes the frame's values into the slots mParameter1 to mParameter5, from
 * which CreateLists does a full rebuild, and into the gCake fields, which remember them for the
 * next comparison. Drawing a selection skips that step, so it shows the geometry as last built.
 */
#include "ObjectKinds/ZTGLSphere.h"

#include "ObjectKinds/SphereMeshBuilder.h"

namespace {
constexpr int kFirstParameter = 46;
constexpr int kLastParameter = 50;
const QList<int> kSphereParameters = {46, 47, 48, 49, 50};
} // namespace

ZTGLSphere::ZTGLSphere()
    : ZTGLPrimitive(
          std::make_unique<SphereMeshBuilder>(),
          {"ZTGLSphere", {"External", "Internal", "Left", "Right", "Top", "Bottom"}, kSphereParameters})
{
}

void ZTGLSphere::GetCastParameterFlags(CastParameterFlags& flags)
{
    PrimitiveGeometry::setParameterFlags(flags, kSphereParameters);
}

void ZTGLSphere::CreateLists()
{
    // Nothing is built until gEndMakeObject is set, so values can be set before then without
    // costing a mesh.
    if (!gEndMakeObject)
        return;
    mGeometry.rebuildAllFaces(PrimitiveGeometry::inputsOf(*this, slots()));
}

void ZTGLSphere::SetDefaultFillMode()
{
    // Only these two faces get the mode, on both texture units; the other four keep theirs.
    for (int face : {SphereMeshBuilder::External, SphereMeshBuilder::Internal})
        for (int unit : {0, 1})
            SetTexFillModeFaceIndexTexIndex(2, face, unit);
}

void ZTGLSphere::SetTimeParameterTo(int index, float value)
{
    // The order must follow the parameter numbers, since the index less 46 picks the slot: 48
    // gives 2, which is mParameter3. slots() lists them in the same order for reading.
    float* slot[] = {&mParameter1, &mParameter2, &mParameter3, &mParameter4, &mParameter5};
    if (index >= kFirstParameter && index <= kLastParameter)
        *slot[index - kFirstParameter] = value;
    else
        ZTGLObject::SetTimeParameterTo(index, value);
}

float ZTGLSphere::GetTimeParameter(int index) const
{
    if (index >= kFirstParameter && index <= kLastParameter)
        return slots()[static_cast<size_t>(index - kFirstParameter)];
    return ZTGLObject::GetTimeParameter(index);
}

// The inner radius is compared as the geometry uses it (clamped), so a value kept out of range by its
// curve does not rebuild the sphere on every frame.
bool ZTGLSphere::UpdateGeometryForCurrentValues()
{
    const float innerRadius = SphereMeshBuilder::clampedInnerRadius(mTimeParameters[50]);
    const std::array<float, 5> current = {mTimeParameters[46], mTimeParameters[47], mTimeParameters[48],
                                          mTimeParameters[49], innerRadius};
    const std::array<float, 5> built = {gCakeStartAngleH, gCakeSweepAngleH, gCakeStartAngleV,
                                        gCakeSweepAngleV, gCakeInternalRadius};
    const bool changed = current != built;
    // The slots must be filled before CreateLists, which builds from them and not from
    // mTimeParameters.
    gCakeStartAngleH = mParameter1 = current[0];
    gCakeSweepAngleH = mParameter2 = current[1];
    gCakeStartAngleV = mParameter3 = current[2];
    gCakeSweepAngleV = mParameter4 = current[3];
    gCakeInternalRadius = mParameter5 = current[4];
    if (changed)
        CreateLists();
    return changed;
}

void ZTGLSphere::DrawFaces()
{
    UpdateGeometryForCurrentValues();
    for (int face : {SphereMeshBuilder::Right, SphereMeshBuilder::Left, SphereMeshBuilder::Top,
                     SphereMeshBuilder::Bottom, SphereMeshBuilder::External})
        if (GetMapOnFromFace(face)) {
            MakeTextureForFace(face);
            DrawFace(face);
        }
    // The inner surface is drawn only for a clamped radius above 0; at 0 the sphere has no hollow
    // to show.
    if (gCakeInternalRadius > 0.0f && GetMapOnFromFace(SphereMeshBuilder::Internal)) {
        MakeTextureForFace(SphereMeshBuilder::Internal);
        DrawFace(SphereMeshBuilder::Internal);
    }
}

void ZTGLSphere::DrawFace(int face)
{
    const FaceRecord* record = this->face(face);
    if (!record)
        return;
    mGeometry.drawFace(face, frontFace(), backFace(), record->mappedUnits);
}

void ZTGLSphere::DrawSelectedFaces(const QList<int>& faces)
{
    for (int face : faces) {
        if (!GetMapOnFromFace(face))
            continue;
        // The same radius test as in DrawFaces, so that a selection does not show an inner surface
        // the sphere itself leaves out.
        if (face == SphereMeshBuilder::Internal && gCakeInternalRadius <= 0.0f)
            continue;
        mGeometry.drawFace(face, frontFace(), backFace(), {});
    }
}
