// A file name's bytes as a folder listing hands them over, escaped for a message.
#include "FuzzEnvironment.h"
#include "Platform/System/UndecodableNames.h"

#include <algorithm>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzEnvironment::ensure();
    // File names are at most 255 bytes.
    const QByteArray name(reinterpret_cast<const char*>(data), qsizetype(std::min<size_t>(size, 255)));
    const QString text = UndecodableNames::escaped(name);
    // Valid text comes back as it is.
    if (!QString::fromUtf8(name).contains(QChar::ReplacementCharacter) &&
        text != QString::fromUtf8(name))
        std::abort();
    return 0;
}
