#pragma once

#include "Stage/StageDragGesture.h"
#include "Stage/StageSelectionIcons.h"
#include "Stage/WheelUndoSteps.h"

#include <QObject>
#include <QPointF>
#include <QTimer>

#include <memory>
#include <optional>

class QMouseEvent;
class QWheelEvent;
class StageIconDrag;
class StagePathGesture;
class StaticLightIconDrag;
class ZTGLView;

// The last mouse-down landed in another view than the working view before it: that click only made its
// view the working view.
extern bool gWorkingViewChanged;

// The mouse on a stage view: the view forwards its mouse and wheel events here, where they are turned
// into the view's coordinates once (device pixels, y up from the bottom-left). A press selects (the click
// rules of StageClickSelection), resets the view camera on a double click of its icon, or starts the
// rubber band with Command; the first drag event decides the gesture: a camera move or a scrub (the held
// key, the right button, the camera icon), the drag of a camera, light or static-light icon, or the move,
// turn or size of the selection (StageDragGesture). A gesture ends on a release anywhere; modifiers are
// read again as they change; the render timer keeps drawing meanwhile. Wheel turns zoom the view camera,
// and 0.1 s after the last one the view returns to the camera it showed when they began.
class StageMouseHandler : public QObject
{
    Q_OBJECT

public:
    static constexpr int kEndScrollWheelMilliseconds = 100;

    explicit StageMouseHandler(ZTGLView& view);
    ~StageMouseHandler() override;

    void mousePressEvent(QMouseEvent* event);
    void mouseMoveEvent(QMouseEvent* event);
    void mouseReleaseEvent(QMouseEvent* event);
    void wheelEvent(QWheelEvent* event);
    // A turn of the wheel in notches; turns less than 0.1 s apart are one gesture, and the camera sprite
    // they move gets one undo step for the gesture.
    void turnWheel(float notches);

    void EndScrollWheel();
    void ReleaseScrollWheelTimer();

    bool mLeftMouseIsDown() const { return mLeftDown; }
    bool mRightMouseIsDown() const { return mRightDown; }
    // A drag of the selection or of an icon runs.
    bool isDragging() const;
    // A sprite was made or went away: a drag of the selection, of a camera or light icon or of a path's
    // points ends without reading the sprites it held, and the mouse does nothing more until the next press.
    void abandonSpriteDrag();
    // Stage coordinates of a point in widget coordinates.
    QPointF stagePointOf(QPointF widgetPoint) const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // What the press found, for the drag that may follow.
    enum class Pressed
    {
        Nothing,
        CameraIcon,
        ObjectIcon,
        StaticLightIcon,
        PathPoint
    };

    void mouseDown(QMouseEvent* event, QPointF point);
    bool pressEditsPath(QMouseEvent* event, QPointF point);
    void rightMouseDown(QMouseEvent* event, QPointF point);
    bool pressHitsIcon(QPointF point);
    void mouseDragged(QMouseEvent* event, QPointF point);
    void startCameraDrag(QMouseEvent* event, unsigned char key);
    bool startIconDrag();
    void startSelectionDrag();
    void feedDrag(QPointF point, Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers);
    void endDrags();
    static StageDragGesture::Modifiers modifiersOf(Qt::KeyboardModifiers modifiers, Qt::MouseButtons buttons);

    ZTGLView& mView;
    bool mLeftDown = false;
    bool mRightDown = false;
    bool mDragDecided = false;
    Pressed mPressed = Pressed::Nothing;
    QPointF mPressPoint;
    std::optional<StageSelectionIcons::IconHit> mIconHit;
    std::unique_ptr<StageDragGesture> mSelectionDrag;
    std::unique_ptr<StageIconDrag> mIconDrag;
    std::unique_ptr<StaticLightIconDrag> mStaticLightDrag;
    std::unique_ptr<StagePathGesture> mPathGesture;
    QPointF mLastPoint;
    Qt::MouseButtons mLastButtons;
    QTimer mEndScrollWheelTimer;
    WheelUndoSteps mWheelSteps;
    int mLastCameraSelected = 0;
};
