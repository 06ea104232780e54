#include "Platform/PropertyList/StreamedPropertyListFile.h"

#include "Platform/PropertyList/PropertyListCodec.h"
#include "Platform/PropertyList/PropertyListWriteCheck.h"

#include <system_error>

StreamedPropertyListFile::StreamedPropertyListFile(const QString& path, const Parts& parts)
    : mParts(parts), mOut(path)
{
}

bool StreamedPropertyListFile::write(const QString& path, const Parts& parts, QString* error)
{
    StreamedPropertyListFile file(path, parts);
    return file.write() || file.mOut.fail(error);
}

bool StreamedPropertyListFile::write()
{
    if (!startText())
        return false;
    startRest();
    const BinaryPropertyListWriter::Spill spill = [this](uint64_t offset, QByteArrayView bytes) {
        return mBehind->add(offset, bytes) ? BinaryPropertyListWriter::SpillAnswer::Taken
                                           : BinaryPropertyListWriter::SpillAnswer::Refused;
    };
    const std::optional<QByteArray> head = mParts.makeBlock(spill, &mBlockProblem);
    // The batches handed on are in the file before the head's lines go over the room left for them.
    const bool batchesWritten = mBehind->drain();
    if (!mBlockProblem.isEmpty() && mOut.problem()->isEmpty())
        *mOut.problem() = mBlockProblem;
    if (!head || !batchesWritten)
        return false;
    const auto overwrite = [this](qint64 at, QByteArrayView text) {
        return mOut.overwrite(mLinesStart + at, text);
    };
    return mLines->finish(*head, overwrite) && writeRest() && mOut.commit();
}

// The block's entry comes first in the text: what stands before its lines is known from its key alone, and
// its batches go to the file as they are made, while the rest of the dictionary is still in the making.
bool StreamedPropertyListFile::startText()
{
    XmlPropertyListWriter before;
    if (!before.makeAround(Dict{{mParts.key, QByteArray()}}, mParts.key))
        return refuseText();
    const auto sink = [this](QByteArrayView text) { return mOut.append(text); };
    const auto kept = [this, &sink](QByteArrayView text) {
        mTextBefore.append(text);
        return sink(text);
    };
    if (!before.writeBeforeStreamed(kept))
        return false;
    mLinesStart = mOut.written();
    mLines.emplace(before.streamedIndent(), sink);
    mBehind.emplace([this](uint64_t offset, QByteArrayView bytes) { return mLines->add(offset, bytes); });
    return true;
}

// The text of the rest of the dictionary is made on a thread of its own, which waits for the dictionary to
// be finished, while the block is made: it is ready, or nearly, when the block is done.
void StreamedPropertyListFile::startRest()
{
    try {
        mRest = std::async(std::launch::async, [this] { return makeRest(); });
    } catch (const std::system_error&) {
        // No thread to be had: the text is made once the block is done.
    }
}

// The rest of the dictionary, after the block. Its text before the block must be the one written: anything
// else would leave the block in another place than the text around it expects.
StreamedPropertyListFile::RestText StreamedPropertyListFile::makeRest() const
{
    RestText rest;
    const Dict top = mParts.top();
    if (!PropertyListWriteCheck::check(Value(top), PropertyListCodec::Format::Xml, &rest.problem))
        return rest;
    XmlPropertyListWriter around;
    QByteArray before;
    if (!around.makeAround(top, mParts.key) ||
        !around.writeBeforeStreamed(XmlPropertyListWriter::appendingTo(before)) || before != mTextBefore ||
        !around.writeAfterStreamed(XmlPropertyListWriter::appendingTo(rest.text))) {
        rest.problem = textProblem();
        return rest;
    }
    rest.made = true;
    return rest;
}

bool StreamedPropertyListFile::writeRest()
{
    const RestText rest = mRest.valid() ? mRest.get() : makeRest();
    if (!rest.made) {
        *mOut.problem() = rest.problem;
        return false;
    }
    return mOut.append(rest.text);
}

bool StreamedPropertyListFile::refuseText()
{
    *mOut.problem() = textProblem();
    return false;
}

QString StreamedPropertyListFile::textProblem() const
{
    return QStringLiteral("the text around \"%1\" could not be made").arg(mParts.key);
}
