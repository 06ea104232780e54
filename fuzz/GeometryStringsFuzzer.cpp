// Point, size, rectangle and colour strings as documents store them.
#include "FuzzEnvironment.h"
#include "Platform/Geometry/GeometryStrings.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzEnvironment::ensure();
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    // Each parser gets the same text, whichever form it has, and its result goes straight to the
    // matching writer, so writing is tried with whatever values parsing lets through.
    GeometryStrings::stringFromPoint(GeometryStrings::pointFromString(text));
    GeometryStrings::stringFromSize(GeometryStrings::sizeFromString(text));
    GeometryStrings::stringFromRect(GeometryStrings::rectFromString(text));
    GeometryStrings::colorString(GeometryStrings::colorFromString(text));
    return 0;
}
