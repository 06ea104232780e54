/*
 * Turns Values into binary property list bytes and back, leaving the encoding and decoding to
 * PropertyListCodec, and converts index lists to and from array Values. An index list is put in
 * order on the way out and strictly checked on the way in, so the reading side corrects nothing
 * and refuses what breaks its rules. Failures come back as an empty result or none, and the reason
 * goes through the optional `error` string.
 */
#include "Platform/PropertyList/Archive.h"

#include "Platform/PropertyList/BinaryPropertyListValidator.h"
#include "Platform/PropertyList/PropertyListCodec.h"

#include <algorithm>
#include <utility>

namespace {

// Gives each refusal in toIndexSet() a single return statement. An empty array also reads as an
// empty vector, and success leaves `error` untouched, so a caller that tells the two apart by the
// text must pass in an empty string.
std::vector<int> refuseIndexSet(QString* error, const QString& message)
{
    if (error)
        *error = message;
    return {};
}

} // namespace

QByteArray Archive::archive(const Value& value, QString* error)
{
    return PropertyListCodec::toBinary(value, error);
}

QByteArray Archive::archiveWithItems(const Dict& top, const QString& itemsKey, size_t itemCount,
                                     const std::function<Value(size_t index)>& makeItem, QString* error,
                                     const BinaryPropertyListWriter::ItemWriter& writeItem)
{
    return PropertyListCodec::toBinaryWithItems(top, itemsKey, itemCount, makeItem, error, writeItem);
}

std::optional<QByteArray>
Archive::archiveWithItemsSpilling(const Dict& top, const QString& itemsKey, size_t itemCount,
                                  const std::function<Value(size_t index)>& makeItem,
                                  const BinaryPropertyListWriter::Spill& spill, QString* error,
                                  const BinaryPropertyListWriter::ItemWriter& writeItem)
{
    return PropertyListCodec::toBinaryWithItemsSpilling(top, itemsKey, itemCount, makeItem, spill, error,
                                                        writeItem);
}

std::optional<QByteArray> Archive::madeOrNone(QByteArray archive)
{
    // The emptiness test runs before the move, so the bytes are given away only when there are
    // some.
    return archive.isEmpty() ? std::nullopt : std::optional<QByteArray>(std::move(archive));
}

std::optional<Value> Archive::unarchive(const QByteArray& data, QString* error)
{
    // Only the signature at the start is looked at here; data that carries it can still fail in
    // the codec.
    if (!BinaryPropertyListValidator::isBinary(data)) {
        if (error)
            *error = QStringLiteral("not an archive: a binary property list was expected");
        return std::nullopt;
    }
    return PropertyListCodec::fromData(data, error);
}

Value Archive::fromIndexSet(const std::vector<int>& indexes)
{
    std::vector<int> sorted;
    std::copy_if(indexes.begin(), indexes.end(), std::back_inserter(sorted), [](int i) { return i >= 0; });
    // Sorting has to come before std::unique, which drops only neighbouring repeats: {5, -1, 2, 5}
    // is filtered to {5, 2, 5}, sorted to {2, 5, 5} and cut to {2, 5}.
    std::sort(sorted.begin(), sorted.end());
    sorted.erase(std::unique(sorted.begin(), sorted.end()), sorted.end());
    ValueArray items(sorted.begin(), sorted.end());
    return Value(std::move(items));
}

std::vector<int> Archive::toIndexSet(const Value& value, QString* error)
{
    if (!value.isArray())
        return refuseIndexSet(error, QStringLiteral("index set is not an array"));
    std::vector<int> indexes;
    indexes.reserve(value.array().size());
    for (const Value& item : value.array()) {
        if (!item.isInteger())
            return refuseIndexSet(error, QStringLiteral("index set holds something other than an integer"));
        // Kept in 64 bits until the range is checked: 4294967297 narrowed to a 32-bit int first
        // would become 1 and pass.
        const int64_t index = item.toInt64();
        if (index < 0 || index > maxIndex)
            return refuseIndexSet(
                error, QStringLiteral("index set holds %1, outside 0 to %2").arg(index).arg(maxIndex));
        // One comparison refuses both repeats and wrong order: {2, 5, 5} fails at the second 5 and
        // {5, 2} at the 2. The emptiness test guards back() for the first item.
        if (!indexes.empty() && index <= indexes.back())
            return refuseIndexSet(error, QStringLiteral("index set is not in strictly rising order"));
        indexes.push_back(static_cast<int>(index));
    }
    return indexes;
}
