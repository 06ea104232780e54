#include "Export/MovieSink.h"

#include "Export/ExportSoundWriter.h"
#include "Platform/System/Log.h"

#include <QStringList>

MovieSink::MovieSink(std::unique_ptr<MovieFileWriter> writer, std::vector<ExportSoundSource> sounds,
                     int firstFrame, double framesPerSecond)
    : mWriter(std::move(writer)), mSounds(std::move(sounds)), mFirstFrame(firstFrame),
      mFramesPerSecond(framesPerSecond)
{
}

void MovieSink::takeFrame(int index, std::span<const std::uint8_t> pixels, QSize renderSize)
{
    QString error;
    if (!mWriter->exportFrame(pixels.data(), renderSize, &error))
        Log::write(QStringLiteral("exportFrame %1 failed: %2").arg(index).arg(error));
}

QString MovieSink::finish(int framesDone)
{
    const double reached = mFirstFrame + framesDone * 60.0 / mFramesPerSecond;
    QStringList problems;
    for (size_t i = 0; i < mSounds.size(); ++i) {
        QString error;
        if (!ExportSoundWriter::write(*mWriter, int(i), mSounds[i], mFirstFrame, reached, &error)) {
            Log::write(QStringLiteral("QTUCopySoundTracks err %1 at track: %2").arg(error).arg(i));
            problems
                << QStringLiteral("The sound of %1 could not be written: %2").arg(mSounds[i].path, error);
        }
    }
    QString error;
    if (!mWriter->finish(&error))
        problems << QStringLiteral("The movie could not be completed: %1").arg(error);
    return problems.join('\n');
}
