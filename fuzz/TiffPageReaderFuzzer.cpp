// TIFF files of several pictures dropped for their layers: the directories' placement tags and every
// picture decoded.
#include "FuzzEnvironment.h"
#include "ObjectKinds/TiffPageReader.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzEnvironment::ensure();
    TiffPageReader::pagePositions({data, size});
    std::string error;
    const std::optional<PsdLayerReader::Result> result = TiffPageReader::read({data, size}, &error);
    // A refusal always says why.
    if (!result && error.empty())
        std::abort();
    if (!result)
        return 0;
    for (const PsdLayerReader::Layer& layer : result->layers)
        if (layer.image.isNull() || layer.image.size() != layer.rect.size())
            std::abort();
    return 0;
}
