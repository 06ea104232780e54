// Binary property lists read straight into values: whatever the direct reader reads must be exactly what
// libplist's reading gives, and must write back as XML.
#include "FuzzEnvironment.h"
#include "Platform/PropertyList/BinaryPropertyListReader.h"
#include "Platform/PropertyList/BinaryPropertyListValidator.h"
#include "Platform/PropertyList/PropertyListCodec.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzEnvironment::ensure();
    const QByteArray bytes =
        QByteArray("bplist00") + QByteArray(reinterpret_cast<const char*>(data), qsizetype(size));
    if (!BinaryPropertyListValidator::validate(bytes, nullptr))
        return 0;
    const std::optional<Value> direct = BinaryPropertyListReader::read(bytes);
    if (!direct)
        return 0;
    QString error;
    const std::optional<Value> libplist = PropertyListCodec::fromDataThroughLibplist(bytes, &error);
    if (!libplist || *libplist != *direct || PropertyListCodec::toXml(*direct, &error).isEmpty())
        std::abort();
    return 0;
}
