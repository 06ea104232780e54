#pragma once

#include "Export/ExportFrameSink.h"
#include "Export/ExportFramePlan.h"
#include "Export/ExportSoundSource.h"
#include "Platform/Media/MovieFileWriter.h"

#include <memory>

// Encodes every finished frame into the movie and, when the run ends, writes each sound source into its
// stream up to the frame reached and completes the file. A frame that cannot be encoded is logged once and
// the run goes on; the end tells how many were lost, naming the movie, as it does for a movie that could not
// be completed.
class MovieSink : public ExportFrameSink
{
public:
    // The writer is open on `path` with one sound stream per source; `plan` is the run's.
    MovieSink(std::unique_ptr<MovieFileWriter> writer, QString path, std::vector<ExportSoundSource> sounds,
              const ExportFramePlan& plan);

    void takeFrame(int index, std::span<const std::uint8_t> pixels, QSize renderSize) override;
    QString destination(int) const override { return mPath; }
    QString finish(int framesDone) override;
    // The movie begun when the writer was opened goes; one that was at the path stays.
    void abandon() override;

private:
    std::unique_ptr<MovieFileWriter> mWriter;
    QString mPath;
    std::vector<ExportSoundSource> mSounds;
    // The sound starts at the moment the first frame shows, which the stretched timeline may place a little
    // before the range's first frame.
    double mFirstFrameShown;
    double mFramesPerSecond;
    int mLostFrames = 0;
    QString mFirstLoss;
};
