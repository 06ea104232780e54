#pragma once

#include "Platform/PropertyList/BinaryPropertyListWriter.h"
#include "Platform/PropertyList/BlockWriteBehind.h"
#include "Platform/PropertyList/PropertyListFileOutput.h"
#include "Platform/PropertyList/Value.h"
#include "Platform/PropertyList/XmlDataLines.h"
#include "Platform/PropertyList/XmlPropertyListWriter.h"

#include <QByteArray>
#include <QString>

#include <functional>
#include <future>
#include <optional>

// Writes an XML property list file whose top dictionary holds a data block too large to be worth holding
// whole (a document's sprite archive, tens of megabytes of fresh memory): the block is made while the file is
// written, each batch encoded into the file as it comes, on a thread of its own while the next is made. The
// block's entry is written first, so the rest of the dictionary may still be in the making meanwhile (a
// document's preview, encoded on another thread): its text is made on a thread of its own that waits for it
// while the block is made, and follows the block.
// The file is replaced atomically, as PropertyListCodec::writeFile replaces it, with the same limits; its
// text is writeFile's of the whole dictionary with the block's entry moved to the front.
class StreamedPropertyListFile
{
public:
    struct Parts
    {
        // The entry of the top dictionary whose data is the block; its value in `top` stands in for it.
        QString key;
        // Makes the block, handing its bytes on to `spill` from an offset on once they are final; answers
        // the bytes before that offset (the whole block when none went on), or nothing on failure with the
        // reason in `error`.
        std::function<std::optional<QByteArray>(const BinaryPropertyListWriter::Spill& spill, QString* error)>
            makeBlock;
        // The top dictionary once finished: waits for it. Asked for on a thread of its own while the block
        // is made, or after the block where no thread can be had.
        std::function<Dict()> top;
    };

    // False, with the reason in `error` naming the file, when the file could not be written; it is then as
    // it was.
    static bool write(const QString& path, const Parts& parts, QString* error);

private:
    StreamedPropertyListFile(const QString& path, const Parts& parts);
    bool write();
    struct RestText
    {
        QByteArray text;
        QString problem;
        bool made = false;
    };

    bool startText();
    void startRest();
    RestText makeRest() const;
    bool writeRest();
    bool refuseText();
    QString textProblem() const;

    const Parts& mParts;
    PropertyListFileOutput mOut;
    QByteArray mTextBefore;
    // After what its thread reads, so that the thread has ended before that goes.
    std::future<RestText> mRest;
    std::optional<XmlDataLines> mLines;
    qint64 mLinesStart = 0;
    // Why the block's maker failed, apart from the file's problem, which the thread may be telling.
    QString mBlockProblem;
    // Last, so that its thread has stopped before what it writes to goes.
    std::optional<BlockWriteBehind> mBehind;
};
