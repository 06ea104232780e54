#include "Platform/PropertyList/XmlDataLines.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr char kDataLinesAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// The two characters of every 12 bits: a group of three bytes is two lookups, where a document's archive is
// megabytes of groups.
struct DataLinesCharacterPairs
{
    char pairs[4096][2];

    constexpr DataLinesCharacterPairs() : pairs()
    {
        for (int bits = 0; bits < 4096; ++bits) {
            pairs[bits][0] = kDataLinesAlphabet[bits >> 6];
            pairs[bits][1] = kDataLinesAlphabet[bits & 63];
        }
    }
};

constexpr DataLinesCharacterPairs kDataLinesCharacterPairs;

// The base64 of `size` bytes at `in`, padded, written from `out`; answers where it ended.
char* encodeDataLinesBase64(const unsigned char* in, qsizetype size, char* out)
{
    const unsigned char* const wholeEnd = in + size / 3 * 3;
    for (; in < wholeEnd; in += 3, out += 4) {
        const uint32_t group = (uint32_t(in[0]) << 16) | (uint32_t(in[1]) << 8) | in[2];
        std::memcpy(out, kDataLinesCharacterPairs.pairs[group >> 12], 2);
        std::memcpy(out + 2, kDataLinesCharacterPairs.pairs[group & 0xFFF], 2);
    }
    const qsizetype left = size % 3;
    if (left == 0)
        return out;
    const uint32_t group = (uint32_t(in[0]) << 16) | (left == 2 ? uint32_t(in[1]) << 8 : 0);
    out[0] = kDataLinesAlphabet[group >> 18];
    out[1] = kDataLinesAlphabet[(group >> 12) & 63];
    out[2] = left == 2 ? kDataLinesAlphabet[(group >> 6) & 63] : '=';
    out[3] = '=';
    return out + 4;
}

} // namespace

XmlDataLines::XmlDataLines(int indent, Sink sink)
    : mIndent(indent), mLineBytes(bytesPerLine(indent)), mSink(std::move(sink))
{
}

// libplist fills each line to 76 columns counting a tab as eight.
qsizetype XmlDataLines::bytesPerLine(int indent)
{
    return ((76 - indent * 8) >> 2) * 3;
}

qsizetype XmlDataLines::lineTextSize() const
{
    return mIndent + mLineBytes / 3 * 4 + 1;
}

bool XmlDataLines::write(QByteArrayView data, int indent, const Sink& sink)
{
    XmlDataLines lines(indent, sink);
    return lines.writeLines(data, sink);
}

bool XmlDataLines::add(uint64_t offset, QByteArrayView bytes)
{
    if (!mStarted) {
        mStarted = true;
        mHeadSize = offset;
    }
    if (!mLinesLeftRoom) {
        // The head's last line takes added bytes too; its lines are known whole only once more follow.
        const auto lineBytes = static_cast<uint64_t>(mLineBytes);
        const uint64_t headLinesEnd = (mHeadSize + lineBytes - 1) / lineBytes * lineBytes;
        const auto missing = static_cast<qsizetype>(headLinesEnd - mHeadSize) - mHeadLineRest.size();
        const qsizetype taken = std::min(missing, bytes.size());
        mHeadLineRest.append(bytes.first(taken));
        bytes = bytes.sliced(taken);
        if (bytes.isEmpty())
            return true;
        if (!leaveRoom(static_cast<qsizetype>(headLinesEnd / lineBytes)))
            return false;
        mLinesLeftRoom = true;
    }
    if (!mPartialLine.isEmpty()) {
        const qsizetype taken = std::min(mLineBytes - mPartialLine.size(), bytes.size());
        mPartialLine.append(bytes.first(taken));
        bytes = bytes.sliced(taken);
        if (mPartialLine.size() < mLineBytes)
            return true;
        if (!writeLines(mPartialLine, mSink))
            return false;
        mPartialLine.clear();
    }
    const qsizetype whole = bytes.size() / mLineBytes * mLineBytes;
    mPartialLine.append(bytes.sliced(whole));
    return writeLines(bytes.first(whole), mSink);
}

bool XmlDataLines::finish(QByteArrayView head, const Overwrite& overwrite)
{
    if (mStarted && static_cast<uint64_t>(head.size()) != mHeadSize)
        return false;
    if (!mLinesLeftRoom) {
        if (mHeadLineRest.isEmpty())
            return writeLines(head, mSink);
        return writeLines(head.toByteArray() + mHeadLineRest, mSink);
    }
    QByteArray headText;
    const auto collect = [&headText](QByteArrayView text) {
        headText.append(text);
        return true;
    };
    return writeLines(head.toByteArray() + mHeadLineRest, collect) && overwrite(0, headText) &&
           writeLines(mPartialLine, mSink);
}

// Room as long as the text of `lines` whole lines, written over by finish().
bool XmlDataLines::leaveRoom(qsizetype lines)
{
    constexpr qsizetype kRoomPiece = 64 * 1024;
    qsizetype left = lines * lineTextSize();
    const QByteArray room(std::min(left, kRoomPiece), '\n');
    for (; left > 0; left -= room.size()) {
        if (!mSink(QByteArrayView(room).first(std::min(left, room.size()))))
            return false;
    }
    return true;
}

// The lines of `bytes`, a batch of lines at a time, encoded straight into one buffer that every batch
// reuses. Whole lines hold a multiple of three bytes, so only the block's last line can end in padding.
bool XmlDataLines::writeLines(QByteArrayView bytes, const Sink& sink)
{
    constexpr qsizetype kLinesPerBatch = 2048;
    const qsizetype batchBytes = mLineBytes * kLinesPerBatch;
    if (mText.isEmpty() && !bytes.isEmpty())
        mText.resize(kLinesPerBatch * lineTextSize());
    const auto* const data = reinterpret_cast<const unsigned char*>(bytes.data());
    for (qsizetype start = 0; start < bytes.size(); start += batchBytes) {
        const qsizetype end = std::min(start + batchBytes, bytes.size());
        char* out = mText.data();
        for (qsizetype line = start; line < end; line += mLineBytes) {
            out = std::fill_n(out, mIndent, '\t');
            out = encodeDataLinesBase64(data + line, std::min(mLineBytes, end - line), out);
            *out++ = '\n';
        }
        if (!sink(QByteArrayView(mText.constData(), out - mText.constData())))
            return false;
    }
    return true;
}
