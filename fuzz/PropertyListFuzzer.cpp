// Property lists in both forms (the binary signature chooses). Whatever reads must write back as XML:
// a document that opens but cannot be saved is a fault.
#include "FuzzEnvironment.h"
#include "Platform/PropertyList/PropertyListCodec.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzEnvironment::ensure();
    const std::optional<Value> value = FuzzEnvironment::propertyList(data, size);
    QString error;
    if (value && PropertyListCodec::toXml(*value, &error).isEmpty())
        std::abort();
    return 0;
}
