#pragma once

#include "Stage/StaticLightIconView.h"

#include <QPointF>
#include <QRectF>

#include <map>
#include <memory>
#include <optional>

class Dict;
class StaticLightIconDrag;
class ZTGLView;
class ZTStaticLights;
struct StageDragView;

// The selected static light on the stage: its line to the target, its spot cone and its icons, drawn in
// each stage view after the view's camera is placed, and the hit test and drags of those icons. Each view's
// matrices are kept as it was last drawn, so a press is tested against what the user saw.
class StaticLightIcons
{
public:
    explicit StaticLightIcons(ZTStaticLights& lights);
    ~StaticLightIcons();

    // In the stage view being drawn, after its camera is placed.
    void DrawIcons();
    // Whether the point (view pixels, y up) of a press in the working view lies on the selected light's
    // icon or target icon, as that view was last drawn (or as `view` gives it).
    bool ClickedOnSourceIcon(QPointF point) const;
    bool ClickedOnSourceIcon(QPointF point, const StaticLightIconView& view) const;
    // The drag of the icon the press hit, the light's icon before its target's; null when neither was
    // hit. The stage view feeds it the gesture's moves and its release.
    std::unique_ptr<StaticLightIconDrag> CheckDragSourceIcon(QPointF point, const StageDragView& dragView);
    std::unique_ptr<StaticLightIconDrag> CheckDragSourceIcon(QPointF point, const StageDragView& dragView,
                                                             const StaticLightIconView& view);
    // The matrices the view was last drawn with, when the overlay has drawn there.
    const StaticLightIconView* iconViewOf(const ZTGLView* view) const;

private:
    // The rectangle of the icon the point lies on, the light's icon before its target's.
    std::optional<QRectF> hitIconRect(QPointF point, const StaticLightIconView& view, bool* onSource) const;
    static void readEnds(const Dict& light, float* position, float* target);

    ZTStaticLights& mLights;
    std::map<const ZTGLView*, StaticLightIconView> mIconViews;
};

// The icons of the program's static lights (set by the application beside gStaticLightsObj).
extern StaticLightIcons* gStaticLightIcons;
