#pragma once

#include "Platform/PropertyList/PropertyListCodec.h"
#include "Platform/PropertyList/Value.h"

#include <QSet>
#include <QString>

// Finds what in a Value has no property-list form before anything is written, so that every list written
// reads back equal, with libplist and with other readers alike: a null value, an invalid date or one
// outside the storable range, nesting deeper than readers accept, a key holding a NUL character (libplist
// aborts on reading one), a string holding half of a surrogate pair, and, in XML, a string holding a
// control character other than tab, line feed and carriage return (XML 1.0 cannot carry them). The
// error names the first such place by its key path ("a null value has no property-list form at
// /spritesDict/subItems/3").
class PropertyListWriteCheck
{
public:
    static bool check(const Value& value, PropertyListCodec::Format format, QString* error);
    // The same for a value that stands at `place` in a list written a part at a time ({"subItems", "3"}):
    // its depth and the place named in the error count from the list's top.
    static bool checkWithin(const Value& value, const QStringList& place, PropertyListCodec::Format format,
                            QString* error);
    // The characters XML 1.0 cannot carry: control characters other than tab, line feed and carriage
    // return, and the non-characters U+FFFE and U+FFFF. The reader replaces them, so what it reads can
    // always be written back.
    static bool isCharacterXmlCannotCarry(char16_t c);

private:
    explicit PropertyListWriteCheck(PropertyListCodec::Format format) : mFormat(format) {}

    bool visit(const Value& value, int depth);
    bool checkString(const QString& string, bool isKey);
    // NUL, the other control characters, the halves of surrogate pairs and the two non-characters: a string
    // without any of them passes every check.
    static bool mayBeUnwritable(char16_t c) { return c < 0x20 || (c >= 0xD800 && c < 0xE000) || c >= 0xFFFE; }
    bool refuse(const QString& problem);
    bool lost(const QString& pathComponent);

    PropertyListCodec::Format mFormat;
    // Shared containers of scalars already found writable, by their address (copies of a value share theirs):
    // below the depth limit they are writable at any depth, and a tree may hold one in thousands of places.
    QSet<const void*> mWritableLeaves;
    QString mProblem;
    QStringList mPathReversed;
};
