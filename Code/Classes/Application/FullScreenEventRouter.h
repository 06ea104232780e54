#pragma once

#include <QObject>
#include <QPointF>

#include <functional>

class QKeyEvent;
class QMouseEvent;
class QWheelEvent;
class QWidget;
class ZTBigWindow;
class ZTMain;

// The application's routing of input, installed as the application's event filter.
//
// While the stage plays full screen the main stage view is not on screen: clicks and drags on the
// full-screen window go to it (right-button ones and the wheel to the working view), placed where they fall
// on the letterboxed stage, and then take their normal way too. Keys never go further than the stage:
// Ctrl-Left and Ctrl-Right go to the first and last frame, Ctrl-Z undoes, other Ctrl keys are dropped, and
// the rest reach the full-screen window's stage keys.
//
// In a window, every mouse move and left drag records where the mouse is over the main view
// (gMouseLocation, stage coordinates); with Alt held the vertical motion moves the depth of the pen point.
class FullScreenEventRouter : public QObject
{
    Q_OBJECT

public:
    using FullScreenWindow = std::function<ZTBigWindow*()>;

    FullScreenEventRouter(ZTMain& main, FullScreenWindow fullScreenWindow, QObject* parent = nullptr);

    bool eventFilter(QObject* watched, QEvent* event) override;

    // A point of the full-screen window in the main view's widget coordinates.
    static QPointF mapToStageView(const ZTBigWindow& window, QPointF windowPoint, const QWidget& stageView);

private:
    bool routeFullScreen(ZTBigWindow& window, QObject* watched, QEvent* event);
    void forwardMouse(ZTBigWindow& window, QMouseEvent* event);
    void forwardWheel(QWheelEvent* event);
    bool routeKey(ZTBigWindow& window, QObject* watched, QKeyEvent* event);
    void commandKey(QKeyEvent* event);
    void noteMouseLocation(QMouseEvent* event);

    ZTMain& mMain;
    FullScreenWindow mFullScreenWindow;
    bool mForwarding = false;
};
