#include "Platform/PropertyList/PropertyListCodec.h"

#include "Platform/PropertyList/BinaryPropertyListReader.h"
#include "Platform/PropertyList/BinaryPropertyListValidator.h"
#include "Platform/PropertyList/BinaryPropertyListWriter.h"
#include "Platform/PropertyList/PlistHandle.h"
#include "Platform/PropertyList/PropertyListDate.h"
#include "Platform/PropertyList/PropertyListFailure.h"
#include "Platform/PropertyList/PropertyListFileOutput.h"
#include "Platform/PropertyList/PropertyListLimits.h"
#include "Platform/PropertyList/PropertyListWriteCheck.h"
#include "Platform/PropertyList/XmlPropertyListReader.h"
#include "Platform/PropertyList/XmlPropertyListValidator.h"
#include "Platform/PropertyList/XmlPropertyListWriter.h"
#include "Platform/System/RegularFile.h"

#include <QFile>
#include <QStringDecoder>
#include <QStringList>

#include <plist/plist.h>

#include <cstdlib>
#include <memory>
#include <utility>

namespace {

// A string's UTF-8 as it stands: QString::fromUtf8 would drop a leading U+FEFF as if it marked the encoding.
QString fromUtf8KeepingInitialFeff(QByteArrayView utf8)
{
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::ConvertInitialBom);
    return decoder.decode(utf8);
}

// Binary lists and lenient XML parsers carry control characters that an XML property list cannot hold;
// read as they are, they would make a document that opens but can never be saved. Replacing them as they
// are read makes the reader accept exactly what the writer can write back.
QString xmlWritable(QString text)
{
    for (QChar& c : text)
        if (PropertyListWriteCheck::isCharacterXmlCannotCarry(c.unicode()))
            c = QChar::ReplacementCharacter;
    return text;
}

QString depthMessage()
{
    return QStringLiteral("property list is nested deeper than %1 levels").arg(PropertyListLimits::maxDepth);
}

// Turns a libplist tree into a Value. Binary input was checked before parsing and XML input was scanned,
// but the depth is bounded here as well so that no input can make this recurse without limit.
class ValueReader
{
public:
    std::optional<Value> read(plist_t root)
    {
        Value result;
        if (!readNode(root, 1, &result))
            return std::nullopt;
        return result;
    }
    const QString& error() const { return mError; }

private:
    bool readNode(plist_t node, int depth, Value* out)
    {
        switch (plist_get_node_type(node)) {
        case PLIST_BOOLEAN: {
            uint8_t b = 0;
            plist_get_bool_val(node, &b);
            *out = Value(b != 0);
            return true;
        }
        case PLIST_UINT: {
            uint64_t i = 0;
            plist_get_uint_val(node, &i);
            *out = Value(static_cast<long long>(static_cast<int64_t>(i)));
            return true;
        }
        case PLIST_REAL: {
            double d = 0;
            plist_get_real_val(node, &d);
            *out = Value(d);
            return true;
        }
        case PLIST_STRING: {
            uint64_t length = 0;
            const char* s = plist_get_string_ptr(node, &length);
            *out = Value(
                xmlWritable(fromUtf8KeepingInitialFeff(QByteArrayView(s, static_cast<qsizetype>(length)))));
            return true;
        }
        case PLIST_DATA: {
            uint64_t length = 0;
            const char* d = plist_get_data_ptr(node, &length);
            *out = Value(QByteArray(d, static_cast<qsizetype>(length)));
            return true;
        }
        case PLIST_DATE:
            *out = date(node);
            return true;
        case PLIST_UID:
            *out = uid(node);
            return true;
        case PLIST_ARRAY:
            return readArray(node, depth, out);
        case PLIST_DICT:
            return readDict(node, depth, out);
        case PLIST_KEY:
        case PLIST_NONE:
            break;
        }
        return failPropertyList(&mError, QStringLiteral("property list holds an element of unknown type"));
    }

    static Value date(plist_t node)
    {
        int32_t seconds = 0;
        int32_t microseconds = 0;
        plist_get_date_val(node, &seconds, &microseconds);
        return Value(PropertyListDate::fromSeconds(seconds));
    }

    // libplist turns an XML dictionary whose only key is "CF$UID" into a UID; give it back its written form.
    static Value uid(plist_t node)
    {
        uint64_t i = 0;
        plist_get_uid_val(node, &i);
        return Value(Dict{{QStringLiteral("CF$UID"), Value(static_cast<long long>(i))}});
    }

    bool readArray(plist_t node, int depth, Value* out)
    {
        if (depth > PropertyListLimits::maxDepth)
            return failPropertyList(&mError, depthMessage());
        ValueArray items;
        items.reserve(plist_array_get_size(node));
        plist_array_iter iter = nullptr;
        plist_array_new_iter(node, &iter);
        std::unique_ptr<void, decltype(&std::free)> iterGuard(iter, &std::free);
        plist_t child = nullptr;
        for (plist_array_next_item(node, iter, &child); child; plist_array_next_item(node, iter, &child)) {
            items.emplace_back();
            if (!readNode(child, depth + 1, &items.back()))
                return false;
        }
        *out = Value(std::move(items));
        return true;
    }

    bool readDict(plist_t node, int depth, Value* out)
    {
        if (depth > PropertyListLimits::maxDepth)
            return failPropertyList(&mError, depthMessage());
        Dict::Entries entries;
        plist_dict_iter iter = nullptr;
        plist_dict_new_iter(node, &iter);
        std::unique_ptr<void, decltype(&std::free)> iterGuard(iter, &std::free);
        char* key = nullptr;
        plist_t child = nullptr;
        for (plist_dict_next_item(node, iter, &key, &child); child;
             plist_dict_next_item(node, iter, &key, &child)) {
            std::unique_ptr<char, decltype(&std::free)> keyGuard(key, &std::free);
            Value item;
            if (!readNode(child, depth + 1, &item))
                return false;
            entries.emplace_back(xmlWritable(fromUtf8KeepingInitialFeff(QByteArrayView(key))),
                                 std::move(item));
        }
        *out = Value(Dict(std::move(entries)));
        return true;
    }

    QString mError;
};

std::optional<Value> toValue(plist_t root, QString* error)
{
    PlistHandle guard(root);
    ValueReader reader;
    std::optional<Value> value = reader.read(root);
    if (!value)
        failPropertyList(error, reader.error());
    return value;
}

bool fitsLibplist(const QByteArray& data, QString* error)
{
    if (data.isEmpty())
        return failPropertyList(error, QStringLiteral("property list is empty"));
    if (data.size() > PropertyListLimits::maxInputBytes)
        return failPropertyList(
            error,
            QStringLiteral("property list is larger than %1 bytes").arg(PropertyListLimits::maxInputBytes));
    return true;
}

// Reads a binary list, asking the validator only where the reader could not tell that it accepts the list:
// walking a document's archive again took as long as reading it. The reader stays within the bytes of any
// list, and its value is given only when the check passed; `checked` tells whether it did, with the check's
// own reason in `error` when not.
std::optional<Value> readBinaryChecked(const QByteArray& data, QString* error, bool* checked)
{
    bool accepted = false;
    std::optional<Value> value = BinaryPropertyListReader::read(data, &accepted);
    *checked = accepted || BinaryPropertyListValidator::validate(data, error);
    return *checked ? std::move(value) : std::nullopt;
}

std::optional<QByteArray> readBounded(const QString& path, QString* error)
{
    const std::unique_ptr<QFile> file = RegularFile::openForReading(path, error);
    if (!file)
        return std::nullopt;
    if (file->size() > PropertyListLimits::maxInputBytes) {
        failPropertyList(error,
             QStringLiteral("property list is larger than %1 bytes").arg(PropertyListLimits::maxInputBytes));
        return std::nullopt;
    }
    return file->readAll();
}

// Hands the encoded bytes to `write` in order, while they are valid; false when the value has no
// property-list form or `write` refused a piece.
bool withEncoded(const Value& value, PropertyListCodec::Format format, QString* error,
                 const XmlPropertyListWriter::Sink& write)
{
    if (!PropertyListWriteCheck::check(value, format, error))
        return false;
    if (format == PropertyListCodec::Format::Binary)
        return write(BinaryPropertyListWriter::write(value));
    return XmlPropertyListWriter::write(value, write);
}

// The check of each item of a list written an item at a time, by its place under the top's `itemsKey`.
BinaryPropertyListWriter::ItemCheck itemCheckWithin(const QString& itemsKey, QString* error)
{
    return [&itemsKey, error](const Value& item, size_t index) {
        return PropertyListWriteCheck::checkWithin(item, {itemsKey, QString::number(index)},
                                                   PropertyListCodec::Format::Binary, error);
    };
}

} // namespace

QByteArray PropertyListCodec::toXml(const Value& value, QString* error)
{
    return encode(value, Format::Xml, error);
}

QByteArray PropertyListCodec::toBinary(const Value& value, QString* error)
{
    return encode(value, Format::Binary, error);
}

QByteArray PropertyListCodec::encode(const Value& value, Format format, QString* error)
{
    // The writer's own buffer is the result: a document's archive runs to megabytes.
    if (format == Format::Binary)
        return PropertyListWriteCheck::check(value, format, error) ? BinaryPropertyListWriter::write(value)
                                                                   : QByteArray();
    QByteArray result;
    withEncoded(value, format, error, XmlPropertyListWriter::appendingTo(result));
    return result;
}

QByteArray PropertyListCodec::toXmlWithEntryFirst(const Dict& dict, const QString& key, QString* error)
{
    QByteArray result;
    if (!PropertyListWriteCheck::check(Value(dict), Format::Xml, error) ||
        !XmlPropertyListWriter::writeWithEntryFirst(dict, key, XmlPropertyListWriter::appendingTo(result)))
        return QByteArray();
    return result;
}

QByteArray PropertyListCodec::toBinaryWithItems(const Dict& top, const QString& itemsKey, size_t itemCount,
                                                const std::function<Value(size_t index)>& makeItem,
                                                QString* error,
                                                const BinaryPropertyListWriter::ItemWriter& writeItem)
{
    if (!PropertyListWriteCheck::check(Value(top), Format::Binary, error))
        return QByteArray();
    return BinaryPropertyListWriter::writeWithItems(top, itemsKey, itemCount, makeItem,
                                                    itemCheckWithin(itemsKey, error), writeItem);
}

std::optional<QByteArray>
PropertyListCodec::toBinaryWithItemsSpilling(const Dict& top, const QString& itemsKey, size_t itemCount,
                                             const std::function<Value(size_t)>& makeItem,
                                             const BinaryPropertyListWriter::Spill& spill, QString* error,
                                             const BinaryPropertyListWriter::ItemWriter& writeItem)
{
    if (!PropertyListWriteCheck::check(Value(top), Format::Binary, error))
        return std::nullopt;
    return BinaryPropertyListWriter::writeWithItemsSpilling(
        top, itemsKey, itemCount, makeItem, itemCheckWithin(itemsKey, error), spill, writeItem);
}

std::optional<Value> PropertyListCodec::fromData(const QByteArray& data, QString* error)
{
    if (BinaryPropertyListValidator::isBinary(data) && fitsLibplist(data, error)) {
        bool checked = false;
        std::optional<Value> value = readBinaryChecked(data, error, &checked);
        if (!checked)
            return std::nullopt;
        if (value)
            return value;
    } else if (!BinaryPropertyListValidator::isBinary(data)) {
        if (std::optional<Value> value = XmlPropertyListReader::read(data))
            return value;
    }
    return fromDataThroughLibplist(data, error);
}

std::optional<Value> PropertyListCodec::fromDataThroughLibplist(const QByteArray& data, QString* error)
{
    if (!fitsLibplist(data, error))
        return std::nullopt;
    const auto length = static_cast<uint32_t>(data.size());
    plist_t root = nullptr;
    if (BinaryPropertyListValidator::isBinary(data)) {
        if (!BinaryPropertyListValidator::validate(data, error))
            return std::nullopt;
        plist_from_bin(data.constData(), length, &root);
        if (!root) {
            failPropertyList(error, QStringLiteral("binary property list is damaged"));
            return std::nullopt;
        }
    } else {
        if (!XmlPropertyListValidator::validate(data, error))
            return std::nullopt;
        plist_from_xml(data.constData(), length, &root);
        if (!root) {
            failPropertyList(error, QStringLiteral("not a readable XML property list"));
            return std::nullopt;
        }
    }
    return toValue(root, error);
}

std::optional<Value> PropertyListCodec::readFile(const QString& path, QString* error)
{
    QString problem;
    std::optional<Value> value;
    if (const std::optional<QByteArray> bytes = readBounded(path, &problem))
        value = fromData(*bytes, &problem);
    if (!value)
        failPropertyList(error, QStringLiteral("Cannot read \"%1\": %2").arg(path, problem));
    return value;
}

bool PropertyListCodec::writeFile(const QString& path, const Value& value, Format format, QString* error)
{
    PropertyListFileOutput file(path);
    // A document's text runs to megabytes: it goes to the file piece by piece as it is made.
    const bool encoded = withEncoded(value, format, file.problem(),
                                     [&file](QByteArrayView bytes) { return file.append(bytes); });
    if (encoded && file.written() > 0 && file.commit())
        return true;
    if (encoded && file.written() == 0 && file.problem()->isEmpty())
        *file.problem() = QStringLiteral("nothing to write");
    return file.fail(error);
}
