/*
 * Feeds a list's bytes to its save file while keeping a running total, and on failure builds one
 * message from either mProblem or the file's own error.
 */
#include "Platform/PropertyList/PropertyListFileOutput.h"

#include "Platform/PropertyList/PropertyListFailure.h"
#include "Platform/PropertyList/PropertyListLimits.h"

PropertyListFileOutput::PropertyListFileOutput(const QString& path) : mPath(path), mFile(path) {}

bool PropertyListFileOutput::append(QByteArrayView bytes)
{
    // Tested before the file is touched, so a refused piece is neither written nor counted.
    if (mWritten + bytes.size() > PropertyListLimits::maxInputBytes) {
        mProblem = QStringLiteral("the list would be larger than the %1 bytes that can be read back")
                       .arg(PropertyListLimits::maxInputBytes);
        return false;
    }
    if (!mFile.open() || !mFile.write(bytes.data(), bytes.size()))
        return false;
    mWritten += bytes.size();
    return true;
}

bool PropertyListFileOutput::overwrite(qint64 at, QByteArrayView bytes)
{
    // mWritten stays as it is, since append() already counted the bytes replaced.
    return mFile.writeAt(at, bytes.data(), bytes.size());
}

bool PropertyListFileOutput::fail(QString* error) const
{
    const QString reason = mProblem.isEmpty() ? mFile.errorString() : mProblem;
    return failPropertyList(error, QStringLiteral("Cannot write \"%1\": %2").arg(mPath, reason));
}
