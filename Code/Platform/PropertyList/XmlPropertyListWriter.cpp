#include "Platform/PropertyList/XmlPropertyListWriter.h"

#include "Platform/PropertyList/PlistHandle.h"
#include "Platform/PropertyList/PropertyListDate.h"

#include <QRandomGenerator>

#include <plist/plist.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>

namespace {

// Nine bytes make twelve base64 characters: one line at libplist's deepest indentation.
constexpr int kTokenBytes = 9;
// libplist indents data lines by the depth, up to eight tabs, and fills each to 76 columns counting a
// tab as eight.
constexpr int kDeepestDataIndent = 8;

qsizetype bytesPerLine(int indent)
{
    return ((76 - indent * 8) >> 2) * 3;
}

constexpr char kBase64Alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// The two characters of every 12 bits: a group of three bytes is two lookups, where a document's archive is
// megabytes of groups.
struct Base64CharacterPairs
{
    char pairs[4096][2];

    constexpr Base64CharacterPairs() : pairs()
    {
        for (int bits = 0; bits < 4096; ++bits) {
            pairs[bits][0] = kBase64Alphabet[bits >> 6];
            pairs[bits][1] = kBase64Alphabet[bits & 63];
        }
    }
};

constexpr Base64CharacterPairs kBase64CharacterPairs;

// The base64 of `size` bytes at `in`, padded, written from `out`; answers where it ended.
char* encodeBase64(const unsigned char* in, qsizetype size, char* out)
{
    const unsigned char* const wholeEnd = in + size / 3 * 3;
    for (; in < wholeEnd; in += 3, out += 4) {
        const uint32_t group = (uint32_t(in[0]) << 16) | (uint32_t(in[1]) << 8) | in[2];
        std::memcpy(out, kBase64CharacterPairs.pairs[group >> 12], 2);
        std::memcpy(out + 2, kBase64CharacterPairs.pairs[group & 0xFFF], 2);
    }
    const qsizetype left = size % 3;
    if (left == 0)
        return out;
    const uint32_t group = (uint32_t(in[0]) << 16) | (left == 2 ? uint32_t(in[1]) << 8 : 0);
    out[0] = kBase64Alphabet[group >> 18];
    out[1] = kBase64Alphabet[(group >> 12) & 63];
    out[2] = left == 2 ? kBase64Alphabet[(group >> 6) & 63] : '=';
    out[3] = '=';
    return out + 4;
}

} // namespace

bool XmlPropertyListWriter::write(const Value& value, const Sink& sink)
{
    XmlPropertyListWriter writer;
    PlistHandle root(writer.toPlist(value));
    char* xml = nullptr;
    uint32_t length = 0;
    plist_to_xml(root.get(), &xml, &length);
    std::unique_ptr<char, decltype(&plist_to_xml_free)> xmlGuard(xml, &plist_to_xml_free);
    QByteArrayView text(xml, static_cast<qsizetype>(length));
    if (writer.findTokens(text))
        return writer.writeSpliced(text, sink);
    // A token that cannot be told apart (never seen in practice): libplist writes the blocks itself.
    writer.mSplice = false;
    writer.mLarge.clear();
    xmlGuard.reset();
    root.reset(writer.toPlist(value));
    plist_to_xml(root.get(), &xml, &length);
    xmlGuard.reset(xml);
    return writeLibplistText(QByteArrayView(xml, static_cast<qsizetype>(length)), sink);
}

// A libplist tree of the value; large data blocks become tokens while splicing.
void* XmlPropertyListWriter::toPlist(const Value& value)
{
    switch (value.type()) {
    case Value::Type::Bool:
        return plist_new_bool(value.toBool() ? 1 : 0);
    case Value::Type::Integer:
        return plist_new_uint(static_cast<uint64_t>(value.toInt64()));
    case Value::Type::Real:
        return plist_new_real(value.toReal());
    case Value::Type::String:
        return plist_new_string(value.toString().toUtf8().constData());
    case Value::Type::Data: {
        const QByteArray data = value.toData();
        if (mSplice && data.size() >= kLargeDataBytes) {
            QByteArray random(kTokenBytes, Qt::Uninitialized);
            QRandomGenerator::system()->generate(random.begin(), random.end());
            mLarge.push_back(LargeData{random.toBase64(), data});
            return plist_new_data(random.constData(), static_cast<uint64_t>(random.size()));
        }
        return plist_new_data(data.constData(), static_cast<uint64_t>(data.size()));
    }
    case Value::Type::Date:
        return plist_new_date(PropertyListDate::secondsFor(value.toDate()).value_or(0), 0);
    case Value::Type::Array: {
        plist_t array = plist_new_array();
        for (const Value& item : value.array())
            plist_array_append_item(array, toPlist(item));
        return array;
    }
    case Value::Type::Dictionary: {
        plist_t dict = plist_new_dict();
        for (const auto& [key, item] : value.dict())
            plist_dict_set_item(dict, key.toUtf8().constData(), toPlist(item));
        return dict;
    }
    case Value::Type::Null:
        break;
    }
    return nullptr;
}

// Each token must stand once in the text, as the only line of a data element.
bool XmlPropertyListWriter::findTokens(QByteArrayView text)
{
    for (LargeData& block : mLarge) {
        const qsizetype at = text.indexOf(block.token);
        if (at < 0 || text.indexOf(block.token, at + 1) >= 0)
            return false;
        qsizetype lineStart = at;
        while (lineStart > 0 && text[lineStart - 1] == '\t')
            --lineStart;
        const qsizetype lineEnd = at + block.token.size();
        if (lineStart < 7 || text.sliced(lineStart - 7, 7) != "<data>\n" || lineEnd >= text.size() ||
            text[lineEnd] != '\n' || at - lineStart > kDeepestDataIndent)
            return false;
        block.tokenLine = lineStart;
    }
    std::sort(mLarge.begin(), mLarge.end(),
              [](const LargeData& a, const LargeData& b) { return a.tokenLine < b.tokenLine; });
    return true;
}

bool XmlPropertyListWriter::writeSpliced(QByteArrayView text, const Sink& sink) const
{
    qsizetype from = 0;
    for (const LargeData& block : mLarge) {
        qsizetype indent = 0;
        while (text[block.tokenLine + indent] == '\t')
            ++indent;
        if (!writeLibplistText(text.sliced(from, block.tokenLine - from), sink) ||
            !writeDataLines(block, static_cast<int>(indent), sink))
            return false;
        from = block.tokenLine + indent + block.token.size() + 1;
    }
    return writeLibplistText(text.sliced(from), sink);
}

// The block's base64 in lines as libplist makes them, a batch of lines at a time, encoded straight into
// one buffer that every batch reuses.
bool XmlPropertyListWriter::writeDataLines(const LargeData& block, int indent, const Sink& sink)
{
    constexpr qsizetype kLinesPerBatch = 2048;
    const qsizetype lineBytes = bytesPerLine(indent);
    const qsizetype lineChars = lineBytes / 3 * 4;
    const qsizetype batchBytes = lineBytes * kLinesPerBatch;
    QByteArray lines(kLinesPerBatch * (indent + lineChars + 1), Qt::Uninitialized);
    const auto* const data = reinterpret_cast<const unsigned char*>(block.data.constData());
    for (qsizetype start = 0; start < block.data.size(); start += batchBytes) {
        const qsizetype end = std::min(start + batchBytes, block.data.size());
        char* out = lines.data();
        // Whole lines hold a multiple of three bytes, so only the block's last line can end in padding.
        for (qsizetype line = start; line < end; line += lineBytes) {
            out = std::fill_n(out, indent, '\t');
            out = encodeBase64(data + line, std::min(lineBytes, end - line), out);
            *out++ = '\n';
        }
        if (!sink(QByteArrayView(lines.constData(), out - lines.constData())))
            return false;
    }
    return true;
}

// libplist writes carriage returns as they are, and XML readers turn those into line feeds; as a character
// reference the carriage return survives every reader. libplist's own layout uses none.
bool XmlPropertyListWriter::writeLibplistText(QByteArrayView text, const Sink& sink)
{
    if (text.contains('\r'))
        return sink(text.toByteArray().replace("\r", "&#13;"));
    return sink(text);
}
