#include "Platform/PropertyList/XmlPropertyListReader.h"

#include "Platform/PropertyList/PropertyListDate.h"
#include "Platform/PropertyList/PropertyListLimits.h"
#include "Platform/PropertyList/PropertyListWriteCheck.h"

#include <QDate>
#include <QDateTime>
#include <QStringDecoder>
#include <QTime>
#include <QtEndian>

#include <array>
#include <charconv>
#include <cstring>
#include <limits>

namespace {

bool isXmlReaderSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

// Quoted values in a declaration or a tag may hold '>'; markup whose quotes do not pair up is left to
// libplist, which reads such values whole.
bool hasPairedXmlReaderQuotes(const char* from, const char* to)
{
    const QByteArrayView text(from, to - from);
    return text.count('"') % 2 == 0 && text.count('\'') % 2 == 0;
}

bool isXmlReaderDigit(char c)
{
    return c >= '0' && c <= '9';
}

// Digits from `at` while they last, at least one; `at` moves past them.
bool skipXmlReaderDigits(QByteArrayView text, qsizetype* at)
{
    const qsizetype start = *at;
    while (*at < text.size() && isXmlReaderDigit(text[*at]))
        ++*at;
    return *at > start;
}

// What each byte of base64 text means: a sextet, padding, whitespace between groups, or nothing allowed.
constexpr signed char kBase64Padding = -2;
constexpr signed char kBase64Space = -3;
constexpr signed char kBase64Invalid = -1;

constexpr std::array<signed char, 256> makeXmlReaderBase64Table()
{
    std::array<signed char, 256> table{};
    for (signed char& entry : table)
        entry = kBase64Invalid;
    const char alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    for (int i = 0; i < 64; ++i)
        table[static_cast<unsigned char>(alphabet[i])] = static_cast<signed char>(i);
    table['='] = kBase64Padding;
    for (char space : {' ', '\t', '\n', '\r'})
        table[static_cast<unsigned char>(space)] = kBase64Space;
    return table;
}

constexpr std::array<signed char, 256> kXmlReaderBase64 = makeXmlReaderBase64Table();

// For each place in a group of four, a character's six bits already shifted into the group's 24 bits, or a
// bit above them for anything else: a whole group is four lookups and one test.
constexpr uint32_t kNotInGroup = uint32_t(1) << 24;

constexpr std::array<uint32_t, 256> makeXmlReaderGroupTable(int place)
{
    std::array<uint32_t, 256> table{};
    for (int c = 0; c < 256; ++c) {
        const signed char sextet = kXmlReaderBase64[static_cast<size_t>(c)];
        table[static_cast<size_t>(c)] = sextet >= 0 ? uint32_t(sextet) << (18 - 6 * place) : kNotInGroup;
    }
    return table;
}

constexpr std::array<std::array<uint32_t, 256>, 4> kXmlReaderGroupPlaces = {
    makeXmlReaderGroupTable(0), makeXmlReaderGroupTable(1), makeXmlReaderGroupTable(2),
    makeXmlReaderGroupTable(3)};

// Decodes the whole groups from `*at` on, up to the first that holds anything but base64 digits (a line
// break, padding); both `*at` and `*write` move past what was decoded. Two groups are decoded at a time and
// their six bytes stored as one eight-byte word: the two bytes past them lie within the room left for the
// rest of the block's groups, or the three bytes of slack after them, and are written over by what follows
// or cut off with the slack.
void decodeWholeGroups(const unsigned char* chars, qsizetype size, qsizetype* at, char** write)
{
    const auto group = [](const unsigned char* c) {
        const auto& places = kXmlReaderGroupPlaces;
        return places[0][c[0]] | places[1][c[1]] | places[2][c[2]] | places[3][c[3]];
    };
    qsizetype from = *at;
    char* out = *write;
    for (; size - from >= 8; from += 8, out += 6) {
        const uint32_t first = group(chars + from);
        const uint32_t second = group(chars + from + 4);
        if ((first | second) & kNotInGroup)
            break;
        qToBigEndian((uint64_t(first) << 40) | (uint64_t(second) << 16), out);
    }
    for (; size - from >= 4; from += 4, out += 3) {
        const uint32_t bits = group(chars + from);
        if (bits & kNotInGroup)
            break;
        out[0] = static_cast<char>(bits >> 16);
        out[1] = static_cast<char>(bits >> 8);
        out[2] = static_cast<char>(bits);
    }
    *at = from;
    *write = out;
}

void appendUtf8(uint32_t code, QByteArray* out)
{
    if (code < 0x80) {
        out->append(static_cast<char>(code));
    } else if (code < 0x800) {
        out->append(static_cast<char>(0xC0 | (code >> 6)));
        out->append(static_cast<char>(0x80 | (code & 0x3F)));
    } else if (code < 0x10000) {
        out->append(static_cast<char>(0xE0 | (code >> 12)));
        out->append(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
        out->append(static_cast<char>(0x80 | (code & 0x3F)));
    } else {
        out->append(static_cast<char>(0xF0 | (code >> 18)));
        out->append(static_cast<char>(0x80 | ((code >> 12) & 0x3F)));
        out->append(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
        out->append(static_cast<char>(0x80 | (code & 0x3F)));
    }
}

// The character a reference names ("#65", "#x41"), or nothing for one that is not a character.
std::optional<uint32_t> characterReference(QByteArrayView name)
{
    if (name.size() < 2 || name[0] != '#')
        return std::nullopt;
    const bool hex = name[1] == 'x';
    const QByteArrayView digits = name.sliced(hex ? 2 : 1);
    if (digits.isEmpty() || digits.size() > 7)
        return std::nullopt;
    uint32_t code = 0;
    const auto [end, problem] = std::from_chars(digits.data(), digits.data() + digits.size(), code, hex ? 16 : 10);
    if (problem != std::errc() || end != digits.data() + digits.size())
        return std::nullopt;
    if (code == 0 || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
        return std::nullopt;
    return code;
}

// A fixed-width field of decimal digits, or -1.
int fixedNumber(QByteArrayView text, qsizetype at, qsizetype width)
{
    int number = 0;
    for (qsizetype i = at; i < at + width; ++i) {
        if (!isXmlReaderDigit(text[i]))
            return -1;
        number = number * 10 + (text[i] - '0');
    }
    return number;
}

} // namespace

std::optional<Value> XmlPropertyListReader::read(const QByteArray& data)
{
    if (data.isEmpty() || data.size() > PropertyListLimits::maxInputBytes)
        return std::nullopt;
    XmlPropertyListReader reader(data);
    Value result;
    if (!reader.readDocument(&result))
        return std::nullopt;
    return result;
}

bool XmlPropertyListReader::readDocument(Value* out)
{
    if (!skipPrologue() || !skipLiteral("<plist"))
        return false;
    // The plist element's attributes (its version) are not read.
    if (mAt == mEnd || !(isXmlReaderSpace(*mAt) || *mAt == '>'))
        return false;
    const char* close = static_cast<const char*>(std::memchr(mAt, '>', static_cast<size_t>(mEnd - mAt)));
    if (!close || close[-1] == '/' || std::memchr(mAt, '<', static_cast<size_t>(close - mAt)) ||
        !hasPairedXmlReaderQuotes(mAt, close))
        return false;
    mAt = close + 1;
    ++mElements;
    skipWhitespace();
    if (!readValue(0, out))
        return false;
    skipWhitespace();
    return readEndTag("plist") && skipEpilogue();
}

// An XML declaration, then whitespace, comments and a document type without an internal subset.
bool XmlPropertyListReader::skipPrologue()
{
    if (skipLiteral("<?xml")) {
        const char* start = mAt;
        if (!skipPast("?>") || !hasPairedXmlReaderQuotes(start, mAt))
            return false;
    }
    for (;;) {
        skipWhitespace();
        if (skipLiteral("<!--")) {
            if (!skipPast("-->"))
                return false;
        } else if (skipLiteral("<!DOCTYPE")) {
            const char* close = static_cast<const char*>(std::memchr(mAt, '>', static_cast<size_t>(mEnd - mAt)));
            if (!close || std::memchr(mAt, '[', static_cast<size_t>(close - mAt)) ||
                !hasPairedXmlReaderQuotes(mAt, close))
                return false;
            mAt = close + 1;
        } else {
            return true;
        }
    }
}

bool XmlPropertyListReader::skipEpilogue()
{
    for (;;) {
        skipWhitespace();
        if (mAt == mEnd)
            return true;
        if (!skipLiteral("<!--") || !skipPast("-->"))
            return false;
    }
}

bool XmlPropertyListReader::readValue(int depth, Value* out)
{
    StartTag start;
    if (!readStartTag(&start))
        return false;
    switch (start.tag) {
    case Tag::Dict:
        if (start.empty) {
            *out = Value(Dict());
            return depth < PropertyListLimits::maxDepth;
        }
        return readDict(depth + 1, out);
    case Tag::Array:
        if (start.empty) {
            *out = Value(ValueArray());
            return depth < PropertyListLimits::maxDepth;
        }
        return readArray(depth + 1, out);
    case Tag::String: {
        QString text;
        if (!readString("string", start.empty, &text))
            return false;
        *out = Value(std::move(text));
        return true;
    }
    case Tag::True:
    case Tag::False:
        *out = Value(start.tag == Tag::True);
        return start.empty;
    case Tag::Integer:
    case Tag::Real:
    case Tag::Date:
    case Tag::Data: {
        static constexpr const char* kNames[] = {"integer", "real", "date", "data"};
        const int kind = static_cast<int>(start.tag) - static_cast<int>(Tag::Integer);
        QByteArrayView text;
        if (start.empty || !readContent(kNames[kind], &text))
            return false;
        switch (start.tag) {
        case Tag::Integer:
            return parseInteger(text, out);
        case Tag::Real:
            return parseReal(text, out);
        case Tag::Date:
            return parseDate(text, out);
        default:
            return parseData(text, out);
        }
    }
    case Tag::Key:
    case Tag::Other:
        break;
    }
    return false;
}

bool XmlPropertyListReader::readArray(int depth, Value* out)
{
    if (depth > PropertyListLimits::maxDepth)
        return false;
    ValueArray items;
    for (;;) {
        skipWhitespace();
        if (atEndTag())
            break;
        items.emplace_back();
        if (!readValue(depth, &items.back()))
            return false;
    }
    *out = Value(std::move(items));
    return readEndTag("array");
}

bool XmlPropertyListReader::readDict(int depth, Value* out)
{
    if (depth > PropertyListLimits::maxDepth)
        return false;
    Dict::Entries entries;
    for (;;) {
        skipWhitespace();
        if (atEndTag())
            break;
        StartTag start;
        QString key;
        // libplist refuses a dictionary whose key is an empty element.
        if (!readStartTag(&start) || start.tag != Tag::Key || start.empty || !readString("key", false, &key))
            return false;
        skipWhitespace();
        Value item;
        if (!readValue(depth, &item))
            return false;
        entries.emplace_back(std::move(key), std::move(item));
    }
    // A key repeated, or two keys whose bytes differ but read as the same text, are left to libplist: which
    // value stays depends on the order of its own table.
    const size_t count = entries.size();
    Dict dict(std::move(entries));
    if (dict.size() != count)
        return false;
    *out = Value(std::move(dict));
    return readEndTag("dict");
}

bool XmlPropertyListReader::readStartTag(StartTag* out)
{
    if (mAt == mEnd || *mAt != '<')
        return false;
    const char* name = mAt + 1;
    const char* nameEnd = name;
    while (nameEnd < mEnd && *nameEnd >= 'a' && *nameEnd <= 'z')
        ++nameEnd;
    if (nameEnd == mEnd)
        return false;
    if (*nameEnd == '>') {
        mAt = nameEnd + 1;
        out->empty = false;
    } else if (*nameEnd == '/' && nameEnd + 1 < mEnd && nameEnd[1] == '>') {
        mAt = nameEnd + 2;
        out->empty = true;
    } else {
        return false;
    }
    static constexpr std::pair<const char*, Tag> kTags[] = {
        {"dict", Tag::Dict},       {"array", Tag::Array}, {"key", Tag::Key},   {"string", Tag::String},
        {"integer", Tag::Integer}, {"real", Tag::Real},   {"date", Tag::Date}, {"data", Tag::Data},
        {"true", Tag::True},       {"false", Tag::False}};
    const QByteArrayView nameText(name, nameEnd - name);
    out->tag = Tag::Other;
    for (const auto& [tagName, tag] : kTags) {
        if (nameText == QByteArrayView(tagName))
            out->tag = tag;
    }
    return ++mElements <= PropertyListLimits::maxElements;
}

bool XmlPropertyListReader::readEndTag(QByteArrayView name)
{
    return skipLiteral("</") && skipLiteral(name) && skipLiteral(">");
}

bool XmlPropertyListReader::atEndTag() const
{
    return mEnd - mAt >= 2 && mAt[0] == '<' && mAt[1] == '/';
}

bool XmlPropertyListReader::readContent(QByteArrayView name, QByteArrayView* out)
{
    const char* tag = static_cast<const char*>(std::memchr(mAt, '<', static_cast<size_t>(mEnd - mAt)));
    if (!tag)
        return false;
    *out = QByteArrayView(mAt, tag - mAt);
    mAt = tag;
    return readEndTag(name);
}

bool XmlPropertyListReader::readString(QByteArrayView name, bool empty, QString* out)
{
    if (empty) {
        *out = QString();
        return true;
    }
    QByteArrayView raw;
    if (!readContent(name, &raw) || raw.contains('\r') || raw.contains('\0'))
        return false;
    QByteArray decoded;
    if (raw.contains('&')) {
        if (!decodeEntities(raw, &decoded))
            return false;
        raw = decoded;
    }
    // The text as it stands: QString::fromUtf8 would drop a leading U+FEFF as if it marked the encoding.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::ConvertInitialBom);
    QString text = utf8.decode(raw);
    // As every reader does, characters that an XML property list cannot carry are replaced on reading, so
    // that what opens can be saved.
    for (QChar& c : text) {
        if (PropertyListWriteCheck::isCharacterXmlCannotCarry(c.unicode()))
            c = QChar::ReplacementCharacter;
    }
    *out = std::move(text);
    return true;
}

void XmlPropertyListReader::skipWhitespace()
{
    while (mAt < mEnd && isXmlReaderSpace(*mAt))
        ++mAt;
}

bool XmlPropertyListReader::skipPast(QByteArrayView terminator)
{
    const qsizetype at = QByteArrayView(mAt, mEnd - mAt).indexOf(terminator);
    if (at < 0)
        return false;
    mAt += at + terminator.size();
    return true;
}

bool XmlPropertyListReader::skipLiteral(QByteArrayView literal)
{
    if (mEnd - mAt < literal.size() || std::memcmp(mAt, literal.data(), static_cast<size_t>(literal.size())) != 0)
        return false;
    mAt += literal.size();
    return true;
}

bool XmlPropertyListReader::decodeEntities(QByteArrayView raw, QByteArray* out)
{
    static constexpr std::pair<const char*, char> kNamed[] = {
        {"amp", '&'}, {"lt", '<'}, {"gt", '>'}, {"quot", '"'}, {"apos", '\''}};
    out->reserve(raw.size());
    for (qsizetype at = 0; at < raw.size();) {
        const qsizetype amp = raw.indexOf('&', at);
        if (amp < 0) {
            out->append(raw.sliced(at));
            break;
        }
        out->append(raw.sliced(at, amp - at));
        const qsizetype semicolon = raw.indexOf(';', amp);
        if (semicolon < 0 || semicolon - amp > 10)
            return false;
        const QByteArrayView name = raw.sliced(amp + 1, semicolon - amp - 1);
        bool known = false;
        for (const auto& [entity, character] : kNamed) {
            if (name == QByteArrayView(entity)) {
                out->append(character);
                known = true;
            }
        }
        if (!known) {
            const std::optional<uint32_t> code = characterReference(name);
            if (!code)
                return false;
            appendUtf8(*code, out);
        }
        at = semicolon + 1;
    }
    return true;
}

// Plain decimal within 64 signed bits only: libplist reads a leading zero as octal and "0x" as
// hexadecimal, and wraps what lies beyond.
bool XmlPropertyListReader::parseInteger(QByteArrayView text, Value* out)
{
    const bool negative = text.startsWith('-');
    const QByteArrayView digits = negative ? text.sliced(1) : text;
    if (digits.isEmpty() || digits.size() > 19 || (digits[0] == '0' && digits.size() > 1))
        return false;
    uint64_t magnitude = 0;
    for (char c : digits) {
        if (!isXmlReaderDigit(c))
            return false;
        magnitude = magnitude * 10 + static_cast<uint64_t>(c - '0');
    }
    const uint64_t largest = uint64_t(std::numeric_limits<int64_t>::max()) + (negative ? 1 : 0);
    if (magnitude > largest)
        return false;
    *out = Value(static_cast<long long>(negative ? 0 - magnitude : magnitude));
    return true;
}

// Plain decimal notation only, rounded to the nearest double as the C library rounds it.
bool XmlPropertyListReader::parseReal(QByteArrayView text, Value* out)
{
    qsizetype at = text.startsWith('-') ? 1 : 0;
    if (!skipXmlReaderDigits(text, &at))
        return false;
    if (at < text.size() && text[at] == '.') {
        ++at;
        if (!skipXmlReaderDigits(text, &at))
            return false;
    }
    if (at < text.size() && (text[at] == 'e' || text[at] == 'E')) {
        ++at;
        if (at < text.size() && (text[at] == '+' || text[at] == '-'))
            ++at;
        if (!skipXmlReaderDigits(text, &at))
            return false;
    }
    if (at != text.size())
        return false;
    double number = 0;
    const auto [end, problem] = std::from_chars(text.data(), text.data() + text.size(), number);
    if (problem != std::errc() || end != text.data() + text.size())
        return false;
    *out = Value(number);
    return true;
}

bool XmlPropertyListReader::parseDate(QByteArrayView text, Value* out)
{
    // YYYY-MM-DDTHH:MM:SSZ
    if (text.size() != 20 || text[4] != '-' || text[7] != '-' || text[10] != 'T' || text[13] != ':' ||
        text[16] != ':' || text[19] != 'Z')
        return false;
    const QDate day(fixedNumber(text, 0, 4), fixedNumber(text, 5, 2), fixedNumber(text, 8, 2));
    const QTime time(fixedNumber(text, 11, 2), fixedNumber(text, 14, 2), fixedNumber(text, 17, 2));
    if (!day.isValid() || !time.isValid())
        return false;
    const std::optional<int32_t> seconds = PropertyListDate::secondsFor(QDateTime(day, time, Qt::UTC));
    if (!seconds)
        return false;
    *out = Value(PropertyListDate::fromSeconds(*seconds));
    return true;
}

// Whole groups of four, whitespace between characters, padding only at the end of the last group.
bool XmlPropertyListReader::parseData(QByteArrayView text, Value* out)
{
    QByteArray bytes(text.size() / 4 * 3 + 3, Qt::Uninitialized);
    char* write = bytes.data();
    uint32_t group = 0;
    int filled = 0;
    int padding = 0;
    const auto* chars = reinterpret_cast<const unsigned char*>(text.data());
    const qsizetype size = text.size();
    for (qsizetype at = 0; at < size; ++at) {
        // Most of a block is whole groups of four between line breaks: they are decoded a line at a time.
        if (filled == 0 && padding == 0) {
            decodeWholeGroups(chars, size, &at, &write);
            if (at == size)
                break;
        }
        const signed char sextet = kXmlReaderBase64[chars[at]];
        if (sextet == kBase64Space)
            continue;
        if (sextet == kBase64Invalid)
            return false;
        if (sextet == kBase64Padding) {
            // Padding fills the third or fourth place of a group; nothing but padding follows it.
            if (filled < 2)
                return false;
            ++padding;
            group <<= 6;
        } else {
            if (padding > 0)
                return false;
            group = (group << 6) | static_cast<uint32_t>(sextet);
        }
        if (++filled == 4) {
            *write++ = static_cast<char>(group >> 16);
            *write++ = static_cast<char>(group >> 8);
            *write++ = static_cast<char>(group);
            write -= padding;
            filled = 0;
            group = 0;
            if (padding > 0)
                padding = 3; // The group that padding closes is the last.
        }
    }
    if (filled != 0 || padding == 1 || padding == 2)
        return false;
    bytes.truncate(write - bytes.constData());
    *out = Value(std::move(bytes));
    return true;
}
