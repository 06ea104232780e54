/*
 * Links the drawing of the selected light's icons to the mouse presses that hit them. DrawIcons
 * stores the matrices of the view being drawn; hit tests and new drags look them up for the
 * working view and rebuild the icon rectangles from the light's present position and target. A
 * view must therefore have been drawn once before a press in it can hit anything.
 */
#include "Stage/StaticLightIcons.h"

#include "Objects/ZTStaticLights.h"
#include "Stage/StageViewGlobals.h"
#include "Stage/StaticLightIconDrag.h"
#include "Stage/StaticLightOverlay.h"

#include <QOpenGLContext>

StaticLightIcons* gStaticLightIcons = nullptr;

StaticLightIcons::StaticLightIcons(ZTStaticLights& lights) : mLights(lights) {}

StaticLightIcons::~StaticLightIcons()
{
    // Another instance may have taken the global since, and its pointer must survive this
    // destructor.
    if (gStaticLightIcons == this)
        gStaticLightIcons = nullptr;
}

void StaticLightIcons::DrawIcons()
{
    if (!QOpenGLContext::currentContext())
        return;
    // Stored before the light is looked up, so a view has its matrices even when it was drawn with
    // no icons to show.
    mIconViews[gCurrentGLView] = StaticLightIconView::fromCurrentContext();
    const Dict* light = mLights.lightWithIcons();
    if (!light)
        return;
    float position[4];
    float target[4];
    readEnds(*light, position, target);
    const StaticLightRecord& r = mLights.record(mLights.selectedRow());
    StaticLightOverlay::draw(position, target, r.kind, r.spotAngle);
}

const StaticLightIconView* StaticLightIcons::iconViewOf(const ZTGLView* view) const
{
    const auto found = mIconViews.find(view);
    // The pointer leads into the map: adding other views leaves it valid, but the next DrawIcons
    // in this view overwrites what it points to.
    return found == mIconViews.end() ? nullptr : &found->second;
}

std::optional<QRectF> StaticLightIcons::hitIconRect(QPointF point, const StaticLightIconView& view,
                                                    bool* onSource) const
{
    // Without a light to show, onSource is left unwritten, which is why the callers start it at
    // false.
    const Dict* light = mLights.lightWithIcons();
    if (!light)
        return std::nullopt;
    float position[4];
    float target[4];
    readEnds(*light, position, target);
    const QRectF source = StaticLightOverlay::sourceIconRect(position, ZTStaticLights::KindOf(*light), view);
    *onSource = source.contains(point);
    // Where the two icons overlap, the light's own icon wins.
    if (*onSource)
        return source;
    const QRectF targetRect = StaticLightOverlay::targetIconRect(target, view);
    if (targetRect.contains(point))
        return targetRect;
    return std::nullopt;
}

void StaticLightIcons::readEnds(const Dict& light, float* position, float* target)
{
    ZTStaticLights::readPoint(light, "position", position);
    ZTStaticLights::readPoint(light, "target", target);
}

bool StaticLightIcons::ClickedOnSourceIcon(QPointF point, const StaticLightIconView& view) const
{
    bool onSource = false;
    // Which icon was hit is dropped here, so a press on the target icon answers true as well.
    return hitIconRect(point, view, &onSource).has_value();
}

bool StaticLightIcons::ClickedOnSourceIcon(QPointF point) const
{
    const StaticLightIconView* view = iconViewOf(gWorkingView);
    return view && ClickedOnSourceIcon(point, *view);
}

std::unique_ptr<StaticLightIconDrag> StaticLightIcons::CheckDragSourceIcon(QPointF point,
                                                                           const StageDragView& dragView,
                                                                           const StaticLightIconView& view)
{
    bool onSource = false;
    const std::optional<QRectF> rect = hitIconRect(point, view, &onSource);
    if (!rect)
        return nullptr;
    const auto handle = onSource ? StaticLightIconDrag::Handle::Source : StaticLightIconDrag::Handle::Target;
    // The rectangle's centre lets the drag work out its grip offset. The drag keeps its own copy
    // of the view, so redraws during the gesture do not change the matrices it uses.
    return std::make_unique<StaticLightIconDrag>(mLights, handle, point, rect->center(), view, dragView);
}

std::unique_ptr<StaticLightIconDrag> StaticLightIcons::CheckDragSourceIcon(QPointF point,
                                                                           const StageDragView& dragView)
{
    const StaticLightIconView* view = iconViewOf(gWorkingView);
    return view ? CheckDragSourceIcon(point, dragView, *view) : nullptr;
}
