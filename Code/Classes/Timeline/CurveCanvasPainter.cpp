#include "Timeline/CurveCanvasPainter.h"

#include "Timeline/CurveWindowState.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace {

QColor colorOf(const RGBAColor& color)
{
    return QColor::fromRgbF(color.r, color.g, color.b, color.a);
}

using ElementType = BezierPath::ElementType;

// Cosmetic pens are stroked as lines one device pixel wide, far cheaper than outlining a wide pen.
QPen cosmetic(QPen pen)
{
    pen.setCosmetic(true);
    return pen;
}

} // namespace

CurveCanvasPainter::CurveCanvasPainter(const CurveWindowState& state, const CurveCanvasGeometry& geometry,
                                       const Colors& colors)
    : mState(state), mGeometry(geometry), mColors(colors)
{
}

void CurveCanvasPainter::paint(QPainter& painter, const QRect& dirty, const Overlays& overlays) const
{
    painter.fillRect(dirty, mColors.background);
    const QRectF canvas = mGeometry.canvasRect(QRectF(dirty));
    DrawGrid(painter, canvas, dirty);
    DrawBeziers(painter, canvas);
    drawOverlays(painter, dirty, overlays);
}

void CurveCanvasPainter::DrawGrid(QPainter& painter, const QRectF& canvas, const QRect& dirty) const
{
    painter.setRenderHint(QPainter::Antialiasing, false);
    for (const int step : {kSmallGrid, kBigGrid}) {
        if (step * mGeometry.scale < kMinimumGridSpacing)
            continue;
        painter.setPen(QPen(step == kBigGrid ? mColors.bigGrid : mColors.smallGrid, 0));
        for (double x = std::ceil(canvas.left() / step) * step; x <= canvas.right(); x += step) {
            if (step == kSmallGrid && std::fmod(x, kBigGrid) == 0.0)
                continue;
            const double vx = std::round(mGeometry.toView({x, 0}).x());
            painter.drawLine(QPointF(vx, dirty.top()), QPointF(vx, dirty.bottom() + 1));
        }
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

void CurveCanvasPainter::DrawBeziers(QPainter& painter, const QRectF& canvas) const
{
    painter.setRenderHint(QPainter::Antialiasing, true);
    for (int axis = 0; axis < CurveWindowState::kAxisCount; ++axis) {
        const BezierPath* curve = mState.curve(axis);
        if (!mState.isVisible(axis) || !curve || curve->isEmpty())
            continue;
        const QColor color = colorOf(mState.colors()[axis]);
        painter.setPen(cosmetic(QPen(color, 1, Qt::DashLine, Qt::FlatCap)));
        drawHoldLines(painter, *curve);
        painter.setPen(cosmetic(QPen(color, 1)));
        drawCurve(painter, *curve, canvas);
    }
    drawSpots(painter, canvas);
    DrawHandleBeams(painter);
}

void CurveCanvasPainter::drawHoldLines(QPainter& painter, const BezierPath& curve) const
{
    const QPointF first = curve.elementAt(0).endPoint();
    const QPointF last = curve.elementAt(curve.elementCount() - 1).endPoint();
    if (first.x() > 0)
        painter.drawLine(mGeometry.toView({0, first.y()}), mGeometry.toView(first));
    if (last.x() < mState.width())
        painter.drawLine(mGeometry.toView(last), mGeometry.toView({mState.width(), last.y()}));
}

// Only the elements whose time span meets the visible frames are stroked.
void CurveCanvasPainter::drawCurve(QPainter& painter, const BezierPath& curve, const QRectF& canvas) const
{
    QPainterPath path;
    QPointF current = curve.elementAt(0).endPoint();
    bool open = false;
    for (int i = 1; i < curve.elementCount(); ++i) {
        const BezierPath::Element& element = curve.elementAt(i);
        const QPointF end = element.endPoint();
        double low = std::min(current.x(), end.x());
        double high = std::max(current.x(), end.x());
        if (element.type == ElementType::CurveTo) {
            low = std::min({low, element.points[0].x(), element.points[1].x()});
            high = std::max({high, element.points[0].x(), element.points[1].x()});
        }
        if (high < canvas.left() || low > canvas.right() || element.type == ElementType::MoveTo ||
            element.type == ElementType::ClosePath) {
            open = false;
            current = end;
            continue;
        }
        if (!open)
            path.moveTo(mGeometry.toView(current));
        open = true;
        if (element.type == ElementType::CurveTo)
            path.cubicTo(mGeometry.toView(element.points[0]), mGeometry.toView(element.points[1]),
                         mGeometry.toView(end));
        else
            path.lineTo(mGeometry.toView(end));
        current = end;
    }
    painter.drawPath(path);
}

void CurveCanvasPainter::drawSpots(QPainter& painter, const QRectF& canvas) const
{
    painter.setRenderHint(QPainter::Antialiasing, false);
    const double margin = ZTSpot::kScreenSide / mGeometry.scale;
    const QRectF reach = canvas.adjusted(-margin, -margin, margin, margin);
    for (const CurveRecord& record : mState.records()) {
        const bool curveSelected = mState.isCurveSelected(record.mBPIndex);
        for (const auto& spot : record.mSpots) {
            if (!reach.contains(spot->mSpotOrigin()))
                continue;
            const QColor fill = spot->mSelected() ? Qt::white
                                : curveSelected   ? QColor(230, 30, 30)
                                                  : QColor(40, 110, 255);
            const QPointF centre = mGeometry.toView(spot->mSpotOrigin());
            const double half = ZTSpot::kScreenSide / 2;
            const QRectF square(std::round(centre.x() - half), std::round(centre.y() - half),
                                ZTSpot::kScreenSide, ZTSpot::kScreenSide);
            painter.fillRect(square, Qt::black);
            painter.fillRect(square.adjusted(1, 1, -1, -1), fill);
        }
    }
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
        painter.drawRect(QRectF(dirty).adjusted(1.5, 1.5, -1.5, -1.5));
    }
}
