// XML property lists read straight into values: whatever the direct reader reads must be exactly what
// libplist's reading gives, and must write back as XML.
#include "FuzzEnvironment.h"
#include "Platform/PropertyList/PropertyListCodec.h"
#include "Platform/PropertyList/XmlPropertyListReader.h"

#include <cstdlib>

namespace {

// The same bytes written: a real that is not a number equals itself, and zero keeps its sign.
bool sameXmlReading(const Value& a, const Value& b)
{
    return PropertyListCodec::toBinary(a) == PropertyListCodec::toBinary(b);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzEnvironment::ensure();
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    const std::optional<Value> direct = XmlPropertyListReader::read(bytes);
    if (!direct)
        return 0;
    QString error;
    const std::optional<Value> libplist = PropertyListCodec::fromDataThroughLibplist(bytes, &error);
    if (!libplist || !sameXmlReading(*libplist, *direct) || PropertyListCodec::toXml(*direct, &error).isEmpty())
        std::abort();
    return 0;
}
