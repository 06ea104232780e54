#pragma once

#include "Stage/StaticLightIconView.h"

#include <QRectF>

// The OpenGL drawing of the selected static light on the stage, in the view being drawn with its camera
// placed: the yellow line to the target (sun and spot), the spot's cone, then, in window coordinates, the
// kind's icon at the light and the target icon (sun and spot). Also the icons' rectangles, which the hit
// test shares with the drawing.
class StaticLightOverlay
{
public:
    // `recordSpotAngle` is half of the stored "spotAngle", as OpenGL is given it.
    static void draw(const float* position, const float* target, int kind, float recordSpotAngle);
    // The window rectangle of the light's icon and of the target icon, centred on the projected points
    // (empty when a point cannot be projected).
    static QRectF sourceIconRect(const float* position, int kind, const StaticLightIconView& view);
    static QRectF targetIconRect(const float* target, const StaticLightIconView& view);

private:
    static void drawLineAndCone(const float* position, const float* target, int kind, float recordSpotAngle);
    static void drawIcons(const float* position, const float* target, int kind);
};
