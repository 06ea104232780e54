/*
 * Filters the application's events into a request flag, which shouldDraw() reads and clears on a
 * tick that draws. The flag starts set, so the first tick draws.
 */
#include "Stage/StageRedrawNeed.h"

#include "Stage/ZTGLView.h"

#include <QCoreApplication>
#include <QMouseEvent>

StageRedrawNeed::StageRedrawNeed()
{
    mSinceDrawn.start();
    if (QCoreApplication* application = QCoreApplication::instance())
        application->installEventFilter(this);
}

StageRedrawNeed::~StageRedrawNeed()
{
    // The application object may already be gone when this is destroyed.
    if (QCoreApplication* application = QCoreApplication::instance())
        application->removeEventFilter(this);
}

bool StageRedrawNeed::shouldDraw(bool playing, int frame)
{
    // Standing still on the same frame without a request, a tick 400 ms after the last drawing is
    // skipped, and one at 1000 ms draws.
    if (!playing && !mRequested && frame == mFrameShown &&
        mSinceDrawn.elapsed() < kMillisecondsBetweenIdleFrames)
        return false;
    mRequested = false;
    mFrameShown = frame;
    mSinceDrawn.restart();
    return true;
}

bool StageRedrawNeed::eventFilter(QObject* watched, QEvent* event)
{
    if (announcesChange(watched, *event))
        request();
    // False lets the event continue to its receiver.
    return false;
}

bool StageRedrawNeed::announcesChange(QObject* watched, const QEvent& event)
{
    switch (event.type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::Wheel:
    case QEvent::Drop:
    case QEvent::DragMove:
    case QEvent::DragLeave:
    case QEvent::MetaCall:
        return true;
    case QEvent::MouseMove:
        // With a button held, movement counts over any object, so drags outside the stage redraw
        // too.
        return static_cast<const QMouseEvent&>(event).buttons() != Qt::NoButton ||
               qobject_cast<ZTGLView*>(watched) != nullptr;
    default:
        return false;
    }
}
