/*
 * Filters the application's events and sends full-screen input to the views that would get it in a
 * window. Mouse events are mapped through the letterbox and sent on as copies, the wheel turns the
 * working view directly, and keys either run a command or go to the full-screen window. Outside
 * full screen it only records the mouse position and pen depth. A flag marks events it is sending
 * itself, so that they pass through untouched.
 */
#include "Application/FullScreenEventRouter.h"

#include "Application/ApplicationGlobals.h"
#include "Application/ZTMain.h"
#include "Objects/FrameDrawingGlobals.h"
#include "Platform/Undo/UndoManager.h"
#include "Stage/FullScreenStageSurface.h"
#include "Stage/StageViewGlobals.h"
#include "Stage/ZTBigWindow.h"
#include "Stage/ZTGLView.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWheelEvent>

namespace {

constexpr float kPenDepthPerPixel = -10.0f;
constexpr float kWheelNotch = 120.0f;

bool isInside(QObject* watched, QWidget& window)
{
    auto* widget = qobject_cast<QWidget*>(watched);
    // A watched object that is not a widget, such as a native window object, counts as outside.
    return widget && (widget == &window || window.isAncestorOf(widget));
}

} // namespace

FullScreenEventRouter::FullScreenEventRouter(ZTMain& main, FullScreenWindow fullScreenWindow, QObject* parent)
    : QObject(parent), mMain(main), mFullScreenWindow(std::move(fullScreenWindow))
{
}

bool FullScreenEventRouter::eventFilter(QObject* watched, QEvent* event)
{
    // sendEvent runs the application's filters again, this one included, before it returns.
    if (mForwarding)
        return false;
    if (gFullScreen) {
        if (ZTBigWindow* window = mFullScreenWindow())
            return routeFullScreen(*window, watched, event);
    }
    // Qt also delivers mouse moves to window objects; only those sent to widgets are recorded.
    if (event->type() == QEvent::MouseMove && watched->isWidgetType())
        noteMouseLocation(static_cast<QMouseEvent*>(event));
    return false;
}

bool FullScreenEventRouter::routeFullScreen(ZTBigWindow& window, QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
        if (watched == window.surface())
            forwardMouse(window, static_cast<QMouseEvent*>(event));
        return false;
    // The surface fills the full-screen window, so every press meets it first; what it leaves to its parent
    // is not forwarded again.
    case QEvent::Wheel:
        if (watched == window.surface())
            forwardWheel(static_cast<QWheelEvent*>(event));
        return false;
    case QEvent::ShortcutOverride:
        // Shortcuts of the menus never act behind the full-screen stage: the key comes as a key press.
        event->accept();
        return true;
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
        return routeKey(window, watched, static_cast<QKeyEvent*>(event));
    default:
        return false;
    }
}

// With a 1000 by 800 surface at ratio 2, a letterbox at (0, 200) of 2000 by 1200 and a 500 by 300
// view, the local point (250, 250) gives x = 500 / 2000 = 0.25 and yUp = (1100 - 200) / 1200 =
// 0.75, so the result is (125, 75). Points on the bars land outside the view.
QPointF FullScreenEventRouter::mapToStageView(const ZTBigWindow& window, QPointF windowPoint,
                                              const QWidget& stageView)
{
    const FullScreenStageSurface* surface = window.surface();
    const QPointF local = surface->mapFrom(&window, windowPoint);
    const qreal ratio = surface->devicePixelRatioF();
    const QRect box = surface->letterbox();
    // Avoids dividing by zero while the letterbox has no area.
    if (box.width() <= 0 || box.height() <= 0)
        return local;
    // The letterbox is in device pixels with y up from the bottom, as the viewport.
    const qreal x = (local.x() * ratio - box.x()) / box.width();
    const qreal yUp = ((surface->height() - local.y()) * ratio - box.y()) / box.height();
    return QPointF(x * stageView.width(), (1.0 - yUp) * stageView.height());
}

void FullScreenEventRouter::forwardMouse(ZTBigWindow& window, QMouseEvent* event)
{
    // Both are needed: a move reports no button() but lists the held ones in buttons(), while a
    // release names its button only in button(). The right button wins when both are down.
    const bool right = event->button() == Qt::RightButton || event->buttons().testFlag(Qt::RightButton);
    ZTGLView* target = right ? gWorkingView : glView;
    const bool leftDrag = event->buttons().testFlag(Qt::LeftButton) || event->button() == Qt::LeftButton;
    // Moves with neither button held are not forwarded.
    if (!target || (!right && !leftDrag))
        return;
    // The event's own position is relative to the surface, so the window point is taken from the
    // global one.
    const QPointF windowPoint = window.mapFromGlobal(event->globalPosition());
    const QPointF point = mapToStageView(window, windowPoint, *target);
    QMouseEvent forwarded(event->type(), point, target->mapToGlobal(point), event->button(), event->buttons(),
                          event->modifiers());
    mForwarding = true;
    QCoreApplication::sendEvent(target, &forwarded);
    mForwarding = false;
}

void FullScreenEventRouter::forwardWheel(QWheelEvent* event)
{
    // One notch of 120 turns the wheel by 1, and a delta of -60 by -0.5.
    if (gWorkingView)
        gWorkingView->turnWheel(float(event->angleDelta().y()) / kWheelNotch);
}

bool FullScreenEventRouter::routeKey(ZTBigWindow& window, QObject* watched, QKeyEvent* event)
{
    // Tested before the place of the event, so Ctrl keys are consumed inside the window too; their
    // releases are swallowed without running a command.
    if (event->modifiers().testFlag(Qt::ControlModifier)) {
        if (event->type() == QEvent::KeyPress)
            commandKey(event);
        return true;
    }
    if (isInside(watched, window))
        return false;
    // The key was meant for something outside the window, so a copy goes to the window and the
    // original is consumed.
    mForwarding = true;
    QKeyEvent forwarded(event->type(), event->key(), event->modifiers(), event->text(),
                        event->isAutoRepeat());
    QCoreApplication::sendEvent(&window, &forwarded);
    mForwarding = false;
    return true;
}

void FullScreenEventRouter::commandKey(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Left:
        mMain.GoToTheBeginning();
        return;
    case Qt::Key_Right:
        mMain.GoToTheEnd();
        return;
    case Qt::Key_Z:
        if (gUndoManager)
            gUndoManager->undo();
        return;
    default:
        return;
    }
}

void FullScreenEventRouter::noteMouseLocation(QMouseEvent* event)
{
    // Moves count with no button held or with the left one among those held.
    if (!glView || (event->buttons() != Qt::NoButton && !event->buttons().testFlag(Qt::LeftButton)))
        return;
    const QPointF point = glView->mapFromGlobal(event->globalPosition());
    const qreal ratio = glView->devicePixelRatioF();
    // Flipped to count up from the bottom in device pixels: height 600, y 100 and ratio 2 give
    // 1000.
    const float y = float((glView->height() - point.y()) * ratio);
    gMouseLocation = QPointF(point.x() * ratio, y);
    // Moving up by 3 device pixels changes the depth by -30.
    if (event->modifiers().testFlag(Qt::AltModifier))
        gStageMousePoint[2] += (y - gLastMouseY) * kPenDepthPerPixel;
    // Updated without Alt too, so pressing Alt later does not make the depth jump. A repeated
    // event at the same place adds nothing.
    gLastMouseY = y;
}
