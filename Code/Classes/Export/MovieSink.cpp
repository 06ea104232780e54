/*
 * Feeds drawn frames to the movie writer as they come and leaves the sound and the completion to
 * the end of the run. A failed frame does not stop the run: takeFrame counts it and keeps the
 * first reason, which finish reports along with sound and completion errors. abandon drops the
 * movie without writing any sound.
 */
#include "Export/MovieSink.h"

#include "Export/ExportSoundWriter.h"
#include "Platform/System/Log.h"

#include <QStringList>

MovieSink::MovieSink(std::unique_ptr<MovieFileWriter> writer, QString path,
                     std::vector<ExportSoundSource> sounds, const ExportFramePlan& plan)
    : mWriter(std::move(writer)), mPath(std::move(path)), mSounds(std::move(sounds)),
      mFirstFrameShown(plan.firstFrameShown()), mFramesPerSecond(plan.framesPerSecond)
{
}

void MovieSink::takeFrame(int index, std::span<const std::uint8_t> pixels, QSize renderSize)
{
    QString error;
    if (mWriter->exportFrame(pixels.data(), renderSize, &error))
        return;
    // One line for the run: the frames after a failure mostly fail the same way, and the end tells the count.
    if (mLostFrames++ > 0)
        return;
    // The two strings are filled in by one call, so a percent sign in the path is not taken for a
    // placeholder.
    Log::write(QStringLiteral("exportFrame %1 of %2 failed: %3").arg(index).arg(mPath, error));
    mFirstLoss = QStringLiteral("frame %1: %2").arg(index).arg(error);
}

void MovieSink::abandon()
{
    mWriter->abandon();
}

QString MovieSink::finish(int framesDone)
{
    // In ticks: 30 frames at 30 per second reach kTicksPerSecond past the first frame shown. The
    // end is known only now, which is why the sound waits for it.
    const double reached = mFirstFrameShown + framesDone * ExportFramePlan::kTicksPerSecond / mFramesPerSecond;
    QStringList problems;
    if (mLostFrames > 0)
        problems << QStringLiteral("%1 of %2 frames could not be written into the movie %3. The first: %4")
                        .arg(mLostFrames)
                        .arg(framesDone)
                        .arg(mPath, mFirstLoss);
    // A source that fails is reported and the next ones are still written.
    for (size_t i = 0; i < mSounds.size(); ++i) {
        QString error;
        if (!ExportSoundWriter::write(*mWriter, int(i), mSounds[i], mFirstFrameShown, reached, &error)) {
            Log::write(QStringLiteral("QTUCopySoundTracks err %1 at track: %2").arg(error).arg(i));
            problems << QStringLiteral("The sound of %1 could not be written into the movie %2: %3")
                            .arg(mSounds[i].path, mPath, error);
        }
    }
    QString error;
    if (!mWriter->finish(&error)) {
        Log::write(QStringLiteral("The movie %1 could not be completed: %2").arg(mPath, error));
        problems << QStringLiteral("The movie %1 could not be completed: %2").arg(mPath, error);
    }
    // Empty when nothing went wrong.
    return problems.join('\n');
}
