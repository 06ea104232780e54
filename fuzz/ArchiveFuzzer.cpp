// Archives ("bplist00" of tagged values) and the tagged objects read from them.
#include "FuzzEnvironment.h"
#include "Platform/Geometry/BezierPath.h"
#include "Platform/PropertyList/Archive.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzEnvironment::ensure();
    QString error;
    const std::optional<Value> value =
        Archive::unarchive(QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)), &error);
    if (!value)
        return 0;
    // Both readers get the value whatever its type, so they also meet values of the wrong kind;
    // the results are dropped.
    Archive::toIndexSet(*value, &error);
    BezierPath::fromValue(*value, &error);
    // Entries of a top-level dictionary are tried as index sets too, one level deep.
    if (value->isDict())
        for (const auto& [key, item] : value->dict())
            Archive::toIndexSet(item, &error);
    return 0;
}
