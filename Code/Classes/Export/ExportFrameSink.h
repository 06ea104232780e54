#pragma once

#include <QSize>
#include <QString>

#include <cstdint>
#include <span>
#include <vector>

// Where the finished frames of an export go: a movie file or an image sequence.
class ExportFrameSink
{
public:
    virtual ~ExportFrameSink() = default;

    // Output frame `index` (from 0): RGBA rows of 4 x width bytes, bottom row first, at the render size. The
    // pixels are the caller's only during the call.
    virtual void takeFrame(int index, std::span<const std::uint8_t> pixels, QSize renderSize) = 0;
    // The file output frame `index` goes into, for telling the user of a frame that never came. Answers
    // from any thread.
    virtual QString destination(int index) const = 0;
    // The run ended after `framesDone` output frames, with the timeline back as it was. Answers what went
    // wrong for the user to read, empty when everything was written.
    virtual QString finish(int framesDone) = 0;
    // The run was stopped before its first frame was drawn: the disk is left as it was found. A sink that
    // writes nothing before its first frame has nothing to take back.
    virtual void abandon() {}
};
