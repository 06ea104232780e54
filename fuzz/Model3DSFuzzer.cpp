// 3DS model files as the import reads them: chunks into surfaces, then the normalisation, normals and
// mapping that make a new model, and the model's document form read back as a document would be.
#include "FuzzEnvironment.h"
#include "ObjectKinds/MeshSurfaceDictionary.h"
#include "ObjectKinds/Model3DSImport.h"
#include "ObjectKinds/ModelObjectSize.h"

#include <cmath>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzEnvironment::ensure();
    std::string error;
    const std::optional<Model3DSImport::Model> model = Model3DSImport::fromBytes({data, size}, &error);
    if (!model)
        return 0;
    for (float value : ModelObjectSize::halfSizesForNewObject(model->scaleFactors))
        if (!std::isfinite(value) || value <= 0.0f || value > ModelObjectSize::kMaxHalfSize)
            std::abort();
    for (const OV3DSSurface& surface : model->surfaces) {
        if (surface.polygon.empty() || !surface.hasNormals() || !surface.hasMapCoords())
            std::abort();
        for (uint32_t index : surface.polygon)
            if (index >= surface.vertexCount())
                std::abort();
        for (float value : surface.vertex)
            if (!(value >= -1.0f && value <= 1.0f))
                std::abort();
        for (float value : surface.normal)
            if (!std::isfinite(value))
                std::abort();
        if (!MeshSurfaceDictionary::read(MeshSurfaceDictionary::write(surface, Dict()), {1.0f, 1.0f, 1.0f}))
            std::abort();
    }
    return 0;
}
