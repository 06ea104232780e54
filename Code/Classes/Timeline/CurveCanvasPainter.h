#pragma once

#include "Animation/CurveHandleDrag.h"
#include "Timeline/CurveCanvasGeometry.h"
#include "Timeline/FlattenedCurveCache.h"

#include <QColor>
#include <QImage>
#include <QRect>
#include <QRectF>

#include <array>
#include <optional>
#include <vector>

class BezierPath;
class CurveWindowState;
class QPainter;

// Draws the curve canvas into its viewport: background, the grid of 20 and 100 units with the zero line,
// every visible curve with its hold lines before the first and after the last key, the key points and the
// handles of the selected ones, then the rubber band and the angle guide. Only what crosses the dirty
// rectangle is drawn, so a long curve costs the segments on screen; the curves are stroked from their
// cached polylines, so a repaint during a drag flattens only the curve the drag edits.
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

    // What repaints keep from one to the next: the flattened curves, and room for the points of a stroke
    // and the squares of the key points, so that a repaint allocates nothing.
    //
    // While a drag edits some curves (the live axes), everything else on the canvas stays as it is: it is
    // drawn once into a layer, and each repaint of the drag copies the layer and draws only the live curves
    // and their key points over it. The layer is drawn again when the view scrolls or zooms.
    struct Memory
    {
        FlattenedCurveCache curves;
        std::vector<QPointF> stroke;
        // Outlines, then the fills of plain, selected-curve and selected key points.
        std::array<std::vector<QRect>, 4> spots;
        std::vector<int> liveAxes;
        QImage layer;
        CurveCanvasGeometry layerGeometry;
        std::vector<int> layerAxes;
    };

    static constexpr int kSmallGrid = 20;
    static constexpr int kBigGrid = 100;
    // Grid lines closer than this on screen are left out: they would only grey the canvas.
    static constexpr double kMinimumGridSpacing = 4.0;

    CurveCanvasPainter(const CurveWindowState& state, const CurveCanvasGeometry& geometry,
                       const Colors& colors, Memory& memory);

    // `view` is the whole viewport, `dirty` the part to paint.
    void paint(QPainter& painter, const QRect& dirty, const QRect& view, const Overlays& overlays) const;

private:
    // Which curves and key points a pass draws.
    enum class Pass
    {
        All,
        AllButLive,
        LiveOnly
    };

    void paintStill(QPainter& painter, const QRect& area, Pass pass) const;
    void paintFromLayer(QPainter& painter, const QRect& dirty, const QRect& view) const;
    bool drawsAxis(int axis, Pass pass) const;
    void DrawGrid(QPainter& painter, const QRectF& canvas, const QRect& dirty) const;
    void DrawBeziers(QPainter& painter, const QRectF& canvas, Pass pass) const;
    void drawCurve(QPainter& painter, int axis, const BezierPath& curve, const QRectF& canvas) const;
    void drawHoldLines(QPainter& painter, const BezierPath& curve) const;
    void drawSpots(QPainter& painter, const QRectF& canvas, Pass pass) const;
    void DrawHandleBeams(QPainter& painter) const;
    void drawOverlays(QPainter& painter, const QRect& dirty, const Overlays& overlays) const;

    const CurveWindowState& mState;
    const CurveCanvasGeometry& mGeometry;
    const Colors& mColors;
    Memory& mMemory;
};
