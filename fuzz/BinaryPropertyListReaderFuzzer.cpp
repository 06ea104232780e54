// Binary property lists read straight into values: the direct reader reads any bytes safely and tells
// whether the check accepts them; whatever it reads of a list the check accepts must be exactly what
// libplist's reading gives, and must write back as XML.
#include "FuzzEnvironment.h"
#include "Platform/PropertyList/BinaryPropertyListReader.h"
#include "Platform/PropertyList/BinaryPropertyListValidator.h"
#include "Platform/PropertyList/PropertyListCodec.h"

#include <QtEndian>

#include <algorithm>
#include <cstdlib>

namespace {

// A UTF-16 string of no characters: its count of zero in the marker, or in the integer after it. An object
// starts before the offset table, and the 32-byte trailer follows that, so a count of up to 8 bytes is there
// to read even for an object the walk never reached.
bool isEmptyUtf16String(const uchar* object)
{
    if (object[0] == 0x60)
        return true;
    if (object[0] != 0x6F || (object[1] >> 4) != 0x1 || (object[1] & 0x0F) > 3)
        return false;
    const int width = 1 << (object[1] & 0x0F);
    return std::all_of(object + 2, object + 2 + width, [](uchar byte) { return byte == 0; });
}

// libplist 2.2 refuses a list holding a UTF-16 string of no characters, which the direct reader takes as an
// empty string; such a list has no oracle. The validator has already bounded the trailer, the offsets and
// the count after every marker that has one.
bool holdsEmptyUtf16String(const QByteArray& list)
{
    const auto* bytes = reinterpret_cast<const uchar*>(list.constData());
    const uchar* trailer = bytes + list.size() - 32;
    const int offsetSize = trailer[6];
    const quint64 count = qFromBigEndian<quint64>(trailer + 8);
    const quint64 table = qFromBigEndian<quint64>(trailer + 24);
    for (quint64 i = 0; i < count; ++i) {
        quint64 offset = 0;
        for (int b = 0; b < offsetSize; ++b)
            offset = (offset << 8) | bytes[table + i * quint64(offsetSize) + quint64(b)];
        if (isEmptyUtf16String(bytes + offset))
            return true;
    }
    return false;
}

// Equal values, where a real that is not a number counts as equal to itself: both write the same XML. Not
// the same binary list: the two readers share equal containers differently, and a container holding a real
// that is not a number equals no other, so each writes its own sharing.
bool sameValue(const Value& a, const Value& b)
{
    return a == b || PropertyListCodec::toXml(a) == PropertyListCodec::toXml(b);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzEnvironment::ensure();
    const QByteArray bytes =
        QByteArray("bplist00") + QByteArray(reinterpret_cast<const char*>(data), qsizetype(size));
    bool accepted = false;
    const std::optional<Value> direct = BinaryPropertyListReader::read(bytes, &accepted);
    const bool valid = BinaryPropertyListValidator::validate(bytes, nullptr);
    // A list read whole is accepted exactly where the validator accepts it: it is not walked again.
    if (direct && accepted != valid)
        std::abort();
    if (!valid || !direct)
        return 0;
    QString error;
    const std::optional<Value> libplist = PropertyListCodec::fromDataThroughLibplist(bytes, &error);
    if (!libplist && holdsEmptyUtf16String(bytes))
        return 0;
    if (!libplist || !sameValue(*libplist, *direct) || PropertyListCodec::toXml(*direct, &error).isEmpty())
        std::abort();
    return 0;
}
