#pragma once

#include "Platform/PropertyList/Value.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <cstdint>
#include <optional>

// Reads an XML property list straight into a Value, without libplist's node tree and its text copies in
// between: a document's sprite archive is one large data block, which this decodes in one pass. It gives
// exactly the Value that libplist's reading gives, for the lists it reads: the plain form writers make (a
// declaration, a document type, comments before and after, the plist element holding one value, values
// without attributes, whitespace between elements). For anything else it answers none and the caller reads
// the list with libplist, which then gives the value or the error: comments, CDATA or processing
// instructions among the values, entities other than the five named ones and character references,
// carriage returns or NULs in text, numbers written other than plainly in decimal, dates other than
// "YYYY-MM-DDTHH:MM:SSZ" of a real day within 32 bits of seconds, base64 other than whole groups, keys
// repeated in a dictionary, quotes that do not pair up, lists beyond PropertyListLimits, and damaged lists.
class XmlPropertyListReader
{
public:
    static std::optional<Value> read(const QByteArray& data);

private:
    enum class Tag
    {
        Dict,
        Array,
        Key,
        String,
        Integer,
        Real,
        Date,
        Data,
        True,
        False,
        Other
    };
    struct StartTag
    {
        Tag tag = Tag::Other;
        bool empty = false;
    };

    explicit XmlPropertyListReader(QByteArrayView text) : mAt(text.data()), mEnd(text.data() + text.size()) {}

    bool readDocument(Value* out);
    bool skipPrologue();
    bool skipEpilogue();
    bool readValue(int depth, Value* out);
    bool readArray(int depth, Value* out);
    bool readDict(int depth, Value* out);
    bool readStartTag(StartTag* out);
    bool readEndTag(QByteArrayView name);
    // The raw text up to the next tag, which must end the element `name`.
    bool readContent(QByteArrayView name, QByteArrayView* out);
    bool readString(QByteArrayView name, bool empty, QString* out);
    bool atEndTag() const;
    void skipWhitespace();
    bool skipPast(QByteArrayView terminator);
    bool skipLiteral(QByteArrayView literal);

    static bool decodeEntities(QByteArrayView raw, QByteArray* out);
    static bool parseInteger(QByteArrayView text, Value* out);
    static bool parseReal(QByteArrayView text, Value* out);
    static bool parseDate(QByteArrayView text, Value* out);
    static bool parseData(QByteArrayView text, Value* out);

    const char* mAt;
    const char* mEnd;
    int64_t mElements = 0;
};
