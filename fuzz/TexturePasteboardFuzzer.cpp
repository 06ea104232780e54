// The texture clipboard, which any program can fill under the type a well accepts.
#include "Animation/TexturePasteboard.h"
#include "FuzzEnvironment.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzEnvironment::ensure();
    TexturePasteboard::decode(QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)));
    return 0;
}
