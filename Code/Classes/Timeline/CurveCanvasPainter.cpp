/*
 * Paints the curve canvas by converting canvas units to viewport points through mGeometry. With no
 * live axes, paint draws background, grid, curves and key points straight to the screen; during a
 * drag it copies them from the layer in mMemory and adds the live curves on top. Handles and
 * overlays come last on both routes, so they never end up in the layer. The methods are const but
 * write to mMemory, which carries the layer, the polylines and the working vectors from one
 * repaint to the next. The drawing steps set their own antialiasing, since the step before may
 * have left it either way.
 */
#include "Timeline/CurveCanvasPainter.h"

#include "Timeline/CurveWindowState.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

namespace {

// Components run from 0 to 1, as fromRgbF expects.
QColor colorOf(const RGBAColor& color)
{
    return QColor::fromRgbF(color.r, color.g, color.b, color.a);
}

// Cosmetic pens are stroked as lines one device pixel wide, far cheaper than outlining a wide pen.
QPen cosmetic(QPen pen)
{
    pen.setCosmetic(true);
    return pen;
}

} // namespace

// Keeps references to all four arguments and copies none, so they must outlive the painter.
CurveCanvasPainter::CurveCanvasPainter(const CurveWindowState& state, const CurveCanvasGeometry& geometry,
                                       const Colors& colors, Memory& memory)
    : mState(state), mGeometry(geometry), mColors(colors), mMemory(memory)
{
}

void CurveCanvasPainter::paint(QPainter& painter, const QRect& dirty, const QRect& view,
                               const Overlays& overlays) const
{
    if (mMemory.liveAxes.empty()) {
        // Dropping the layer makes the next drag draw a new one. Otherwise a second drag of the
        // same axes in the same view would pass every test in paintFromLayer and show the other
        // curves as they were before.
        mMemory.layer = QImage();
        paintStill(painter, dirty, Pass::All);
    } else {
        paintFromLayer(painter, dirty, view);
        DrawBeziers(painter, mGeometry.canvasRect(QRectF(dirty)), Pass::LiveOnly);
    }
    DrawHandleBeams(painter);
    drawOverlays(painter, dirty, overlays);
}

void CurveCanvasPainter::paintStill(QPainter& painter, const QRect& area, Pass pass) const
{
    painter.fillRect(area, mColors.background);
    const QRectF canvas = mGeometry.canvasRect(QRectF(area));
    DrawGrid(painter, canvas, area);
    DrawBeziers(painter, canvas, pass);
}

void CurveCanvasPainter::paintFromLayer(QPainter& painter, const QRect& dirty, const QRect& view) const
{
    const qreal ratio = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
    // The layer is sized in device pixels to stay sharp: a view of 600 by 400 points at a ratio of
    // 2 needs 1200 by 800.
    const QSize pixels = (QSizeF(view.size()) * ratio).toSize();
    const CurveCanvasGeometry& made = mMemory.layerGeometry;
    // Everything compared here shaped the layer's content, so one difference makes it stale. A
    // layer just dropped by paint has an empty size and fails the first test.
    if (mMemory.layer.size() != pixels || mMemory.layer.devicePixelRatioF() != ratio ||
        made.scale != mGeometry.scale || made.left != mGeometry.left || made.top != mGeometry.top ||
        mMemory.layerAxes != mMemory.liveAxes) {
        // The new image's pixels are not initialised; paintStill covers them with the background
        // before drawing anything else.
        mMemory.layer = QImage(pixels, QImage::Format_ARGB32_Premultiplied);
        // Set before the painter opens on the image, so that paintStill works in viewport points
        // here just as it does on screen.
        mMemory.layer.setDevicePixelRatio(ratio);
        QPainter layerPainter(&mMemory.layer);
        // Paints the whole view even when little of it is dirty, because later repaints copy other
        // parts of the layer.
        paintStill(layerPainter, view, Pass::AllButLive);
        mMemory.layerGeometry = mGeometry;
        mMemory.layerAxes = mMemory.liveAxes;
    }
    // The target is in points but the source in layer pixels: at a ratio of 2, a dirty corner at
    // (10, 20) is read from (20, 40).
    painter.drawImage(dirty, mMemory.layer,
                      QRectF(QPointF(dirty.topLeft()) * ratio, QSizeF(dirty.size()) * ratio));
}

bool CurveCanvasPainter::drawsAxis(int axis, Pass pass) const
{
    if (pass == Pass::All)
        return true;
    const bool live =
        std::find(mMemory.liveAxes.begin(), mMemory.liveAxes.end(), axis) != mMemory.liveAxes.end();
    // LiveOnly takes the live axes and AllButLive the others, so the layer and the pass over it
    // together draw an axis exactly once.
    return live == (pass == Pass::LiveOnly);
}

void CurveCanvasPainter::DrawGrid(QPainter& painter, const QRectF& canvas, const QRect& dirty) const
{
    painter.setRenderHint(QPainter::Antialiasing, false);
    // The small grid goes first, so that the big lines lie over it where they cross.
    for (const int step : {kSmallGrid, kBigGrid}) {
        // With a minimum of 4 points, the grid of 20 disappears below a scale of 0.2 and the grid
        // of 100 below 0.04.
        if (step * mGeometry.scale < kMinimumGridSpacing)
            continue;
        painter.setPen(QPen(step == kBigGrid ? mColors.bigGrid : mColors.smallGrid, 0));
        // Starts at the first multiple of the step inside the area: a left edge of -37 with a step
        // of 20 gives -20.
        for (double x = std::ceil(canvas.left() / step) * step; x <= canvas.right(); x += step) {
            // Multiples of 100 are left to the big grid, which is sure to be drawn when the small
            // one is, as its lines are five times as far apart.
            if (step == kSmallGrid && std::fmod(x, kBigGrid) == 0.0)
                continue;
            const double vx = std::round(mGeometry.toView({x, 0}).x());
            // QRect::bottom() is the last row inside the rectangle, one less than its edge, hence
            // the added point.
            painter.drawLine(QPointF(vx, dirty.top()), QPointF(vx, dirty.bottom() + 1));
        }
        // canvasRect normalises the rectangle, so top() is the smallest value here and bottom()
        // the largest.
        for (double y = std::ceil(canvas.top() / step) * step; y <= canvas.bottom(); y += step) {
            if (step == kSmallGrid && std::fmod(y, kBigGrid) == 0.0)
                continue;
            const double vy = std::round(mGeometry.toView({0, y}).y());
            painter.drawLine(QPointF(dirty.left(), vy), QPointF(dirty.right() + 1, vy));
        }
    }
    // The value 0.
    const double zero = mGeometry.toView({0, 0}).y();
    painter.fillRect(QRectF(dirty.left(), zero - 2, dirty.width(), 2), Qt::white);
}

void CurveCanvasPainter::DrawBeziers(QPainter& painter, const QRectF& canvas, Pass pass) const
{
    painter.setRenderHint(QPainter::Antialiasing, true);
    for (int axis = 0; axis < CurveWindowState::kAxisCount; ++axis) {
        const BezierPath* curve = mState.curve(axis);
        if (!mState.isVisible(axis) || !curve || curve->isEmpty() || !drawsAxis(axis, pass))
            continue;
        const QColor color = colorOf(mState.colors()[axis]);
        painter.setPen(cosmetic(QPen(color, 1, Qt::DashLine, Qt::FlatCap)));
        drawHoldLines(painter, *curve);
        painter.setPen(cosmetic(QPen(color, 1)));
        drawCurve(painter, axis, *curve, canvas);
    }
    // Key points wait until all curves are stroked, so that no curve runs over a key.
    drawSpots(painter, canvas, pass);
}

// Draws the constant value before the first key and after the last. With keys at frames 10 and 60
// and a width of 100, the lines cover 0 to 10 and 60 to 100. The curve must have an element, which
// DrawBeziers checks before calling.
void CurveCanvasPainter::drawHoldLines(QPainter& painter, const BezierPath& curve) const
{
    const QPointF first = curve.elementAt(0).endPoint();
    const QPointF last = curve.elementAt(curve.elementCount() - 1).endPoint();
    if (first.x() > 0)
        painter.drawLine(mGeometry.toView({0, first.y()}), mGeometry.toView(first));
    if (last.x() < mState.width())
        painter.drawLine(mGeometry.toView(last), mGeometry.toView({mState.width(), last.y()}));
}

// Only the runs of segments that meet the visible part of the canvas are stroked.
void CurveCanvasPainter::drawCurve(QPainter& painter, int axis, const BezierPath& curve,
                                   const QRectF& canvas) const
{
    const std::vector<QPointF>& points = mMemory.curves.polyline(axis, curve, mGeometry.scale);
    std::vector<QPointF>& stroke = mMemory.stroke;
    stroke.clear();
    // Draws the points gathered so far as one line and starts afresh; a single point makes no line
    // and is dropped.
    const auto strokeRun = [&] {
        if (stroke.size() > 1)
            painter.drawPolyline(stroke.data(), static_cast<int>(stroke.size()));
        stroke.clear();
    };
    // The pen reaches a point past the segment.
    const double pen = 1.0 / mGeometry.scale;
    const QRectF reach = canvas.adjusted(-pen, -pen, pen, pen);
    for (size_t i = 0; i + 1 < points.size(); ++i) {
        const QPointF& from = points[i];
        const QPointF& to = points[i + 1];
        // A segment is skipped only when both ends lie beyond the same side. One that passes
        // outside a corner may still be stroked, which costs a little time but never loses a
        // visible piece.
        if (std::max(from.x(), to.x()) < reach.left() || std::min(from.x(), to.x()) > reach.right() ||
            std::max(from.y(), to.y()) < reach.top() || std::min(from.y(), to.y()) > reach.bottom()) {
            // Ends the run at the gap, or the next visible segment would be joined to the last one
            // by a false line. If only the segment from point 2 to 3 is hidden, the runs are 0-1-2
            // and 3-4-5.
            strokeRun();
            continue;
        }
        // Only the first segment of a run adds its start; later ones begin where the previous one
        // ended.
        if (stroke.empty())
            stroke.push_back(mGeometry.toView(from));
        stroke.push_back(mGeometry.toView(to));
    }
    strokeRun();
}

// Thousands of key points cost one call per colour, not two each.
void CurveCanvasPainter::drawSpots(QPainter& painter, const QRectF& canvas, Pass pass) const
{
    // These values index both the fills and mMemory.spots, and their order is the drawing order:
    // outlines lie under all fills, and selected keys come out on top where keys overlap.
    enum
    {
        kOutline,
        kPlain,
        kOnSelectedCurve,
        kSelected
    };
    static const std::array<QColor, 4> fills{QColor(Qt::black), QColor(40, 110, 255), QColor(230, 30, 30),
                                             QColor(Qt::white)};
    // Clearing keeps the vectors' capacity for the next repaint.
    for (std::vector<QRect>& rects : mMemory.spots)
        rects.clear();
    // A key centred just outside the area can still show part of its square, so the area grows by
    // the square's side converted to canvas units.
    const double margin = ZTSpot::kScreenSide / mGeometry.scale;
    const QRectF reach = canvas.adjusted(-margin, -margin, margin, margin);
    const double half = ZTSpot::kScreenSide / 2;
    const int kSide = static_cast<int>(ZTSpot::kScreenSide);
    for (const CurveRecord& record : mState.records()) {
        if (!drawsAxis(record.mBPIndex, pass))
            continue;
        const bool curveSelected = mState.isCurveSelected(record.mBPIndex);
        for (const auto& spot : record.mSpots) {
            if (!reach.contains(spot->mSpotOrigin()))
                continue;
            const QPointF centre = mGeometry.toView(spot->mSpotOrigin());
            // Whole pixels take the raster engine's quickest fill.
            const QRect square(static_cast<int>(std::lround(centre.x() - half)),
                               static_cast<int>(std::lround(centre.y() - half)), kSide, kSide);
            mMemory.spots[kOutline].push_back(square);
            // A selected key keeps its own colour even on a selected curve.
            const int fill = spot->mSelected() ? kSelected : curveSelected ? kOnSelectedCurve : kPlain;
            // One point smaller on each side, which leaves the black square below showing as a
            // border.
            mMemory.spots[fill].push_back(square.adjusted(1, 1, -1, -1));
        }
    }
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(Qt::NoPen);
    for (size_t kind = 0; kind < fills.size(); ++kind) {
        painter.setBrush(fills[kind]);
        painter.drawRects(mMemory.spots[kind].data(), static_cast<int>(mMemory.spots[kind].size()));
    }
    // The highlight frame in drawOverlays sets no brush of its own and would be filled if one
    // stayed set.
    painter.setBrush(Qt::NoBrush);
}

void CurveCanvasPainter::DrawHandleBeams(QPainter& painter) const
{
    painter.setRenderHint(QPainter::Antialiasing, true);
    for (const ZTSpot* spot : mState.selectedSpots()) {
        const QPointF key = mGeometry.toView(spot->mSpotOrigin());
        for (const std::optional<ZTHandle>* handle : {&spot->mHandle1(), &spot->mHandle2()}) {
            if (!*handle || (*handle)->isCollapsed())
                continue;
            const QPointF point = mGeometry.toView((*handle)->mHandleOrigin());
            painter.setPen(cosmetic(QPen(Qt::white, 1)));
            painter.drawLine(key, point);
            // The square keeps its size in points at any zoom, and is drawn after the beam so that
            // it covers the beam's end.
            const double half = ZTHandle::kScreenSide / 2;
            painter.fillRect(
                QRectF(point.x() - half, point.y() - half, ZTHandle::kScreenSide, ZTHandle::kScreenSide),
                (*handle)->mHandleColor());
        }
    }
}

void CurveCanvasPainter::drawOverlays(QPainter& painter, const QRect& dirty, const Overlays& overlays) const
{
    painter.setRenderHint(QPainter::Antialiasing, false);
    // The rubber band is already in viewport points, whereas the angle guide below is in canvas
    // units and goes through toView.
    if (overlays.rubberBand) {
        painter.setPen(QPen(overlays.zoomBand ? QColor(Qt::yellow) : QColor(Qt::white), 0, Qt::DashLine));
        painter.setBrush(overlays.zoomBand ? QColor(255, 255, 0, 30) : QColor(255, 255, 255, 30));
        painter.drawRect(*overlays.rubberBand);
        painter.setBrush(Qt::NoBrush);
    }
    const CurveHandleDrag::AngleGuide& guide = overlays.angleGuide;
    if (guide.shown) {
        painter.setRenderHint(QPainter::Antialiasing, true);
        painter.setPen(QPen(Qt::cyan, 0.5));
        painter.drawLine(mGeometry.toView(guide.start), mGeometry.toView(guide.end));
        QFont font = painter.font();
        font.setPixelSize(12);
        painter.setFont(font);
        painter.drawText(mGeometry.toView(guide.labelPoint), guide.label);
    }
    if (overlays.highlight) {
        painter.setPen(QPen(QColor(255, 128, 0), 3));
        // A pen 3 wide reaches 1.5 to either side of its path, so this inset keeps the whole
        // stroke inside the rectangle.
        painter.drawRect(QRectF(dirty).adjusted(1.5, 1.5, -1.5, -1.5));
    }
}
