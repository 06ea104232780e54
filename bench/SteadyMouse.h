#pragma once

#include <QPoint>

#include <atomic>
#include <chrono>
#include <functional>
#include <thread>

struct _XDisplay;

// A hand on a mouse, for measures of what the user sees while dragging. The pointer is moved through the X
// server's test extension from a thread of its own, once every period whatever the program's event loop is
// doing, so the program receives the motion as it receives a real mouse's: through its connection to the X
// server, where Qt folds the moves that queued up while the program was busy into the last one, as it does
// for a user. A move that would leave the pointer where it is sends nothing, as a mouse at rest sends
// nothing.
class SteadyMouse
{
public:
    // Where the pointer is, in the screen's coordinates, a number of seconds after the press.
    using Path = std::function<QPoint(double seconds)>;

    // Opens a connection of its own to the X server the program shows its windows on.
    SteadyMouse();
    // Releases the button when still held.
    ~SteadyMouse();
    SteadyMouse(const SteadyMouse&) = delete;
    SteadyMouse& operator=(const SteadyMouse&) = delete;

    // The X server was reached and moves pointers for its clients (the test extension).
    bool isReady() const { return mDisplay != nullptr; }
    // Puts the pointer at the path's start, presses the left button there, then moves along the path at
    // every period until release().
    void pressAndMove(Path path, std::chrono::microseconds period);
    // Stops the moves and releases the button where the pointer is.
    void release();
    // The moves sent since the press.
    int movesMade() const { return mMovesMade.load(std::memory_order_relaxed); }
    // Moves that left more than a period after their time (the thread was not given a core): the period
    // starts again from them.
    int lateMoves() const { return mLateMoves.load(std::memory_order_relaxed); }

private:
    void moveAlong(const Path& path, std::chrono::microseconds period);
    void movePointer(QPoint point);

    _XDisplay* mDisplay = nullptr;
    std::thread mMover;
    std::atomic<bool> mMoving{false};
    std::atomic<int> mMovesMade{0};
    std::atomic<int> mLateMoves{0};
    QPoint mPointer;
    bool mPressed = false;
};
