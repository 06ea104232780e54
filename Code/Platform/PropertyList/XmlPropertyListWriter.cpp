/*
 * Turns a Value into XML by letting libplist lay out the tree while large data blocks stay out of
 * it. In their place the tree carries short random tokens, whose lines are then found in
 * libplist's text and replaced by the real base64 lines as the text goes to the sink. The order is
 * fixed: toPlist collects the blocks, makeText produces the text, findTokens locates and sorts the
 * tokens, and writeSpliced relies on those positions. One block may instead be streamed by the
 * caller, between writeBeforeStreamed and writeAfterStreamed, once makeAround has succeeded.
 */
#include "Platform/PropertyList/XmlPropertyListWriter.h"

#include "Platform/PropertyList/PlistHandle.h"
#include "Platform/PropertyList/PropertyListDate.h"
#include "Platform/PropertyList/XmlDataLines.h"

#include <QRandomGenerator>

#include <plist/plist.h>

#include <algorithm>
#include <cstdint>

namespace {

// Nine bytes make twelve base64 characters: one line at libplist's deepest indentation.
constexpr int kTokenBytes = 9;
// libplist indents data lines by the depth, up to eight tabs.
constexpr int kDeepestDataIndent = 8;
// Tokens are random: where one happens to stand elsewhere in the text, the streamed block's are drawn again.
constexpr int kTokenAttempts = 4;

} // namespace

XmlPropertyListWriter::XmlPropertyListWriter() = default;

XmlPropertyListWriter::~XmlPropertyListWriter()
{
    if (mXml)
        plist_to_xml_free(mXml);
}

// The sink keeps a reference to `text`, which must outlive it.
XmlPropertyListWriter::Sink XmlPropertyListWriter::appendingTo(QByteArray& text)
{
    return [&text](QByteArrayView piece) {
        text.append(piece);
        return true;
    };
}

bool XmlPropertyListWriter::write(const Value& value, const Sink& sink)
{
    XmlPropertyListWriter writer;
    writer.makeText(writer.toPlist(value));
    if (writer.findTokens(writer.mText))
        return writer.writeSpliced(0, sink);
    // A token that cannot be told apart (never seen in practice): libplist writes the blocks itself.
    writer.mSplice = false;
    // With mSplice off, toPlist makes no tokens, so the list stays empty and the new text is
    // complete as it stands.
    writer.mLarge.clear();
    writer.makeText(writer.toPlist(value));
    return writeLibplistText(writer.mText, sink);
}

bool XmlPropertyListWriter::makeAround(const Dict& dict, const QString& streamedKey)
{
    if (!dict.contains(streamedKey))
        return false;
    for (int attempt = 0; attempt < kTokenAttempts; ++attempt) {
        // Tokens of a failed attempt are not in the new text, and findTokens would fail on them
        // again.
        mLarge.clear();
        plist_t root = plist_new_dict();
        // Set before the other entries so that it leads the dictionary; the token holds no data,
        // as the caller supplies the block's lines.
        plist_dict_set_item(root, streamedKey.toUtf8().constData(), tokenFor(QByteArray(), true));
        for (const auto& [key, item] : dict) {
            if (key != streamedKey)
                plist_dict_set_item(root, key.toUtf8().constData(), toPlist(item));
        }
        makeText(root);
        if (!findTokens(mText))
            continue;
        const auto streamed = std::find_if(mLarge.cbegin(), mLarge.cend(),
                                           [](const LargeData& block) { return block.streamed; });
        if (streamed == mLarge.cend())
            return false;
        mStreamedIndent = indentOfLine(mText, streamed->tokenLine);
        // Skips the tabs, the token and its line feed: a line at 200 with two tabs and a
        // 12-character token gives 200 + 2 + 12 + 1 = 215, the start of the next line.
        mAfterStreamed = streamed->tokenLine + mStreamedIndent + streamed->token.size() + 1;
        return true;
    }
    return false;
}

bool XmlPropertyListWriter::writeWithEntryFirst(const Dict& dict, const QString& key, const Sink& sink)
{
    // The indent is known only after makeAround, and the three pieces must reach the sink in this
    // order; the first failure stops the rest.
    XmlPropertyListWriter writer;
    return writer.makeAround(dict, key) && writer.writeBeforeStreamed(sink) &&
           XmlDataLines::write(dict.value(key).toData(), writer.streamedIndent(), sink) &&
           writer.writeAfterStreamed(sink);
}

bool XmlPropertyListWriter::writeBeforeStreamed(const Sink& sink) const
{
    // Stops just before the streamed block's line, because writeSpliced returns there.
    return writeSpliced(0, sink);
}

bool XmlPropertyListWriter::writeAfterStreamed(const Sink& sink) const
{
    return mAfterStreamed >= 0 && writeSpliced(mAfterStreamed, sink);
}

// libplist's text of the tree, which it takes.
void XmlPropertyListWriter::makeText(void* root)
{
    // The handle owns the tree for this call. mText is only a view of mXml, so another makeText or
    // the writer's destruction invalidates it, along with the token positions found in it.
    PlistHandle handle(root);
    if (mXml)
        plist_to_xml_free(mXml);
    mXml = nullptr;
    uint32_t length = 0;
    plist_to_xml(handle.get(), &mXml, &length);
    mText = QByteArrayView(mXml, static_cast<qsizetype>(length));
}

void* XmlPropertyListWriter::tokenFor(QByteArray data, bool streamed)
{
    QByteArray random(kTokenBytes, Qt::Uninitialized);
    QRandomGenerator::system()->generate(random.begin(), random.end());
    // The token is the base64 of the same bytes given to libplist, so it appears literally in the
    // text. Its line stays -1 until findTokens sets it.
    mLarge.push_back(LargeData{random.toBase64(), std::move(data), -1, streamed});
    return plist_new_data(random.constData(), static_cast<uint64_t>(random.size()));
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
        // Smaller blocks, and all blocks once mSplice is off, are encoded by libplist itself.
        const QByteArray data = value.toData();
        if (mSplice && data.size() >= kLargeDataBytes)
            return tokenFor(data, false);
        return plist_new_data(data.constData(), static_cast<uint64_t>(data.size()));
    }
    case Value::Type::Date:
        // A date that has no value in seconds is written as second 0.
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
        // Searching again from at + 1 also catches a second occurrence that overlaps the first.
        if (at < 0 || text.indexOf(block.token, at + 1) >= 0)
            return false;
        qsizetype lineStart = at;
        while (lineStart > 0 && text[lineStart - 1] == '\t')
            --lineStart;
        const qsizetype lineEnd = at + block.token.size();
        // The tag and its line feed are 7 characters, so the first test keeps the slice within the
        // text. A line feed right after the token shows that nothing else shares its line.
        if (lineStart < 7 || text.sliced(lineStart - 7, 7) != "<data>\n" || lineEnd >= text.size() ||
            text[lineEnd] != '\n' || at - lineStart > kDeepestDataIndent)
            return false;
        block.tokenLine = lineStart;
    }
    // Blocks are listed in the order they were made, but writeSpliced only moves forward: a block
    // out of order would be skipped as already passed, leaving its token in the output.
    std::sort(mLarge.begin(), mLarge.end(),
              [](const LargeData& a, const LargeData& b) { return a.tokenLine < b.tokenLine; });
    return true;
}

// There is no bounds test: the line must be one findTokens accepted, where the token after the
// tabs ends the loop.
int XmlPropertyListWriter::indentOfLine(QByteArrayView text, qsizetype lineStart)
{
    int indent = 0;
    while (text[lineStart + indent] == '\t')
        ++indent;
    return indent;
}

bool XmlPropertyListWriter::writeSpliced(qsizetype from, const Sink& sink) const
{
    for (const LargeData& block : mLarge) {
        // When writing resumes after the streamed block, this passes over that block and those
        // before it.
        if (block.tokenLine < from)
            continue;
        if (!writeLibplistText(mText.sliced(from, block.tokenLine - from), sink))
            return false;
        if (block.streamed)
            return true;
        const int indent = indentOfLine(mText, block.tokenLine);
        if (!XmlDataLines::write(block.data, indent, sink))
            return false;
        // The token's line is dropped whole, line feed included, since the data lines have taken
        // its place.
        from = block.tokenLine + indent + block.token.size() + 1;
    }
    return writeLibplistText(mText.sliced(from), sink);
}

// libplist writes carriage returns as they are, and XML readers turn those into line feeds; as a character
// reference the carriage return survives every reader. libplist's own layout uses none.
bool XmlPropertyListWriter::writeLibplistText(QByteArrayView text, const Sink& sink)
{
    // The text is copied only when it holds a carriage return; otherwise the view goes to the sink
    // directly.
    if (text.contains('\r'))
        return sink(text.toByteArray().replace("\r", "&#13;"));
    return sink(text);
}
