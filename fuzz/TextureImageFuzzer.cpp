// Still images decoded for textures, in both texture shapes, with a small renderer maximum.
#include "FuzzEnvironment.h"
#include "Objects/TextureImageDecoder.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzEnvironment::ensure();
    if (size < 1)
        return 0;
    const auto shape =
        data[0] & 1 ? TextureImageDecoder::Shape::PowerOfTwo : TextureImageDecoder::Shape::OwnSize;
    TextureImageDecoder::decodeData(QByteArray(reinterpret_cast<const char*>(data + 1), qsizetype(size - 1)),
                                    1024, shape);
    return 0;
}
