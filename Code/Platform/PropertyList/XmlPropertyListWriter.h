#pragma once

#include "Platform/PropertyList/Value.h"

#include <QByteArray>
#include <QByteArrayView>

#include <functional>
#include <vector>

// Writes the XML property list of a Value, as libplist lays it out, in pieces handed to a sink. libplist
// copies every data block into its tree and writes the whole text into one buffer that grows as it goes;
// a document's archive is a data block of megabytes, so that would hold it three times over, base64
// included. Blocks of that size are left out of libplist's tree (a short random token stands in for each)
// and their base64 lines are made here, in libplist's layout, a batch at a time, where the token was.
class XmlPropertyListWriter
{
public:
    // Gets the text in order; false stops the writing.
    using Sink = std::function<bool(QByteArrayView)>;
    // A sink that appends the text to `text`, which must outlive it.
    static Sink appendingTo(QByteArray& text);

    // Data blocks from this size on are written here rather than by libplist.
    static constexpr qsizetype kLargeDataBytes = 64 * 1024;

    // The value must have passed PropertyListWriteCheck. False when the sink refused a piece.
    static bool write(const Value& value, const Sink& sink);

    // The text of a dictionary one of whose entries is a data block made while the text is written: the
    // text before the block's lines, then the lines (by the caller, at the indentation answered), then the
    // rest. The block's entry comes first, the others after it in their order, so that the text before it
    // depends on its key alone: it may be written from a dictionary holding that entry alone while the
    // rest is still in the making. The dictionary must have passed PropertyListWriteCheck; the value at
    // `streamedKey` stands in for the block and is not written. False when the text could not be made so.
    XmlPropertyListWriter();
    ~XmlPropertyListWriter();
    XmlPropertyListWriter(const XmlPropertyListWriter&) = delete;
    XmlPropertyListWriter& operator=(const XmlPropertyListWriter&) = delete;
    bool makeAround(const Dict& dict, const QString& streamedKey);
    int streamedIndent() const { return mStreamedIndent; }
    bool writeBeforeStreamed(const Sink& sink) const;
    bool writeAfterStreamed(const Sink& sink) const;
    // The text of a dictionary laid out as makeAround() lays it, with the data at `key` as the block: what
    // a file written with its block streamed holds. The dictionary must have passed PropertyListWriteCheck.
    // False when the sink refused a piece or the text could not be made so.
    static bool writeWithEntryFirst(const Dict& dict, const QString& key, const Sink& sink);

private:
    struct LargeData
    {
        QByteArray token; // base64 of the random bytes that stand in for the block
        QByteArray data;
        qsizetype tokenLine = -1; // where the token's line starts in libplist's text
        bool streamed = false;
    };

    void* toPlist(const Value& value);
    void makeText(void* root);
    void* tokenFor(QByteArray data, bool streamed);
    bool findTokens(QByteArrayView text);
    static int indentOfLine(QByteArrayView text, qsizetype lineStart);
    // The text from `from` with the blocks' lines in place, up to the streamed block's line, or to the end.
    bool writeSpliced(qsizetype from, const Sink& sink) const;
    static bool writeLibplistText(QByteArrayView text, const Sink& sink);

    bool mSplice = true;
    std::vector<LargeData> mLarge;
    // libplist's text, and where the text after the streamed block's lines starts.
    char* mXml = nullptr;
    QByteArrayView mText;
    qsizetype mAfterStreamed = -1;
    int mStreamedIndent = 0;
};
