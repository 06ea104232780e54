#pragma once

#include "Platform/PropertyList/BinaryPropertyListWriter.h"
#include "Platform/PropertyList/Value.h"

#include <QByteArray>
#include <QString>

#include <functional>
#include <optional>

// Reads and writes Values as property lists: XML (the usual property-list DTD) for documents, preferences and sprite
// files, binary ("bplist00") for archives. XML is read by XmlPropertyListReader and binary lists by
// BinaryPropertyListReader, libplist reading whatever list they leave to it; XML is written by libplist,
// binary lists by BinaryPropertyListWriter (libplist's binary writer is far too slow for document-sized
// lists).
//
// Output is deterministic: dictionaries are written in their sorted key order, so the same Value always
// gives the same bytes. Dates are stored to the whole second (PropertyListDate). What has no
// property-list form is refused before anything is written, with an error naming where it is
// (PropertyListWriteCheck): above all a null Value, which no property list can hold.
//
// Input is treated as hostile: its size, nesting depth and element count are bounded
// (PropertyListLimits), binary lists are checked before libplist sees them, and any failure gives an
// error message rather than a crash.
class PropertyListCodec
{
public:
    enum class Format
    {
        Xml,
        Binary
    };

    // Empty on failure, with the reason in `error` when given.
    static QByteArray toXml(const Value& value, QString* error = nullptr);
    static QByteArray toBinary(const Value& value, QString* error = nullptr);
    static QByteArray encode(const Value& value, Format format, QString* error = nullptr);
    // toXml() of the dictionary with the entry at `key`, which holds data, first: the text
    // StreamedPropertyListFile writes of it.
    static QByteArray toXmlWithEntryFirst(const Dict& dict, const QString& key, QString* error = nullptr);
    // The binary list of the dictionary `top` whose entry `itemsKey` is an array of `itemCount` items, each
    // made by `makeItem` when its place comes and let go once written: the bytes of toBinary() of the
    // whole when no two items share a container, without ever holding it. `top` holds the key; its value
    // there is not written. Each part is checked as it is written, and refused as toBinary() would refuse
    // it; an error names the place in the whole. With `writeItem`, the items are written straight by it
    // (BinaryPropertyListWriter::ItemWriter), and made only where one must be checked.
    static QByteArray toBinaryWithItems(const Dict& top, const QString& itemsKey, size_t itemCount,
                                        const std::function<Value(size_t index)>& makeItem,
                                        QString* error = nullptr,
                                        const BinaryPropertyListWriter::ItemWriter& writeItem = {});
    // toBinaryWithItems() of a list handed on to `spill` as it is made, never held whole
    // (BinaryPropertyListWriter::writeWithItemsSpilling): answers its bytes before those handed on.
    static std::optional<QByteArray>
    toBinaryWithItemsSpilling(const Dict& top, const QString& itemsKey, size_t itemCount,
                              const std::function<Value(size_t)>& makeItem,
                              const BinaryPropertyListWriter::Spill& spill, QString* error = nullptr,
                              const BinaryPropertyListWriter::ItemWriter& writeItem = {});

    // Detects the binary form by its "bplist00" signature; anything else is read as XML.
    static std::optional<Value> fromData(const QByteArray& data, QString* error);
    // The same reading with libplist alone, which both direct readers match value for value.
    static std::optional<Value> fromDataThroughLibplist(const QByteArray& data, QString* error);

    // Errors name the file.
    static std::optional<Value> readFile(const QString& path, QString* error);
    // Replaces the file atomically: a failed write leaves the old file as it was.
    static bool writeFile(const QString& path, const Value& value, Format format, QString* error);
};
