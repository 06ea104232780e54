// The texture clipboard, which any program can fill under the type a well accepts, and the naming of its
// files in the document it is pasted into.
#include "Animation/TexturePasteboard.h"
#include "FuzzEnvironment.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzEnvironment::ensure();
    std::optional<TexturePasteboard::Slot> slot =
        TexturePasteboard::decode(QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)));
    if (slot)
        TexturePasteboard::NameMediaInDocument(*slot, [](const QString& file) { return file; });
    return 0;
}
