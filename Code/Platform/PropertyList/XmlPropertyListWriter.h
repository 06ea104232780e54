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

    // Data blocks from this size on are written here rather than by libplist.
    static constexpr qsizetype kLargeDataBytes = 64 * 1024;

    // The value must have passed PropertyListWriteCheck. False when the sink refused a piece.
    static bool write(const Value& value, const Sink& sink);

private:
    struct LargeData
    {
        QByteArray token; // base64 of the random bytes that stand in for the block
        QByteArray data;
        qsizetype tokenLine = -1; // where the token's line starts in libplist's text
    };

    void* toPlist(const Value& value);
    bool findTokens(QByteArrayView text);
    bool writeSpliced(QByteArrayView text, const Sink& sink) const;
    static bool writeDataLines(const LargeData& block, int indent, const Sink& sink);
    static bool writeLibplistText(QByteArrayView text, const Sink& sink);

    bool mSplice = true;
    std::vector<LargeData> mLarge;
};
