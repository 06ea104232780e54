// Photoshop documents dropped for their layers: the header, the layer records and their pixels, the
// flattened picture.
#include "FuzzEnvironment.h"
#include "ObjectKinds/PsdLayerReader.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzEnvironment::ensure();
    std::string error;
    const std::optional<PsdLayerReader::Result> result = PsdLayerReader::read({data, size}, &error);
    // A refusal always says why.
    if (!result && error.empty())
        std::abort();
    if (!result)
        return 0;
    // So does a flattened picture that cannot be read.
    if (result->merged.isNull() && result->mergedProblem.empty())
        std::abort();
    for (const PsdLayerReader::Layer& layer : result->layers)
        if (layer.image.isNull() || layer.image.size() != layer.rect.size())
            std::abort();
    return 0;
}
