#pragma once

#include "Platform/PropertyList/BinaryPropertyListWriter.h"
#include "Platform/PropertyList/Value.h"

#include <QByteArray>
#include <QString>

#include <functional>
#include <optional>
#include <vector>

// Archives (the background, the sprite tree, sprite files, pasteboard data, index sets, colour tables)
// are binary property lists of a Value. What is not a property-list value travels in a fixed form:
// a colour as its colour string, an index set as a sorted array of distinct non-negative integers.
class Archive
{
public:
    // Indexes at or above this are refused: no array a reader accepts is that long.
    static constexpr int64_t maxIndex = 8 * 1024 * 1024 - 1;

    // Empty on failure (a value that has no property-list form), with the reason in `error` when given.
    static QByteArray archive(const Value& value, QString* error = nullptr);
    // The archive of a dictionary too large to hold whole, one array of it made an item at a time
    // (PropertyListCodec::toBinaryWithItems): the same bytes as archive() of the whole.
    // With `writeItem`, the items are written straight by it, and made only where one must be checked.
    static QByteArray archiveWithItems(const Dict& top, const QString& itemsKey, size_t itemCount,
                                       const std::function<Value(size_t index)>& makeItem,
                                       QString* error = nullptr,
                                       const BinaryPropertyListWriter::ItemWriter& writeItem = {});
    // archiveWithItems() handed on to `spill` as it is made (PropertyListCodec::toBinaryWithItemsSpilling).
    static std::optional<QByteArray>
    archiveWithItemsSpilling(const Dict& top, const QString& itemsKey, size_t itemCount,
                             const std::function<Value(size_t index)>& makeItem,
                             const BinaryPropertyListWriter::Spill& spill, QString* error = nullptr,
                             const BinaryPropertyListWriter::ItemWriter& writeItem = {});
    // An archive made whole, answered as the spilling makers answer: none where it is empty (it failed).
    static std::optional<QByteArray> madeOrNone(QByteArray archive);
    // Only the binary form is an archive; anything else is refused.
    static std::optional<Value> unarchive(const QByteArray& data, QString* error);

    // A set has no order and no repeats, so the indexes are written sorted and once each; negative
    // numbers are not indexes and are left out.
    static Value fromIndexSet(const std::vector<int>& indexes);
    // Empty, with the reason in `error`, unless the value is an array of integers in strictly rising
    // order from 0 to maxIndex.
    static std::vector<int> toIndexSet(const Value& value, QString* error = nullptr);
};
