// Wavefront OBJ files as the import and every document holding one parse them.
#include "FuzzEnvironment.h"
#include "ObjectKinds/ModelObjectSize.h"
#include "ObjectKinds/ObjParser.h"

#include <cmath>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzEnvironment::ensure();
    std::string error;
    const std::optional<ObjParser::Result> result = ObjParser::parse({data, size}, &error);
    if (!result)
        return 0;
    const FaceMesh& mesh = result->mesh;
    const size_t vertices = mesh.vertexCount();
    // Indexes are unsigned, so the upper bound is enough: with 3 vertices, index 3 aborts.
    for (uint32_t index : mesh.indexes)
        if (index >= vertices)
            std::abort();
    // The range is negated so that NaN, for which both comparisons are false, aborts as well.
    for (float value : mesh.positions)
        if (!(value >= -1.0f && value <= 1.0f))
            std::abort();
    if (mesh.normals.size() != mesh.positions.size() || mesh.texCoords.size() != vertices * 2)
        std::abort();
    // Normals need only be finite here; their length is not checked.
    for (float value : mesh.normals)
        if (!std::isfinite(value))
            std::abort();
    for (float value : mesh.texCoords)
        if (!(value >= 0.0f && value <= 1.0f))
            std::abort();
    // NaN would slip past both comparisons, hence the separate finiteness test; a half size of
    // exactly kMaxHalfSize passes, zero does not.
    for (float value : ModelObjectSize::halfSizesForNewObject(result->halfExtents))
        if (!std::isfinite(value) || value <= 0.0f || value > ModelObjectSize::kMaxHalfSize)
            std::abort();
    return 0;
}
