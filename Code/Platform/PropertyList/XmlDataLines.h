#pragma once

#include <QByteArray>
#include <QByteArrayView>

#include <cstdint>
#include <functional>

// The base64 lines of an XML property list's data element, in libplist's layout: each line indented by the
// element's depth and filled to 76 columns. A block can be given whole (write), or handed over as it is
// made (add, then finish) by a writer that knows its first bytes last: their lines are written over room
// left for them at the start, so that the block is never held whole, nor its text.
class XmlDataLines
{
public:
    // Gets the text in order; false stops the writing.
    using Sink = std::function<bool(QByteArrayView text)>;
    // Writes text over what went to the sink that many bytes after the block's first line began.
    using Overwrite = std::function<bool(qint64 at, QByteArrayView text)>;

    XmlDataLines(int indent, Sink sink);

    // The lines of the whole block.
    static bool write(QByteArrayView data, int indent, const Sink& sink);

    // The block's bytes from `offset` on, in order; the bytes before the first offset come to finish().
    bool add(uint64_t offset, QByteArrayView bytes);
    // The bytes before those added (the whole block when none were), and the end of the block.
    bool finish(QByteArrayView head, const Overwrite& overwrite);

private:
    static qsizetype bytesPerLine(int indent);
    qsizetype lineTextSize() const;
    bool leaveRoom(qsizetype lines);
    bool writeLines(QByteArrayView bytes, const Sink& sink);

    int mIndent = 0;
    qsizetype mLineBytes = 0;
    Sink mSink;
    // Where the added bytes start, and the bytes that share a line with the head's (held until the head
    // comes), then the part of a line that waits for the next bytes.
    uint64_t mHeadSize = 0;
    bool mStarted = false;
    bool mLinesLeftRoom = false;
    QByteArray mHeadLineRest;
    QByteArray mPartialLine;
    QByteArray mText;
};
