#include "ObjectKinds/ZTGL3DS.h"

#include "Animation/ZTSprite.h"
#include "ObjectKinds/MeshBox.h"
#include "ObjectKinds/MeshSurfaceDictionary.h"
#include "ObjectKinds/ModelObjectSize.h"
#include "ObjectKinds/PrimitiveGeometry.h"
#include "Objects/FloatValue.h"
#include "Objects/ObjectSprite.h"

#include <QOpenGLContext>

#include <algorithm>
#include <cmath>

namespace {

const char* const kScaleKeys[] = {"gScaleFactorX", "gScaleFactorY", "gScaleFactorZ"};
const char* const kShiftKeys[] = {"gShiftFactorX", "gShiftFactorY", "gShiftFactorZ"};

// Surfaces copied from the walls of an extrusion keep their quads (GL_QUADS); every other one is triangles.
constexpr unsigned kQuadsPrimitive = 7;

FaceMesh meshOf(const OV3DSSurface& surface, unsigned drawPrimitive)
{
    FaceMesh mesh;
    mesh.positions = surface.vertex;
    mesh.normals = surface.normal;
    mesh.texCoords = surface.mapcoord;
    mesh.indexes = surface.polygon;
    const MeshPrimitive primitive =
        drawPrimitive == kQuadsPrimitive ? MeshPrimitive::Quads : MeshPrimitive::Triangles;
    mesh.runs = {{primitive, MeshWinding::Front, 0, static_cast<uint32_t>(mesh.indexes.size())}};
    return mesh;
}

} // namespace

ZTGL3DS::ZTGL3DS() = default;

ZTGL3DS::~ZTGL3DS()
{
    mCanDraw = false;
}

void ZTGL3DS::GetCastParameterFlags(CastParameterFlags& flags)
{
    PrimitiveGeometry::setParameterFlags(flags, {});
}

bool ZTGL3DS::initWithSpriteCastDict(ObjectSprite* sprite, const Dict& castDict)
{
    mCanDraw = false;
    gEndMakeObject = false;
    readFactors(castDict);
    std::array<float, 3> multipliers{1.0f, 1.0f, 1.0f};
    if (castDict.contains("ScaleVertexes"))
        multipliers = scaleFactors();
    Dict dict = castDict;
    const ValueArray& stored = castDict.getArray("mSurfacesArray");
    dict.set("mSurfacesArray", LoadSurfacesFromArray(stored, multipliers));
    // A model may be left with no surface while editing and is stored so; surfaces that are all unusable
    // are damage, and a dictionary without surfaces is none of the program's.
    if (m3DSSurfaces.empty() && (!stored.empty() || !castDict.value("mSurfacesArray").isArray()))
        return false;
    dict.set("mTotSurfaces", Value(static_cast<int>(m3DSSurfaces.size())));
    dict.set("faceNames", Value(m3DSSurfaceNames));
    if (!ZTGLObject::initWithSpriteCastDict(sprite, dict))
        return false;
    resetSurfacesIndexesToGet();
    if (!castDict.getBool("newObject") && castDict.value("factorScaleDict").isDict())
        applyFactorScale(sprite, castDict.getDict("factorScaleDict"));
    gEndMakeObject = true;
    CreateLists();
    // A new import takes the model's extents in file units as its size.
    if (castDict.getBool("newObject") && sprite) {
        const std::array<float, 3> half =
            ModelObjectSize::halfSizesForNewObject(scaleFactors(), ModelObjectSize::BelowOneUnit::kAsIs);
        sprite->SetTimeParameterTo(kSizeX, 2.0f * half[0]);
        sprite->SetTimeParameterTo(kSizeY, 2.0f * half[1]);
        sprite->SetTimeParameterTo(kSizeZ, 2.0f * half[2]);
    }
    mCanDraw = true;
    return true;
}

void ZTGL3DS::readFactors(const Dict& castDict)
{
    float* scale[] = {&gScaleFactorX, &gScaleFactorY, &gScaleFactorZ};
    float* shift[] = {&gShiftFactorX, &gShiftFactorY, &gShiftFactorZ};
    for (size_t axis = 0; axis < 3; ++axis) {
        *scale[axis] = FloatValue::finite(castDict, kScaleKeys[axis], 1.0f);
        *shift[axis] = FloatValue::finite(castDict, kShiftKeys[axis], 0.0f);
    }
}

void ZTGL3DS::applyFactorScale(ObjectSprite* sprite, const Dict& factors)
{
    MeshBox box;
    for (const OV3DSSurface& surface : m3DSSurfaces)
        box.include(surface.vertex);
    const std::array<float, 3> half = box.halfExtents();
    const float largest = std::max({half[0], half[1], half[2]});
    if (!(largest > 0.0f))
        return;
    const std::array<float, 3> centre = box.centre();
    for (OV3DSSurface& surface : m3DSSurfaces)
        box.normalise(surface.vertex);
    float* scale[] = {&gScaleFactorX, &gScaleFactorY, &gScaleFactorZ};
    float* shift[] = {&gShiftFactorX, &gShiftFactorY, &gShiftFactorZ};
    const char* const factorKeys[] = {"x", "y", "z"};
    const float limit = ModelObjectSize::kMaxHalfSize;
    for (int axis = 0; axis < 3; ++axis) {
        *scale[axis] = half[size_t(axis)] > 0.0f ? half[size_t(axis)] : largest / 100.0f;
        *shift[axis] = -centre[size_t(axis)];
        if (!sprite)
            continue;
        const float factor = FloatValue::finite(factors, factorKeys[axis], 1.0f);
        const auto bounded = [limit](float value) {
            return std::isfinite(value) ? std::clamp(value, -limit, limit) : 0.0f;
        };
        sprite->SetTimeParameterTo(kSizeX + axis, bounded(2.0f * *scale[axis] * factor));
        const auto* owner = dynamic_cast<const ZTSprite*>(sprite);
        const float current = owner ? owner->GetTimeParameter(axis) : 0.0f;
        const float position = bounded(current - *shift[axis] * factor);
        sprite->SetTimeParameterTo(axis, position);
        sprite->SetTimeParameterTo(kRotationCentreX + axis, -position);
    }
}

ValueArray ZTGL3DS::LoadSurfacesFromArray(const ValueArray& surfaceDicts,
                                          const std::array<float, 3>& multipliers)
{
    m3DSSurfaces.clear();
    m3DSSurfaceNames.clear();
    ValueArray kept;
    for (const Value& entry : surfaceDicts) {
        if (m3DSSurfaces.size() >= size_t(kMaxSurfaces))
            break;
        std::optional<OV3DSSurface> surface = MeshSurfaceDictionary::read(entry.dict(), multipliers);
        if (!surface)
            continue;
        Dict surfaceDict = entry.dict();
        if (!surfaceDict.contains("mDrawPrimitive"))
            surfaceDict.set("mDrawPrimitive", Value(4));
        m3DSSurfaceNames.append(entry.dict().getString("name"));
        m3DSSurfaces.push_back(std::move(*surface));
        kept.push_back(Value(std::move(surfaceDict)));
    }
    return kept;
}

Dict ZTGL3DS::GetCastDict() const
{
    Dict dict = ZTGLObject::GetCastDict();
    dict.set("className", "ZTGL3DS");
    dict.set("mSurfacesArray", GetAllSurfaces(dict));
    const float scale[] = {gScaleFactorX, gScaleFactorY, gScaleFactorZ};
    const float shift[] = {gShiftFactorX, gShiftFactorY, gShiftFactorZ};
    for (size_t axis = 0; axis < 3; ++axis) {
        dict.set(kScaleKeys[axis], Value(scale[axis]));
        dict.set(kShiftKeys[axis], Value(shift[axis]));
    }
    return dict;
}

ValueArray ZTGL3DS::GetAllSurfaces(const Dict& baseCastDict) const
{
    const ValueArray& faces = baseCastDict.getArray("mSurfacesArray");
    ValueArray surfaces;
    for (int index : mSurfacesIndexesToGet) {
        if (index < 0 || size_t(index) >= m3DSSurfaces.size() || size_t(index) >= faces.size())
            continue;
        surfaces.push_back(
            MeshSurfaceDictionary::write(m3DSSurfaces[size_t(index)], faces[size_t(index)].dict()));
    }
    return surfaces;
}

bool ZTGL3DS::CanMapFace(int face) const
{
    return face >= 0 && face < mTotSurfaces;
}

bool ZTGL3DS::AcceptsValuesOnPos(int indexOrTag) const
{
    return PrimitiveGeometry::acceptsValuesOnPos(indexOrTag, {}, true);
}

Dict ZTGL3DS::CopySurfaces(const QList<int>& indexes)
{
    SetSurfacesIndexesToGet(indexes);
    Dict dict = GetCastDict();
    SetSurfacesIndexesToGet(std::nullopt);
    return dict;
}

void ZTGL3DS::SetSurfacesIndexesToGet(const std::optional<QList<int>>& indexes)
{
    if (!indexes) {
        resetSurfacesIndexesToGet();
        return;
    }
    mSurfacesIndexesToGet = indexes->mid(0, mTotSurfaces);
}

void ZTGL3DS::resetSurfacesIndexesToGet()
{
    mSurfacesIndexesToGet.clear();
    for (int index = 0; index < mTotSurfaces; ++index)
        mSurfacesIndexesToGet.append(index);
}

int ZTGL3DS::AddSurfaces(const Dict& castDict)
{
    const ValueArray& pasted = castDict.getArray("mSurfacesArray");
    if (pasted.empty())
        return 0;
    ValueArray surfaces = GetAllSurfaces(ZTGLObject::GetCastDict());
    const size_t before = m3DSSurfaces.size();
    surfaces.insert(surfaces.end(), pasted.begin(), pasted.end());
    ReplaceSurfaces(surfaces);
    return static_cast<int>(m3DSSurfaces.size() - before);
}

void ZTGL3DS::ReplaceSurfaces(const ValueArray& surfaces)
{
    mCanDraw = false;
    gEndMakeObject = false;
    ReleaseTextures();
    const ValueArray surfaceDicts = LoadSurfacesFromArray(surfaces, {1.0f, 1.0f, 1.0f});
    mTotSurfaces = static_cast<int>(m3DSSurfaces.size());
    InitTextures(Value(m3DSSurfaceNames).array());
    SetSurfacesArray(surfaceDicts);
    resetSurfacesIndexesToGet();
    gEndMakeObject = true;
    CreateLists();
    mCanDraw = true;
}

Dict ZTGL3DS::GetUndoCastDictWithKeys(const QStringList& keys) const
{
    Dict dict = ZTGLObject::GetUndoCastDictWithKeys(keys);
    if (keys.contains("mSurfacesArray"))
        dict.set("mSurfacesArray", GetAllSurfaces(ZTGLObject::GetCastDict()));
    return dict;
}

void ZTGL3DS::SetUndoCastDictWithDict(const Dict& undoDict)
{
    if (!undoDict.contains("mSurfacesArray")) {
        ZTGLObject::SetUndoCastDictWithDict(undoDict);
        return;
    }
    ReplaceSurfaces(undoDict.getArray("mSurfacesArray"));
    Dict rest = undoDict;
    rest.remove("mSurfacesArray");
    ZTGLObject::SetUndoCastDictWithDict(rest);
}

void ZTGL3DS::RemoveSurfacesWithIndexes(const QList<int>& indexes)
{
    if (indexes.isEmpty() || m3DSSurfaces.empty())
        return;
    mCanDraw = false;
    RemoveSurfaceAtIndexes(indexes);
    QList<int> descending = indexes;
    std::sort(descending.begin(), descending.end(), std::greater<int>());
    descending.erase(std::unique(descending.begin(), descending.end()), descending.end());
    for (int index : descending) {
        if (index < 0 || size_t(index) >= m3DSSurfaces.size())
            continue;
        m3DSSurfaces.erase(m3DSSurfaces.begin() + index);
        m3DSSurfaceNames.removeAt(index);
    }
    resetSurfacesIndexesToGet();
    CreateLists();
    mCanDraw = true;
}

void ZTGL3DS::CreateLists()
{
    if (gEndMakeObject)
        mBuffersNeedUpload = true;
}

void ZTGL3DS::uploadBuffersIfNeeded()
{
    if (!mBuffersNeedUpload || !QOpenGLContext::currentContext())
        return;
    mVBOs.release();
    for (size_t index = 0; index < m3DSSurfaces.size(); ++index) {
        const FaceRecord* record = face(static_cast<int>(index));
        mVBOs.upload(static_cast<int>(index),
                     meshOf(m3DSSurfaces[index], record ? record->drawPrimitive : 4u));
    }
    mBuffersNeedUpload = false;
}

void ZTGL3DS::DrawFaces()
{
    if (!mCanDraw)
        return;
    for (int face = 0; face < mTotSurfaces; ++face)
        if (GetMapOnFromFace(face)) {
            MakeTextureForFace(face);
            DrawFace(face);
        }
}

void ZTGL3DS::DrawFace(int face)
{
    const FaceRecord* record = this->face(face);
    if (!record)
        return;
    uploadBuffersIfNeeded();
    mVBOs.draw(face, frontFace(), backFace(), record->mappedUnits);
}

void ZTGL3DS::DrawSelectedFaces(const QList<int>& faces)
{
    uploadBuffersIfNeeded();
    for (int face : faces)
        if (GetMapOnFromFace(face))
            mVBOs.draw(face, frontFace(), backFace(), {});
}
