/*
 * Sends pointer motion and a left button press through XTest on a connection of its own.
 * pressAndMove() sends the first move and the press before it starts the thread, and release()
 * joins the thread before it sends the button up, so a single thread at a time uses the
 * connection. The destructor goes through release() before closing it.
 */
#include "SteadyMouse.h"

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>

namespace {

constexpr unsigned kLeftButton = 1;

} // namespace

SteadyMouse::SteadyMouse()
{
    mDisplay = XOpenDisplay(nullptr);
    if (!mDisplay)
        return;
    int eventBase = 0, errorBase = 0, major = 0, minor = 0;
    if (!XTestQueryExtension(mDisplay, &eventBase, &errorBase, &major, &minor)) {
        XCloseDisplay(mDisplay);
        // Null also stands for a missing extension.
        mDisplay = nullptr;
    }
}

SteadyMouse::~SteadyMouse()
{
    release();
    if (mDisplay)
        XCloseDisplay(mDisplay);
}

void SteadyMouse::pressAndMove(Path path, std::chrono::microseconds period)
{
    // Assigning to a std::thread that is still running would end the program.
    if (!mDisplay || mPressed)
        return;
    mMovesMade = 0;
    mLateMoves = 0;
    mPointer = path(0.0);
    XTestFakeMotionEvent(mDisplay, -1, mPointer.x(), mPointer.y(), CurrentTime);
    XTestFakeButtonEvent(mDisplay, kLeftButton, True, CurrentTime);
    XFlush(mDisplay);
    mPressed = true;
    mMoving = true;
    mMover = std::thread([this, path = std::move(path), period] { moveAlong(path, period); });
}

void SteadyMouse::release()
{
    // Cleared before the join, which otherwise would never return.
    mMoving = false;
    if (mMover.joinable())
        mMover.join();
    if (!mPressed)
        return;
    mPressed = false;
    XTestFakeButtonEvent(mDisplay, kLeftButton, False, CurrentTime);
    XFlush(mDisplay);
}

// The display is the mover's alone until it is joined.
void SteadyMouse::moveAlong(const Path& path, std::chrono::microseconds period)
{
    using Clock = std::chrono::steady_clock;
    const Clock::time_point pressed = Clock::now();
    Clock::time_point deadline = pressed;
    while (mMoving.load(std::memory_order_relaxed)) {
        deadline += period;
        std::this_thread::sleep_until(deadline);
        const Clock::time_point now = Clock::now();
        // With a period of 8 ms and a deadline of 100, waking at 105 keeps the next deadline at
        // 108. Waking at 109 counts as late and moves it to 117, so missed moves are not sent in a
        // burst.
        if (now - deadline > period) {
            mLateMoves.fetch_add(1, std::memory_order_relaxed);
            deadline = now;
        }
        movePointer(path(std::chrono::duration<double>(now - pressed).count()));
    }
}

void SteadyMouse::movePointer(QPoint point)
{
    if (point == mPointer)
        return;
    mPointer = point;
    XTestFakeMotionEvent(mDisplay, -1, point.x(), point.y(), CurrentTime);
    XFlush(mDisplay);
    mMovesMade.fetch_add(1, std::memory_order_relaxed);
}
