#pragma once

// The timeline's clock settings as the document reader and writer see them: the "gEndTime" and
// "gPlayInLoop" of a document, and the time marker.
class DocumentTimeline
{
public:
    virtual ~DocumentTimeline() = default;

    // 800 frames, or 720 while the rulers count seconds.
    virtual int defaultSpriteDuration() const = 0;
    virtual int endTime() const = 0;
    virtual void SetEndTime(int frame) = 0;
    virtual bool playInLoop() const = 0;
    virtual void SetPlayInLoop(bool loop) = 0;
    virtual void SetTimeMarkerTo(int frame) = 0;
    // Stops playback and shows the play button as stopped.
    virtual void StopPlaying() = 0;
};
