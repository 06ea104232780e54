#include "Platform/PropertyList/BinaryPropertyListReader.h"

#include "Platform/PropertyList/PropertyListDate.h"
#include "Platform/PropertyList/PropertyListWriteCheck.h"

#include <cstring>

namespace {

constexpr uint64_t kTrailerSize = 32;

enum Marker : uint8_t
{
    SimpleMarker = 0x0,
    IntegerMarker = 0x1,
    RealMarker = 0x2,
    DateMarker = 0x3,
    DataMarker = 0x4,
    AsciiStringMarker = 0x5,
    Utf16StringMarker = 0x6,
    ArrayMarker = 0xA,
    DictMarker = 0xD,
};

// As the libplist path does, characters that an XML property list cannot carry are replaced on reading.
void makeXmlWritable(QString* text)
{
    for (QChar& c : *text) {
        if (PropertyListWriteCheck::isCharacterXmlCannotCarry(c.unicode()))
            c = QChar::ReplacementCharacter;
    }
}

} // namespace

BinaryPropertyListReader::BinaryPropertyListReader(const QByteArray& data)
    : mBytes(reinterpret_cast<const unsigned char*>(data.constData()))
{
    const auto at = static_cast<uint64_t>(data.size()) - kTrailerSize;
    mOffsetSize = byteAt(at + 6);
    mRefSize = byteAt(at + 7);
    mObjectCount = readBigEndian(at + 8, 8);
    mTopObject = readBigEndian(at + 16, 8);
    mOffsetTable = readBigEndian(at + 24, 8);
    mStrings.resize(mObjectCount);
    mStringRead.assign(mObjectCount, false);
}

std::optional<Value> BinaryPropertyListReader::read(const QByteArray& data)
{
    BinaryPropertyListReader reader(data);
    Value result;
    if (!reader.readObject(reader.mTopObject, &result))
        return std::nullopt;
    return result;
}

uint64_t BinaryPropertyListReader::readBigEndian(uint64_t pos, int width) const
{
    uint64_t value = 0;
    for (int i = 0; i < width; ++i)
        value = (value << 8) | byteAt(pos + static_cast<uint64_t>(i));
    return value;
}

uint64_t BinaryPropertyListReader::refAt(uint64_t pos, uint64_t i) const
{
    return readBigEndian(pos + i * static_cast<uint64_t>(mRefSize), mRefSize);
}

uint64_t BinaryPropertyListReader::readCount(uint64_t* pos, uint8_t marker) const
{
    const int info = marker & 0x0F;
    if (info != 0xF)
        return static_cast<uint64_t>(info);
    const int width = 1 << (byteAt(*pos) & 0x0F);
    const uint64_t count = readBigEndian(*pos + 1, width);
    *pos += 1 + static_cast<uint64_t>(width);
    return count;
}

// The validator has bounded the nesting, so the recursion is as deep as the list at most.
bool BinaryPropertyListReader::readObject(uint64_t index, Value* out)
{
    uint64_t pos = readBigEndian(mOffsetTable + index * static_cast<uint64_t>(mOffsetSize), mOffsetSize);
    const uint8_t marker = byteAt(pos++);
    switch (marker >> 4) {
    case AsciiStringMarker:
    case Utf16StringMarker: {
        QString string;
        if (!readString(index, &string))
            return false;
        *out = Value(string);
        return true;
    }
    case ArrayMarker: {
        const uint64_t count = readCount(&pos, marker);
        ValueArray items(count);
        for (uint64_t i = 0; i < count; ++i) {
            if (!readObject(refAt(pos, i), &items[i]))
                return false;
        }
        *out = Value(std::move(items));
        return true;
    }
    case DictMarker: {
        const uint64_t count = readCount(&pos, marker);
        Dict entries;
        for (uint64_t i = 0; i < count; ++i) {
            QString key;
            Value item;
            if (!readString(refAt(pos, i), &key) || !readObject(refAt(pos, count + i), &item))
                return false;
            // A repeated key keeps its last value, as the libplist path does.
            entries.set(key, std::move(item));
        }
        *out = Value(std::move(entries));
        return true;
    }
    default:
        return readScalar(pos, marker, out);
    }
}

bool BinaryPropertyListReader::readScalar(uint64_t pos, uint8_t marker, Value* out) const
{
    const int info = marker & 0x0F;
    switch (marker >> 4) {
    case SimpleMarker:
        *out = Value(info == 0x9);
        return true;
    case IntegerMarker:
        if (info > 3)
            return false;
        *out = Value(static_cast<long long>(static_cast<int64_t>(readBigEndian(pos, 1 << info))));
        return true;
    case RealMarker: {
        const uint64_t bits = readBigEndian(pos, 1 << info);
        if (info == 2) {
            float f = 0;
            const auto narrow = static_cast<uint32_t>(bits);
            std::memcpy(&f, &narrow, sizeof f);
            *out = Value(static_cast<double>(f));
        } else {
            double d = 0;
            std::memcpy(&d, &bits, sizeof d);
            *out = Value(d);
        }
        return true;
    }
    case DateMarker: {
        // libplist keeps the whole seconds toward zero; beyond 32 bits its reading is left to it.
        double seconds = 0;
        const uint64_t bits = readBigEndian(pos, 8);
        std::memcpy(&seconds, &bits, sizeof seconds);
        if (!(seconds > -2147483648.0 && seconds < 2147483648.0))
            return false;
        *out = Value(PropertyListDate::fromSeconds(static_cast<int32_t>(seconds)));
        return true;
    }
    case DataMarker: {
        const uint64_t size = readCount(&pos, marker);
        *out = Value(QByteArray(reinterpret_cast<const char*>(mBytes + pos), static_cast<qsizetype>(size)));
        return true;
    }
    default:
        return false;
    }
}

bool BinaryPropertyListReader::readString(uint64_t index, QString* out)
{
    if (!mStringRead[index]) {
        uint64_t pos = readBigEndian(mOffsetTable + index * static_cast<uint64_t>(mOffsetSize), mOffsetSize);
        const uint8_t marker = byteAt(pos++);
        if (!decodeString(pos, marker, &mStrings[index]))
            return false;
        mStringRead[index] = true;
    }
    *out = mStrings[index];
    return true;
}

bool BinaryPropertyListReader::decodeString(uint64_t pos, uint8_t marker, QString* out) const
{
    const uint64_t count = readCount(&pos, marker);
    QString string(static_cast<qsizetype>(count), Qt::Uninitialized);
    QChar* chars = string.data();
    if (marker >> 4 == AsciiStringMarker) {
        for (uint64_t i = 0; i < count; ++i) {
            const uint8_t byte = byteAt(pos + i);
            if (byte == 0 || byte > 0x7F)
                return false;
            chars[i] = QChar(byte);
        }
    } else if (marker >> 4 == Utf16StringMarker) {
        for (uint64_t i = 0; i < count; ++i) {
            const auto unit = static_cast<char16_t>(readBigEndian(pos + 2 * i, 2));
            if (unit == 0 || QChar::isSurrogate(unit))
                return false;
            chars[i] = QChar(unit);
        }
    } else {
        return false;
    }
    makeXmlWritable(&string);
    *out = std::move(string);
    return true;
}
