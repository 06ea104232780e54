/*
 * Passes one mouse gesture on to the object that edits the selected sprite's path. begin() decides
 * whether a gesture can start at all; press and drag then forward each point with a freshly built
 * view context, and release closes the edit. View and path are held by reference, so a caller
 * whose path may have gone must end with abandon() instead of release().
 */
#include "Stage/StagePathGesture.h"

#include "Animation/ZTSprite.h"
#include "Objects/AnimationGlobals.h"
#include "Objects/ZTGLObject.h"
#include "Platform/System/ModifierKeys.h"
#include "Stage/StageMouseHandler.h"
#include "Stage/StageViewGlobals.h"
#include "Stage/ZTGLView.h"

#include <algorithm>

std::unique_ptr<StagePathGesture> StagePathGesture::begin(ZTGLView& view)
{
    if (gSelector != StagePathEditing::kArrowTool && gSelector != StagePathEditing::kPenTool)
        return nullptr;
    if (!gSpritesSelectedSprite || gSpritesSelectedSprite->GetLocked())
        return nullptr;
    // The cast also gives null when the sprite has no object, so that case needs no check of its
    // own.
    auto* path = dynamic_cast<StagePathEditing*>(gSpritesSelectedSprite->gCastOfSprite());
    return path ? std::make_unique<StagePathGesture>(view, *path) : nullptr;
}

StagePathGesture::StagePathGesture(ZTGLView& view, StagePathEditing& path) : mView(view), mPath(path) {}

StagePathEditing::Modifiers StagePathGesture::modifiersOf(Qt::KeyboardModifiers modifiers)
{
    StagePathEditing::Modifiers m;
    m.shift = modifiers.testFlag(Qt::ShiftModifier);
    m.command = modifiers.testFlag(ModifierKeys::kCommand);
    m.option = modifiers.testFlag(ModifierKeys::kOption);
    m.control = modifiers.testFlag(ModifierKeys::kControl);
    return m;
}

// The redraw runs in the view's own context, without overlays, so the path records what the user sees.
StagePathEditing::ViewContext StagePathGesture::viewContext() const
{
    StagePathEditing::ViewContext context;
    ZTGLView* view = &mView;
    // The callbacks capture the view pointer and not the gesture, so they stay valid for as long
    // as the view does.
    context.pickingRedraw = [view] {
        if (view->SetSelfContextAndViewport())
            view->renderFrame(false);
    };
    context.stagePointUnder = [view](QPointF point) -> std::optional<std::array<float, 3>> {
        if (!view->SetSelfContextAndViewport())
            return std::nullopt;
        gMouseLocation = point;
        view->renderFrame(false);
        // The result comes back in the global gStageMousePoint, so it is copied out at once,
        // before another conversion can overwrite it.
        view->CalculateMouseCoordinatesOnPerspectiveProjection();
        return std::array<float, 3>{gStageMousePoint[0], gStageMousePoint[1], gStageMousePoint[2]};
    };
    context.workingViewChanged = gWorkingViewChanged;
    context.viewCamera = mView.mCurrentCamera();
    // A smaller camera zoom is raised to kMinimumZoom, so the path never receives less.
    context.zoom = std::max(mView.CurrentZTCamera().zo, CameraRecord::kMinimumZoom);
    return context;
}

bool StagePathGesture::press(QPointF point, int clickCount, Qt::KeyboardModifiers modifiers)
{
    return mPath.pathMouseDown(point, clickCount, gSelector, modifiersOf(modifiers), viewContext());
}

void StagePathGesture::drag(QPointF point, Qt::KeyboardModifiers modifiers)
{
    mPath.pathMouseDragged(point, modifiersOf(modifiers), viewContext());
    mView.redrawSoon();
}

void StagePathGesture::release()
{
    mPath.pathMouseUp();
    mView.redrawSoon();
}

void StagePathGesture::abandon()
{
    // Only the address of mPath is compared here, which reads nothing from an object that may
    // already be destroyed.
    ZTGLObject* selected = gSpritesSelectedSprite ? gSpritesSelectedSprite->gCastOfSprite() : nullptr;
    if (selected && dynamic_cast<StagePathEditing*>(selected) == &mPath)
        release();
}
