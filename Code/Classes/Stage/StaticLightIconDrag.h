#pragma once

#include "Objects/StageDrag.h"
#include "Stage/StaticLightIconView.h"
#include "Stage/StaticLightsUndoStep.h"

#include <QPointF>

class ZTStaticLights;

// The drag of the selected static light's icon or target icon on the stage, as a gesture across press,
// moves, keys and release: the stage view feeds it its events and a release anywhere ends it. The
// dragged point follows the mouse in the plane the view's camera gives it (StageDragDeltaInView with the
// matrices the view was last drawn with); every step is stored in the light and sent to OpenGL. The whole
// drag is one undo step, registered on release when the light moved.
class StaticLightIconDrag
{
public:
    enum class Handle
    {
        Source,
        Target
    };

    // The press at `press` (view pixels, y up) took the icon whose centre lies at `iconCentre`.
    StaticLightIconDrag(ZTStaticLights& lights, Handle handle, QPointF press, QPointF iconCentre,
                        const StaticLightIconView& view, const StageDragView& dragView);

    Handle handle() const { return mHandle; }
    // 'x', 'y' or 'z' held limits the following moves to that axis; any other byte frees them.
    void setAxisKey(unsigned char key) { mDragView.pressedKey = key; }
    // Shift holds the pointer to the screen axis of the larger movement from the press; Command puts
    // each coordinate that moved on a multiple of 10. Pointers outside the viewport are ignored.
    void mouseMove(QPointF pointer, bool shift, bool command);
    // Ends the drag wherever the pointer is.
    void release();
    bool isActive() const { return mActive; }

private:
    int firstTag() const;
    bool insideViewport(QPointF p) const;

    ZTStaticLights& mLights;
    Handle mHandle;
    QPointF mPress;
    QPointF mGripOffset;
    StaticLightIconView mView;
    StageDragView mDragView;
    StaticLightsUndoStep mUndoStep;
    bool mActive = true;
};
