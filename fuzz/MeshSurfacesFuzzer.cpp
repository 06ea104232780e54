// The surfaces of a stored 3DS model, as a document (a property list in either form) or the surface clipboard
// carries its object dictionary: each surface is read as the model reads it on opening or pasting, with the
// stored scale factors as multipliers when the dictionary asks for them.
#include "FuzzEnvironment.h"
#include "ObjectKinds/MeshSurfaceDictionary.h"
#include "Objects/FloatValue.h"

#include <cmath>

namespace {

bool allFinite(const std::vector<float>& values)
{
    for (float value : values)
        if (!std::isfinite(value))
            return false;
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzEnvironment::ensure();
    const std::optional<Value> value = FuzzEnvironment::propertyList(data, size);
    if (!value || !value->isDict())
        return 0;
    const Dict& castDict = value->dict();
    std::array<float, 3> multipliers{1.0f, 1.0f, 1.0f};
    if (castDict.contains("ScaleVertexes")) {
        const char* const keys[] = {"gScaleFactorX", "gScaleFactorY", "gScaleFactorZ"};
        for (size_t axis = 0; axis < 3; ++axis)
            multipliers[axis] = FloatValue::finite(castDict, keys[axis], 1.0f);
    }
    for (const Value& entry : castDict.getArray("mSurfacesArray")) {
        const std::optional<OV3DSSurface> surface = MeshSurfaceDictionary::read(entry.dict(), multipliers);
        if (!surface)
            continue;
        const size_t vertices = surface->vertexCount();
        FuzzEnvironment::require(vertices > 0 && vertices <= MeshSurfaceDictionary::kMaxVertices);
        FuzzEnvironment::require(surface->triangleCount() > 0 && surface->hasNormals() &&
                                 surface->hasMapCoords());
        for (uint32_t index : surface->polygon)
            FuzzEnvironment::require(index < vertices);
        FuzzEnvironment::require(allFinite(surface->vertex) && allFinite(surface->normal) &&
                                 allFinite(surface->mapcoord));
    }
    return 0;
}
