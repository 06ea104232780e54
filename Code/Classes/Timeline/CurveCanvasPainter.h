#pragma once

#include "Animation/CurveHandleDrag.h"
#include "Timeline/CurveCanvasGeometry.h"

#include <QColor>
#include <QRect>
#include <QRectF>

#include <optional>

class BezierPath;
class CurveWindowState;
class QPainter;

// Draws the curve canvas into its viewport: background, the grid of 20 and 100 units with the zero line,
// every visible curve with its hold lines before the first and after the last key, the key points and the
// handles of the selected ones, then the rubber band and the angle guide. Only what crosses the dirty
// rectangle is drawn, so a long curve costs the segments on screen.
class CurveCanvasPainter
{
public:
    struct Colors
    {
        QColor background{51, 51, 51};
        QColor smallGrid{85, 85, 85};
        QColor bigGrid{128, 128, 128};
    };
    struct Overlays
    {
        std::optional<QRectF> rubberBand;
        bool zoomBand = false;
        CurveHandleDrag::AngleGuide angleGuide;
        bool highlight = false;
    };

    static constexpr int kSmallGrid = 20;
    static constexpr int kBigGrid = 100;
    // Grid lines closer than this on screen are left out: they would only grey the canvas.
    static constexpr double kMinimumGridSpacing = 4.0;

    CurveCanvasPainter(const CurveWindowState& state, const CurveCanvasGeometry& geometry,
                       const Colors& colors);

    void paint(QPainter& painter, const QRect& dirty, const Overlays& overlays) const;

private:
    void DrawGrid(QPainter& painter, const QRectF& canvas, const QRect& dirty) const;
    void DrawBeziers(QPainter& painter, const QRectF& canvas) const;
    void drawCurve(QPainter& painter, const BezierPath& curve, const QRectF& canvas) const;
    void drawHoldLines(QPainter& painter, const BezierPath& curve) const;
    void drawSpots(QPainter& painter, const QRectF& canvas) const;
    void DrawHandleBeams(QPainter& painter) const;
    void drawOverlays(QPainter& painter, const QRect& dirty, const Overlays& overlays) const;

    const CurveWindowState& mState;
    const CurveCanvasGeometry& mGeometry;
    const Colors& mColors;
};
