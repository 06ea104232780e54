/*
 * Draws the selection's icons over a frame, finds the icon under a press, and builds the drag that
 * moves it. HitIcon redraws the view, projects each icon's point to window coordinates with the
 * matrices that frame used, and compares the result with the press. StartDrag then wraps the hit
 * in a StageIconDrag, with a function that turns each pointer move into a displacement of the
 * point. Both rely on OpenGL state and globals describing the current view, so the order of
 * drawing and reading matters. Drawing covers the whole selection, while hits and drags concern
 * only the selected sprite.
 */
#include "Stage/StageSelectionIcons.h"

#include "Animation/SpriteSelection.h"
#include "Animation/ZTSprite.h"
#include "Objects/AnimationGlobals.h"
#include "Objects/CastKind.h"
#include "Objects/FrameDrawingGlobals.h"
#include "Objects/StageDrag.h"
#include "Objects/StageIcon.h"
#include "Objects/VectorMath.h"
#include "Objects/ZTGLCamera.h"
#include "Objects/ZTGLLight.h"
#include "Objects/ZTStaticLights.h"
#include "Stage/StaticLightIcons.h"
#include "Stage/ZTGLView.h"

#include <GL/gl.h>

#include <cmath>
#include <cstring>

namespace {

// Goes by the sprite's kind, so other kinds give null even when they have an object.
ZTGLObject* selectedIconObject()
{
    if (!gSpritesSelectedSprite)
        return nullptr;
    const int kind = gSpritesSelectedSprite->mSpriteKind();
    return kind == kCastKindCamera || kind == kCastKindLight ? gSpritesSelectedSprite->gCastOfSprite()
                                                             : nullptr;
}

// The point is widened to double for projectPoint. The window depth is dropped, and a point that
// cannot be projected gives no value.
std::optional<QPointF> windowPoint(const float* p, const double* modelview, const double* projection,
                                   const int* viewport)
{
    const double point[3] = {p[0], p[1], p[2]};
    double window[3];
    if (!projectPoint(point, modelview, projection, viewport, window))
        return std::nullopt;
    return QPointF(window[0], window[1]);
}

// The icon is a box centred on its point, edges included: a width of 32 at centre x 100 accepts
// presses from 84 to 116.
bool onIcon(QPointF press, QPointF centre, const StageIcon& icon)
{
    return std::abs(press.x() - centre.x()) <= icon.width / 2.0 &&
           std::abs(press.y() - centre.y()) <= icon.height / 2.0;
}

// Reads the viewport and camera index from globals on each call, so it must run while they
// describe this view.
StageDragView dragViewOf(ZTGLView& view, unsigned char axisKey)
{
    StageDragView dragView;
    dragView.viewportWidth = gViewportWidth;
    dragView.viewportHeight = gViewportHeight;
    dragView.viewCamera = view.mCurrentCamera();
    dragView.orthographic = view.camera(gDrawCameraIndex).ho != 0;
    dragView.pressedKey = axisKey;
    return dragView;
}

} // namespace

void StageSelectionIcons::DrawIcons()
{
    // An object that is neither camera nor light, or a null entry, fails both casts and draws
    // nothing.
    for (ZTGLObject* object : gMultiSelectedCasts) {
        if (auto* camera = dynamic_cast<ZTGLCamera*>(object))
            camera->DrawIcons();
        else if (auto* light = dynamic_cast<ZTGLLight*>(object))
            light->DrawIcons();
    }
    if (gStaticLightIcons)
        gStaticLightIcons->DrawIcons();
}

StageSelectionIcons::ViewMatrices StageSelectionIcons::redraw(ZTGLView& view, ZTGLObject* lightToPlace)
{
    // A camera or null gives a null light here, and the view is then simply redrawn.
    auto* light = dynamic_cast<ZTGLLight*>(lightToPlace);
    // The flag is raised for this one frame and lowered again at once, so ordinary frames are not
    // drawn with it.
    if (light)
        light->SetDetectClickOnPoint(true);
    view.DrawGLView();
    if (light)
        light->SetDetectClickOnPoint(false);
    // These queries return the current state of the current context, so nothing may draw or switch
    // context between the frame and here.
    ViewMatrices matrices;
    glGetDoublev(GL_MODELVIEW_MATRIX, matrices.modelview);
    glGetDoublev(GL_PROJECTION_MATRIX, matrices.projection);
    glGetIntegerv(GL_VIEWPORT, matrices.viewport);
    return matrices;
}

std::optional<StageSelectionIcons::IconHit> StageSelectionIcons::HitIcon(ZTGLView& view, QPointF press)
{
    ZTGLObject* object = selectedIconObject();
    // The view's context must be current before redraw, which draws and then queries OpenGL.
    if (!object || !view.SetSelfContextAndViewport())
        return std::nullopt;
    const ViewMatrices m = redraw(view, object);
    // Holds only pointers, into the local matrices or into the camera or light, so candidates must
    // not outlive this call.
    struct Candidate
    {
        StageIconDrag::Handle handle;
        const float* point;
        const StageIcon* icon;
        const double* modelview;
        const double* projection;
        const int* viewport;
    };
    std::vector<Candidate> candidates;
    if (auto* camera = dynamic_cast<ZTGLCamera*>(object)) {
        // Hidden icons cannot be hit; a light that is off is treated the same way below.
        if (!camera->IconsShown())
            return std::nullopt;
        candidates = {{StageIconDrag::Handle::CameraEye, camera->mEye(), &gCameraStageIcons[0], m.modelview,
                       m.projection, m.viewport},
                      {StageIconDrag::Handle::CameraTarget, camera->mTarget(), &gCameraStageIcons[1],
                       m.modelview, m.projection, m.viewport}};
    } else if (auto* light = dynamic_cast<ZTGLLight*>(object)) {
        if (!light->mLightOn())
            return std::nullopt;
        // The clamp keeps the index within the three source icons: a kind of 7 uses icon 2, and -1
        // uses icon 0.
        const StageIcon& sourceIcon = gLightStageIcons[std::clamp(light->gLight().kind, 0, 2)];
        // A light's points are projected with the light's own matrices and viewport, not those
        // redraw returned, and are read after that redraw.
        candidates.push_back({StageIconDrag::Handle::LightSource, light->sourcePos(), &sourceIcon,
                              light->basicModelMatrix(), light->basicProjMatrix(), light->basicViewport()});
        // A point light offers no target handle, so only its source can be hit.
        if (light->gLight().kind != ZTGLLight::kPoint)
            candidates.push_back({StageIconDrag::Handle::LightTarget, light->targetPos(),
                                  &gCameraStageIcons[1], light->basicModelMatrix(), light->basicProjMatrix(),
                                  light->basicViewport()});
    }
    // The first match wins, so where two icons overlap the eye or source is taken before the
    // target. A point that cannot be projected is passed over.
    for (const Candidate& c : candidates) {
        const auto centre = windowPoint(c.point, c.modelview, c.projection, c.viewport);
        if (centre && onIcon(press, *centre, *c.icon))
            return IconHit{c.handle, *centre};
    }
    return std::nullopt;
}

std::unique_ptr<StageIconDrag> StageSelectionIcons::StartDrag(ZTGLView& view, const IconHit& hit,
                                                              QPointF press)
{
    // The object is looked up again rather than carried in the hit, so the selection must be the
    // one HitIcon saw; the LightSource case casts on the strength of the handle alone.
    ZTGLObject* object = selectedIconObject();
    if (!object)
        return nullptr;
    const QRectF viewport(gViewportX, gViewportY, gViewportWidth, gViewportHeight);
    // The displacement functions keep this pointer, and one keeps the light as well, so both must
    // outlive the drag.
    ZTGLView* drawn = &view;
    StageIconDrag::Displacement displacement;
    switch (hit.handle) {
    case StageIconDrag::Handle::CameraEye:
    case StageIconDrag::Handle::CameraTarget:
        displacement = [drawn](const float* point, const StageIconDrag::Move& move, float* v) {
            // The returned matrices are ignored; the redraw is wanted for the state it leaves to
            // the two calls after it.
            redraw(*drawn, nullptr);
            StageDragPointAtMouseCopy(dragViewOf(*drawn, move.axisKey), move.mouseLocation, point, v);
        };
        break;
    case StageIconDrag::Handle::LightTarget:
        displacement = [drawn](const float* point, const StageIconDrag::Move& move, float* v) {
            redraw(*drawn, nullptr);
            StageDragDelta(dragViewOf(*drawn, move.axisKey), point, float(move.mouseLocation.x()),
                           float(move.mouseLocation.y()), v);
        };
        break;
    case StageIconDrag::Handle::LightSource: {
        auto* light = static_cast<ZTGLLight*>(object);
        // Whether the camera is orthographic, and its zoom, are those of the drag's start.
        const CameraRecord record = view.camera(gDrawCameraIndex);
        // The record is captured by value, so later changes to the view's camera do not reach it.
        // Unlike the other handles, the source moves by the step since the last pointer position,
        // and the view is not redrawn here.
        displacement = [light, record, drawn](const float* point, const StageIconDrag::Move& move, float* v) {
            StageDragView dragView = dragViewOf(*drawn, move.axisKey);
            dragView.orthographic = record.ho != 0;
            // AddLocalOffsetDP alters a position, while the drag expects a displacement, so it
            // works on a copy and the difference is returned: 3.0 moved to 3.5 yields 0.5.
            float moved[3] = {point[0], point[1], point[2]};
            light->AddLocalOffsetDP(moved, move.pointer - move.lastPointer, move.pointer, dragView,
                                    record.zo);
            for (int i = 0; i < 3; ++i)
                v[i] = moved[i] - point[i];
        };
        break;
    }
    }
    return std::make_unique<StageIconDrag>(object, hit.handle, press, hit.centre, viewport,
                                           std::move(displacement));
}
