#pragma once

#include <QElapsedTimer>
#include <QObject>

#include <cstdint>

// Whether a tick of the render loop has anything new to show. While the animation plays every tick draws;
// while it stands still the stage is drawn again only when the frame shown changed, when the user did
// something in the program (a click, a key, a wheel turn, a drop, the mouse over a stage view), when work
// finished in the background handed its result to the main thread, or when asked for; and once a second,
// for a change that none of these announced. Idle ticks then cost nothing, which leaves the processor to
// the rest of the program and to other programs.
class StageRedrawNeed : public QObject
{
public:
    static constexpr int kMillisecondsBetweenIdleFrames = 1000;

    // Watches the application's events from now on.
    StageRedrawNeed();
    ~StageRedrawNeed() override;

    void request()
    {
        mRequested = true;
        ++mRequests;
    }
    // Requests made so far, asked for or announced by an event: a frame drawn at one count may be stale at
    // another.
    std::uint64_t requests() const { return mRequests; }
    // The tick's answer; a tick that draws starts the wait for the next change.
    bool shouldDraw(bool playing, int frame);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    static bool announcesChange(QObject* watched, const QEvent& event);

    bool mRequested = true;
    std::uint64_t mRequests = 0;
    int mFrameShown = -1;
    QElapsedTimer mSinceDrawn;
};
