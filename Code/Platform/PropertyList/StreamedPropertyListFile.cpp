#include "Platform/PropertyList/StreamedPropertyListFile.h"

#include "Platform/PropertyList/PropertyListCodec.h"
#include "Platform/PropertyList/PropertyListFailure.h"
#include "Platform/PropertyList/PropertyListLimits.h"
#include "Platform/PropertyList/PropertyListWriteCheck.h"

StreamedPropertyListFile::StreamedPropertyListFile(const QString& path, const Parts& parts)
    : mParts(parts), mFile(path)
{
}

bool StreamedPropertyListFile::write(const QString& path, const Parts& parts, QString* error)
{
    StreamedPropertyListFile file(path, parts);
    if (file.write())
        return true;
    if (file.mProblem.isEmpty())
        file.mProblem = file.mFile.errorString();
    return failPropertyList(error, QStringLiteral("Cannot write \"%1\": %2").arg(path, file.mProblem));
}

bool StreamedPropertyListFile::write()
{
    const BinaryPropertyListWriter::Spill spill = [this](uint64_t offset, QByteArrayView bytes) {
        return this->spill(offset, bytes);
    };
    const std::optional<QByteArray> head = mParts.makeBlock(spill, &mProblem);
    if (!head || (!mTextStarted && !startText()))
        return false;
    const auto overwrite = [this](qint64 at, QByteArrayView text) { return overwriteLines(at, text); };
    return mLines->finish(*head, overwrite) &&
           mText.writeAfterStreamed([this](QByteArrayView text) { return writeText(text); }) &&
           mFile.commit();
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
    return mLines->add(offset, bytes) ? Answer::Taken : Answer::Refused;
}

bool StreamedPropertyListFile::startText()
{
    mTextStarted = true;
    const Dict top = mParts.top();
    if (!PropertyListWriteCheck::check(Value(top), PropertyListCodec::Format::Xml, &mProblem))
        return false;
    if (!mText.makeAround(top, mParts.key)) {
        mProblem = QStringLiteral("the text around \"%1\" could not be made").arg(mParts.key);
        return false;
    }
    const auto sink = [this](QByteArrayView text) { return writeText(text); };
    if (!mText.writeBeforeStreamed(sink))
        return false;
    mLinesStart = mWritten;
    mLines.emplace(mText.streamedIndent(), sink);
    return true;
}

bool StreamedPropertyListFile::writeText(QByteArrayView text)
{
    // A file no reader takes back would lose the work it holds: the old file stays instead.
    if (mWritten + text.size() > PropertyListLimits::maxInputBytes) {
        mProblem = QStringLiteral("the list would be larger than the %1 bytes that can be read back")
                       .arg(PropertyListLimits::maxInputBytes);
        return false;
    }
    if (!mFile.open() || !mFile.write(text.data(), text.size()))
        return false;
    mWritten += text.size();
    return true;
}

bool StreamedPropertyListFile::overwriteLines(qint64 at, QByteArrayView text)
{
    return mFile.writeAt(mLinesStart + at, text.data(), text.size());
}
