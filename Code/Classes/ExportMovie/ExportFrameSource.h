#pragma once

#include <QSize>
#include <QString>

#include <cstdint>
#include <functional>
#include <span>

// What draws an export's frames and reads them back, as ExportRun drives it: frames are drawn one after
// another and taken back oldest first, a few of them in flight at once. Every frame drawn is pending until it
// is taken, whether or not its pixels could be read, so that the caller's count of frames in flight and this
// one's never part.
class ExportFrameSource
{
public:
    // Frames a caller keeps in flight: it takes a frame's pixels once more frames than this were drawn.
    static constexpr int kFramesInFlight = 2;

    virtual ~ExportFrameSource() = default;

    // Frames of `outputSize` are drawn up to `supersampling` times larger, with `samples` per pixel. False,
    // with the reason, when the frames cannot be drawn at all.
    virtual bool create(QSize outputSize, double supersampling, int samples, QString* error) = 0;
    virtual QSize renderSize() const = 0;
    // Draws the stage at gPlayBackTime and has the frame read back. False, with the reason, when it could
    // not be drawn: nothing is then pending for it.
    virtual bool renderFrame(QString* error) = 0;
    // Frames drawn whose pixels were not taken yet.
    virtual int pendingFrames() const = 0;
    // Hands the pixels of the oldest pending frame to `use`, valid during the call only: RGBA, rows of
    // 4 x width bytes, bottom row first. The frame is taken either way; false, with the reason, when there
    // is none or its pixels could not be read.
    virtual bool takeOldestFrame(const std::function<void(std::span<const std::uint8_t>)>& use,
                                 QString* error) = 0;
};
