#pragma once

#include "Objects/StageIconDrag.h"

#include <QPointF>

#include <memory>
#include <optional>

class ZTGLObject;
class ZTGLView;

// The handles the stage shows over the frame for the selection: the eye and target icons of the selected
// cameras, the source and target icons of the selected lights, and the selected static light's icons.
// A press on the selected sprite's icon starts its drag.
class StageSelectionIcons
{
public:
    // The matrices a view was drawn with, read right after its frame.
    struct ViewMatrices
    {
        double modelview[16] = {};
        double projection[16] = {};
        int viewport[4] = {};
    };
    struct IconHit
    {
        StageIconDrag::Handle handle;
        QPointF centre;
    };

    // In the view being drawn, after its frame: every selected camera's and light's icons, then the
    // static light's.
    static void DrawIcons();

    // The icon of the selected camera or light (gSpritesSelectedSprite) under a press in the view (view
    // pixels, y up): eye or source first, then target. The view draws once so that the icons are placed
    // as they show.
    static std::optional<IconHit> HitIcon(ZTGLView& view, QPointF press);
    // The drag of the icon a press hit; the view draws before each move so that the matrices it reads are
    // the view's.
    static std::unique_ptr<StageIconDrag> StartDrag(ZTGLView& view, const IconHit& hit, QPointF press);

private:
    static ViewMatrices redraw(ZTGLView& view, ZTGLObject* lightToPlace);
};
