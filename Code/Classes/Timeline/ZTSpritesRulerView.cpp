/*
 * Paints a ruler of marks, labels and movable markers, and turns mouse drags on it into questions
 * and notices to mClient. positionOf and locationAt convert between client units and pixels
 * through mVisibleStart and mScale, and both painting and hit testing rest on them. A left press
 * starts a gesture, which beginTracking, trackTo and endTracking carry through to the release. The
 * ruler owns its markers in mMarkers, while mTracked and mFollowMarker are plain pointers to them
 * and must be cleared when their marker goes.
 */
#include "Timeline/ZTSpritesRulerView.h"

#include "Objects/AnimationGlobals.h"
#include "Timeline/RulerClient.h"
#include "Timeline/RulerMarks.h"
#include "Timeline/RulerUnit.h"

#include <QLinearGradient>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

// Length of a mark across the ruler by level, labelled marks first.
constexpr double kMarkLengths[] = {10.0, 7.0, 5.0, 3.0};
constexpr double kRulerLabelFontSize = 9.0;

QBrush defaultBackground()
{
    QLinearGradient gradient(0.0, 0.0, 0.0, 1.0);
    gradient.setCoordinateMode(QGradient::ObjectMode);
    gradient.setColorAt(0.0, QColor(236, 236, 236));
    gradient.setColorAt(1.0, QColor(200, 200, 200));
    return QBrush(gradient);
}

} // namespace

ZTSpritesRulerView::ZTSpritesRulerView(Qt::Orientation orientation, QWidget* parent)
    : QWidget(parent), mOrientation(orientation), mUnitName("Points"), mBackground(defaultBackground())
{
    // Qt no longer clears the widget before a paint, so paintArea has to cover each area it is
    // given.
    setAttribute(Qt::WA_OpaquePaintEvent);
    if (horizontal())
        setFixedHeight(kMarkerThickness + kRuleThickness);
    else
        setFixedWidth(kMarkerThickness + kRuleThickness + 24);
}

ZTSpritesRulerView::~ZTSpritesRulerView() = default;

void ZTSpritesRulerView::setMeasurementUnits(const QString& unitName)
{
    mUnitName = unitName;
    update();
}

const RulerUnit& ZTSpritesRulerView::unit() const
{
    return RulerUnit::named(mUnitName);
}

void ZTSpritesRulerView::setOriginOffset(double location)
{
    mOriginOffset = location;
    update();
}

void ZTSpritesRulerView::setScale(double pointsPerClientUnit)
{
    // Zero, negative and non-finite scales are ignored and the old one stays, because locationAt
    // divides by it.
    if (pointsPerClientUnit > 0.0 && std::isfinite(pointsPerClientUnit))
        mScale = pointsPerClientUnit;
    update();
}

void ZTSpritesRulerView::setVisibleStart(double location)
{
    mVisibleStart = location;
    update();
}

void ZTSpritesRulerView::setBackground(const QBrush& brush)
{
    mBackground = brush;
    update();
}

double ZTSpritesRulerView::length() const
{
    return horizontal() ? width() : height();
}

double ZTSpritesRulerView::thickness() const
{
    return horizontal() ? height() : width();
}

// With a visible start of 20 and 4 pixels per unit, x = 40 gives 30. A vertical ruler counts from
// its bottom, so at height 300 the point y = 260 gives 30 too. positionOf is the inverse.
double ZTSpritesRulerView::locationAt(QPointF point) const
{
    const double along = horizontal() ? point.x() : height() - point.y();
    return mVisibleStart + along / mScale;
}

double ZTSpritesRulerView::positionOf(double location) const
{
    const double along = (location - mVisibleStart) * mScale;
    return horizontal() ? along : height() - along;
}

// Zero on the ruler, otherwise the distance beyond its long edges: at thickness 30, a coordinate
// of -12 gives 12 and 35 gives 5. Passing the ruler's ends does not count, so only dragging
// sideways can remove a marker.
double ZTSpritesRulerView::distanceOffRuler(QPointF point) const
{
    const double across = horizontal() ? point.y() : point.x();
    return std::max({0.0, -across, across - thickness()});
}

// Takes ownership; the returned pointer holds until the marker is removed. A null marker is not
// stored and comes back as null.
ZTRulerMarker* ZTSpritesRulerView::addMarker(std::unique_ptr<ZTRulerMarker> marker)
{
    ZTRulerMarker* added = marker.get();
    if (added)
        mMarkers.push_back(std::move(marker));
    update();
    return added;
}

void ZTSpritesRulerView::removeMarker(ZTRulerMarker* marker)
{
    removeMarkers({marker});
}

// Sorting the pointers once lets each held marker be looked up by binary search, which matters
// when many go together. Pointers the ruler does not hold have no effect.
void ZTSpritesRulerView::removeMarkers(const std::vector<ZTRulerMarker*>& markers)
{
    std::vector<const ZTRulerMarker*> going(markers.begin(), markers.end());
    std::sort(going.begin(), going.end());
    const auto goes = [&going](const ZTRulerMarker* marker) {
        return std::binary_search(going.begin(), going.end(), marker);
    };
    // Must come before the erase, which destroys the markers these two may point to.
    if (goes(mTracked))
        mTracked = nullptr;
    if (goes(mFollowMarker))
        mFollowMarker = nullptr;
    std::erase_if(mMarkers, [&goes](const std::unique_ptr<ZTRulerMarker>& held) { return goes(held.get()); });
    update();
}

void ZTSpritesRulerView::moveMarker(ZTRulerMarker* marker, double location)
{
    if (!marker || marker->markerLocation() == location)
        return;
    // A pixel round each image for its antialiased edge.
    const QRect before = imageRectOfMarker(*marker).toAlignedRect().adjusted(-1, -1, 1, 1);
    marker->setMarkerLocation(location);
    const QRect after = imageRectOfMarker(*marker).toAlignedRect().adjusted(-1, -1, 1, 1);
    // A step of a few frames repaints one strip; a jump (the loop going back to its start) two apart.
    if (before.adjusted(-before.width(), -before.height(), before.width(), before.height()).intersects(after)) {
        update(before | after);
    } else {
        update(before);
        update(after);
    }
}

// The image origin counts up from the bottom, so on a horizontal ruler an image 17 pixels high
// with origin y 3 starts 14 pixels above the lower edge, and its last 3 rows fall outside the
// widget.
QRectF ZTSpritesRulerView::imageRectOfMarker(const ZTRulerMarker& marker) const
{
    const QSizeF size = marker.image().size();
    const QPointF origin = marker.imageOrigin();
    const double position = positionOf(marker.markerLocation());
    if (horizontal())
        return {position - origin.x(), height() - (size.height() - origin.y()), size.width(), size.height()};
    return {width() - size.width(), position - (size.height() - origin.y()), size.width(), size.height()};
}

// Searches backwards, so that of overlapping markers the one painted last, on top, is hit.
ZTRulerMarker* ZTSpritesRulerView::markerAt(QPointF point) const
{
    for (auto marker = mMarkers.rbegin(); marker != mMarkers.rend(); ++marker) {
        if (imageRectOfMarker(**marker).contains(point))
            return marker->get();
    }
    return nullptr;
}

QSize ZTSpritesRulerView::sizeHint() const
{
    return horizontal() ? QSize(400, height()) : QSize(width(), 300);
}

// Only the areas asked for are painted, each on its own: the time marker moves at every frame of playback,
// and the marks and labels of the whole ruler would cost far more than the strip it left and the one it
// entered (at the loop's end these are the ruler's two ends).
void ZTSpritesRulerView::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    for (const QRect& area : event->region()) {
        painter.setClipRect(area);
        paintArea(painter, area);
    }
}

void ZTSpritesRulerView::paintArea(QPainter& painter, const QRect& area) const
{
    // A pattern continues the one of the widgets beside the ruler; a gradient spans the whole ruler.
    if (mBackground.style() == Qt::TexturePattern)
        painter.setBrushOrigin(-mapTo(window(), QPoint(0, 0)).x(), 0);
    // The default gradient stretches over the filled shape, so filling only the area would squeeze
    // it into the strip; the clip set in paintEvent confines the fill of the whole ruler to the
    // area.
    painter.fillRect(mBackground.gradient() ? rect() : area, mBackground);
    painter.setBrushOrigin(QPoint(0, 0));
    painter.setPen(QColor(110, 110, 110));
    if (horizontal())
        painter.drawLine(QPointF(0.0, height() - 0.5), QPointF(width(), height() - 0.5));
    else
        painter.drawLine(QPointF(width() - 0.5, 0.0), QPointF(width() - 0.5, height()));
    paintMarks(painter, area);
    paintMarkers(painter, area);
}

// Pixel distances from the ruler's start, with the end exclusive; QRect's right and bottom are the
// last pixel inside, hence the 1. On a vertical ruler 300 high, rows 0 to 9 give 290 to 300.
std::pair<double, double> ZTSpritesRulerView::alongSpan(const QRect& area) const
{
    if (horizontal())
        return {double(area.left()), double(area.right() + 1)};
    // Along a vertical ruler locations grow upwards.
    return {double(height() - (area.bottom() + 1)), double(height() - area.top())};
}

void ZTSpritesRulerView::paintMarks(QPainter& painter, const QRect& area) const
{
    const RulerMarks marks(unit(), mScale, mOriginOffset);
    const auto [from, to] = alongSpan(area);
    const double first = mVisibleStart + from / mScale;
    const double last = mVisibleStart + to / mScale;
    QFont font = painter.font();
    font.setPointSizeF(kRulerLabelFontSize);
    painter.setFont(font);
    const double ascent = painter.fontMetrics().ascent();
    painter.setPen(QColor(60, 60, 60));
    // Labels a little before the area still show their right part.
    for (const RulerMarks::Mark& mark : marks.marksBetween(first - 60.0 / mScale, last)) {
        const double position = std::floor(positionOf(mark.location)) + 0.5;
        // kMarkLengths must have an entry for each level up to kFinestLevel; the clamp keeps other
        // levels inside that range.
        const double markLength = kMarkLengths[std::clamp(mark.level, 0, RulerMarks::kFinestLevel)];
        if (horizontal()) {
            painter.drawLine(QPointF(position, height() - markLength), QPointF(position, height()));
            if (!mark.label.isEmpty())
                painter.drawText(QPointF(position + 2.0, ascent + 1.0), mark.label);
        } else {
            painter.drawLine(QPointF(width() - markLength, position), QPointF(width(), position));
            if (!mark.label.isEmpty())
                painter.drawText(QPointF(2.0, position - 2.0), mark.label);
        }
    }
}

void ZTSpritesRulerView::paintMarkers(QPainter& painter, const QRect& area) const
{
    for (const std::unique_ptr<ZTRulerMarker>& marker : mMarkers) {
        // A marker dragged far enough off to be removed disappears at once, though it stays in
        // mMarkers until the release.
        if (marker.get() == mTracked && mRemoval == Removal::Removing)
            continue;
        const QRectF image = imageRectOfMarker(*marker);
        if (image.intersects(area))
            painter.drawImage(image.topLeft(), marker->image());
    }
}

void ZTSpritesRulerView::mousePressEvent(QMouseEvent* event)
{
    if (gIsExporting || event->button() != Qt::LeftButton || mPressed)
        return;
    mPressed = true;
    if (mClient)
        mClient->rulerViewMousePressed(*this);
    const QPointF point = event->position();
    if (ZTRulerMarker* marker = markerAt(point)) {
        // The distance between mouse and marker is kept for the drag: a marker at 10 grabbed at
        // 10.4 and dragged to 15.4 is proposed 15, so it does not jump at the first move. A press
        // on a marker ends here even if the marker may not move.
        if (marker->isMovable() && (!mClient || mClient->rulerViewShouldMoveMarker(*this, *marker)))
            beginTracking(marker, locationAt(point) - marker->markerLocation());
        update();
        return;
    }
    if (mClient)
        mClient->rulerViewHandleMouseDown(*this, locationAt(point), event->modifiers());
    update();
    // Read only after the client has handled the press, so a marker it removed there is already
    // null. Offset 0 brings the marker to the mouse at the next move.
    if (mFollowMarker && (!mClient || mClient->rulerViewShouldMoveMarker(*this, *mFollowMarker)))
        beginTracking(mFollowMarker, 0.0);
}

void ZTSpritesRulerView::mouseMoveEvent(QMouseEvent* event)
{
    if (mPressed && mTracked && !gIsExporting)
        trackTo(event->position(), event->modifiers());
}

void ZTSpritesRulerView::mouseReleaseEvent(QMouseEvent* event)
{
    if (!mPressed || event->button() != Qt::LeftButton)
        return;
    endTracking();
    endGesture();
}

void ZTSpritesRulerView::beginTracking(ZTRulerMarker* marker, double grabOffset)
{
    mTracked = marker;
    mGrabOffset = grabOffset;
    mMoved = false;
    mRemoval = Removal::OnRuler;
}

// Asks about removal once each time the mouse goes beyond kRemovalDistance; mRemoval holds the
// answer until it comes back, and the next departure asks again. In state Kept the marker goes on
// moving along the ruler, in state Removing its location freezes.
void ZTSpritesRulerView::trackTo(QPointF point, Qt::KeyboardModifiers modifiers)
{
    ZTRulerMarker& marker = *mTracked;
    if (marker.isRemovable() && distanceOffRuler(point) > kRemovalDistance) {
        if (mRemoval == Removal::OnRuler) {
            const bool removing = mClient && mClient->rulerViewShouldRemoveMarker(*this, marker, modifiers);
            mRemoval = removing ? Removal::Removing : Removal::Kept;
            update();
        }
        if (mRemoval == Removal::Removing)
            return;
    } else if (mRemoval != Removal::OnRuler) {
        mRemoval = Removal::OnRuler;
        update();
    }
    const double proposed = locationAt(point) - mGrabOffset;
    const double location =
        mClient ? mClient->rulerViewWillMoveMarkerToLocation(*this, marker, proposed, modifiers) : proposed;
    // The client may have removed the marker in its callback.
    if (mTracked != &marker)
        return;
    marker.setMarkerLocation(location);
    mMoved = true;
    update();
}

void ZTSpritesRulerView::endTracking()
{
    // mTracked and mRemoval are reset before the callbacks, so a client that calls back into the
    // ruler finds no tracked marker.
    ZTRulerMarker* marker = std::exchange(mTracked, nullptr);
    const bool removing = mRemoval == Removal::Removing;
    mRemoval = Removal::OnRuler;
    if (!marker)
        return;
    if (!removing) {
        if (mMoved && mClient)
            mClient->rulerViewDidMoveMarker(*this, *marker);
        return;
    }
    if (mClient)
        mClient->rulerViewWillRemoveMarker(*this, *marker);
    // The client may have removed the marker itself in the call above, so it is looked up again by
    // address and left alone if gone.
    const auto held =
        std::find_if(mMarkers.begin(), mMarkers.end(),
                     [marker](const std::unique_ptr<ZTRulerMarker>& m) { return m.get() == marker; });
    if (held == mMarkers.end())
        return;
    // Ownership moves to a local: during the client's last notice the ruler no longer holds the
    // marker, yet the marker lives until this method returns.
    std::unique_ptr<ZTRulerMarker> removed = std::move(*held);
    mMarkers.erase(held);
    if (mFollowMarker == marker)
        mFollowMarker = nullptr;
    if (mClient)
        mClient->rulerViewDidRemoveMarker(*this, *removed);
    update();
}

void ZTSpritesRulerView::endGesture()
{
    mPressed = false;
    if (mClient)
        mClient->rulerViewMouseReleased(*this);
    update();
}
