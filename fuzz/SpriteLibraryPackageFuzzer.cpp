// The small files of a sprite-library package: the kind text and the preview picture.
#include "Browser/SpriteLibraryFolder.h"
#include "Browser/SpriteLibraryPreview.h"
#include "FuzzEnvironment.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzEnvironment::ensure();
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    SpriteLibraryFolder::parseKind(bytes.left(32));
    SpriteLibraryPreview::decode(bytes);
    return 0;
}
