#pragma once

#include "Export/ExportFrameSink.h"
#include "Export/ExportSoundSource.h"
#include "Platform/Media/MovieFileWriter.h"

#include <memory>

// Encodes every finished frame into the movie and, when the run ends, writes each sound source into its
// stream up to the frame reached and completes the file. A frame that cannot be encoded is logged and the
// run goes on.
class MovieSink : public ExportFrameSink
{
public:
    // The writer is open with one sound stream per source.
    MovieSink(std::unique_ptr<MovieFileWriter> writer, std::vector<ExportSoundSource> sounds, int firstFrame,
              double framesPerSecond);

    void takeFrame(int index, std::span<const std::uint8_t> pixels, QSize renderSize) override;
    QString finish(int framesDone) override;

private:
    std::unique_ptr<MovieFileWriter> mWriter;
    std::vector<ExportSoundSource> mSounds;
    int mFirstFrame;
    double mFramesPerSecond;
};
