#pragma once

#include <QPointF>
#include <QRectF>
#include <QString>

#include <functional>

class ZTGLObject;

// The drag of a camera's eye or target icon, or of a light's source or target icon, as a gesture across
// press, moves, keys and release: the stage view feeds it its events and a release anywhere ends it. The
// point's parameters are written into the sprite's curves as the mouse moves; the whole drag is one undo
// step, registered only when the point changed.
class StageIconDrag
{
public:
    enum class Handle
    {
        CameraEye,
        CameraTarget,
        LightSource,
        LightTarget
    };

    // What the stage view knows of one move: the pointer, the pointer of the last handled move, and the
    // point the icon's centre is to reach (pointer plus grip offset), all in view pixels (y up).
    struct Move
    {
        QPointF pointer;
        QPointF lastPointer;
        QPointF mouseLocation;
        unsigned char axisKey;
    };
    // The displacement v that moves `point` as the move asks, from the working view's matrices (the
    // stage view uses StageDragPointAtMouseCopy for cameras and light targets, AddLocalOffsetDP for light
    // sources).
    using Displacement = std::function<void(const float* point, const Move& move, float* v)>;

    // Starts the drag: the press at `press` took the icon whose centre lies at `iconCentre`; `viewport` is
    // the working view's (gViewportX, gViewportY, gViewportWidth, gViewportHeight).
    StageIconDrag(ZTGLObject* object, Handle handle, QPointF press, QPointF iconCentre, QRectF viewport,
                  Displacement displacement);

    // "x", "y" or "z" while no axis key is held limits the following moves to that axis; for every handle
    // but the light source the other two coordinates go back to their values at the start.
    void keyPress(unsigned char key);
    void keyRelease();
    // Shift limits the move to the screen axis of the larger movement; Command puts every coordinate on
    // a multiple of 10.
    void mouseMove(QPointF pointer, bool shift, bool command);
    // Ends the drag wherever the pointer is.
    void release();
    // A sprite was made or went away, maybe the icon's: the drag ends without reading its object, what it
    // moved stays and nothing is recorded.
    void abandon();

    bool isActive() const { return mActive; }
    unsigned char axisKey() const { return mAxisKey; }
    QString actionName() const;

private:
    int firstParameter() const;
    void currentPoint(float* point) const;
    void writePoint(const float* point, const float* v);

    ZTGLObject* mObject;
    Handle mHandle;
    QPointF mPress;
    QPointF mGripOffset;
    QPointF mLastPointer;
    QRectF mViewport;
    Displacement mDisplacement;
    float mStartPoint[3] = {};
    unsigned char mAxisKey = 0xFF;
    bool mActive = true;
};
