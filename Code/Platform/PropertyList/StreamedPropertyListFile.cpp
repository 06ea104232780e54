#include "Platform/PropertyList/StreamedPropertyListFile.h"

#include "Platform/PropertyList/PropertyListCodec.h"
#include "Platform/PropertyList/PropertyListWriteCheck.h"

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
    const BinaryPropertyListWriter::Spill spill = [this](uint64_t offset, QByteArrayView bytes) {
        return this->spill(offset, bytes);
    };
    const std::optional<QByteArray> head = mParts.makeBlock(spill, &mBlockProblem);
    // The batches handed on are in the file before the head's lines go over the room left for them.
    const bool batchesWritten = !mBehind || mBehind->drain();
    if (!mBlockProblem.isEmpty() && mOut.problem()->isEmpty())
        *mOut.problem() = mBlockProblem;
    if (!head || !batchesWritten || (!mTextStarted && !startText()))
        return false;
    const auto overwrite = [this](qint64 at, QByteArrayView text) {
        return mOut.overwrite(mLinesStart + at, text);
    };
    return mLines->finish(*head, overwrite) &&
           mText.writeAfterStreamed([this](QByteArrayView text) { return mOut.append(text); }) &&
           mOut.commit();
}

// The block's bytes go to the file once the text before them is there; until then they wait with the
// block's maker, which offers them again with the next batch. Past a few megabytes, waiting for the rest of
// the dictionary costs less than holding more: it must be done before anything is written anyway.
BinaryPropertyListWriter::SpillAnswer StreamedPropertyListFile::spill(uint64_t offset, QByteArrayView bytes)
{
    using Answer = BinaryPropertyListWriter::SpillAnswer;
    constexpr qsizetype kMostWaitingBytes = qsizetype(4) << 20;
    if (!mTextStarted && bytes.size() < kMostWaitingBytes && !mParts.topFinished())
        return Answer::Later;
    if (!mTextStarted && !startText())
        return Answer::Refused;
    return mBehind->add(offset, bytes) ? Answer::Taken : Answer::Refused;
}

bool StreamedPropertyListFile::startText()
{
    mTextStarted = true;
    const Dict top = mParts.top();
    if (!PropertyListWriteCheck::check(Value(top), PropertyListCodec::Format::Xml, mOut.problem()))
        return false;
    if (!mText.makeAround(top, mParts.key)) {
        *mOut.problem() = QStringLiteral("the text around \"%1\" could not be made").arg(mParts.key);
        return false;
    }
    const auto sink = [this](QByteArrayView text) { return mOut.append(text); };
    if (!mText.writeBeforeStreamed(sink))
        return false;
    mLinesStart = mOut.written();
    mLines.emplace(mText.streamedIndent(), sink);
    mBehind.emplace([this](uint64_t offset, QByteArrayView bytes) { return mLines->add(offset, bytes); });
    return true;
}
