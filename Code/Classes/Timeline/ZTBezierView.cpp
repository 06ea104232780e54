/*
 * Turns mouse, keyboard and drop events into zooming, selecting and editing of a sprite's
 * animation curves. A press only picks a gesture by what lies under the pointer; the first real
 * movement starts it, opening an undo bracket if it edits, each later move goes through dragTo,
 * and the release commits the bracket. Edits change the curves in place, after which the sprite is
 * resampled, the key points are repositioned and the client is told, in that order. Scale and
 * scroll bar values together define the mapping between view and canvas, so a new scale must reach
 * the scroll ranges before the position is set.
 */
#include "Timeline/ZTBezierView.h"

#include "Animation/CurveHitTest.h"
#include "Animation/CurveVisibilityShortcuts.h"
#include "Animation/KeyFrameCurve.h"
#include "Animation/KeyFrameEditor.h"
#include "Animation/OVUndo.h"
#include "Animation/PlaybackClock.h"
#include "Animation/PlaybackClockGlobals.h"
#include "Animation/ZTSprite.h"
#include "Objects/AnimationGlobals.h"
#include "Objects/FrameDrawingGlobals.h"
#include "Platform/Undo/UndoManager.h"
#include "Stage/StageViewGlobals.h"
#include "Stage/ZTGLManager.h"
#include "Timeline/CurveCanvasClient.h"
#include "Timeline/CurveWindowState.h"

#include <QApplication>
#include <QDragEnterEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// Vertical mouse travel, in view pixels, that changes the scale by 1.0 in ZoomByDrag.
constexpr double kZoomDragPointsPerUnit = 100.0;
// Scroll positions are ints: a canvas wider or taller than this on screen is scrolled over this much of it.
constexpr double kMaxScrollPixels = std::numeric_limits<int>::max() / 2;

// Negative input becomes 0, so a canvas smaller than the view gets the range 0..0 and does not
// scroll.
int scrollPixels(double points)
{
    return static_cast<int>(std::clamp(std::round(points), 0.0, kMaxScrollPixels));
}

// A gesture's step is closed as soon as it is registered: no later registration may join it.
void closeUndoEvent()
{
    if (gUndoObj)
        gUndoObj->undoManager().closeEventGroup();
}

} // namespace

// The opaque-paint attribute stops Qt from clearing the viewport first, so painting has to cover
// the whole exposed area. With mouse tracking off, move events arrive only while a button is down.
// The timer repeats by default, which autoscroll relies on.
ZTBezierView::ZTBezierView(CurveWindowState& state, CurveCanvasClient& client, QWidget* parent)
    : QAbstractScrollArea(parent), mState(state), mClient(client)
{
    setFocusPolicy(Qt::StrongFocus);
    setFrameShape(QFrame::NoFrame);
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
    viewport()->setMouseTracking(false);
    setAcceptDrops(true);
    viewport()->setAcceptDrops(true);
    updateScrollBars();
    connect(&mAutoscroll, &QTimer::timeout, this, &ZTBezierView::autoscroll);
}

ZTBezierView::~ZTBezierView() = default;

// ---- Geometry, zoom and scrolling ----

CurveCanvasGeometry ZTBezierView::geometry() const
{
    // Scroll values are view pixels, so dividing by the scale gives canvas units: at scale 2, a
    // horizontal value of 300 puts canvas x 150 at the left edge. Values grow upward while the
    // scroll bar grows downward, hence the subtraction from the half height.
    return {mScale, horizontalScrollBar()->value() / mScale,
            CurveWindowState::kCanvasHalfHeight - verticalScrollBar()->value() / mScale};
}

QPointF ZTBezierView::canvasPoint(const QPointF& viewPoint) const
{
    return geometry().toCanvas(viewPoint);
}

void ZTBezierView::updateScrollBars()
{
    const QSize view = viewport()->size();
    // The range is what does not fit: a canvas 500 wide at scale 2 in a view 800 wide scrolls over
    // 1000 - 800 = 200 pixels. Must run after each change of scale, canvas width or view size, as
    // the scroll bars clamp positions to this range.
    horizontalScrollBar()->setRange(0, scrollPixels(std::ceil(mState.width() * mScale) - view.width()));
    horizontalScrollBar()->setPageStep(view.width());
    horizontalScrollBar()->setSingleStep(20);
    verticalScrollBar()->setRange(0, scrollPixels(std::ceil(kCanvasHeight * mScale) - view.height()));
    verticalScrollBar()->setPageStep(view.height());
    verticalScrollBar()->setSingleStep(20);
}

void ZTBezierView::scrollToCanvas(const QPointF& topLeft)
{
    // Positions outside the range are clamped by the scroll bars, so near an edge of the canvas
    // the point may not reach the corner exactly.
    horizontalScrollBar()->setValue(scrollPixels(topLeft.x() * mScale));
    verticalScrollBar()->setValue(scrollPixels((CurveWindowState::kCanvasHalfHeight - topLeft.y()) * mScale));
    // Repainting and signalling are done here as well as in scrollContentsBy, because a new scale
    // can leave both scroll values as they were and then no scroll event comes.
    viewport()->update();
    Q_EMIT viewScrolled();
}

// Puts canvasAnchor at the view position viewAnchor under the new scale. The caller has to work
// out canvasAnchor while the old scale still holds. For example, canvas x 300 kept at view x 400
// with scale 2 needs a left edge of 300 - 400 / 2 = 100. The vertical term is added because values
// grow upward.
void ZTBezierView::applyScale(double scale, const QPointF& canvasAnchor, const QPointF& viewAnchor)
{
    mScale = scale;
    // The ranges must follow the new scale before the scroll, or the target would be clamped to
    // the old range.
    updateScrollBars();
    scrollToCanvas(
        QPointF(canvasAnchor.x() - viewAnchor.x() / mScale, canvasAnchor.y() + viewAnchor.y() / mScale));
}

void ZTBezierView::ChooseZoomBeziersView(double scale)
{
    if (gIsExporting)
        return;
    const QPointF centre(viewport()->width() / 2.0, viewport()->height() / 2.0);
    // Only the lower bound is applied here. canvasPoint runs before applyScale changes mScale, so
    // it gives what is at the centre now.
    applyScale(std::max(scale, kMinScale), canvasPoint(centre), centre);
}

void ZTBezierView::ScaleView(double factor)
{
    const QPointF centre(viewport()->width() / 2.0, viewport()->height() / 2.0);
    applyScale(std::clamp(mScale * factor, kMinKeyScale, kMaxKeyScale), canvasPoint(centre), centre);
}

void ZTBezierView::SetWidth(double frames)
{
    // A negative width counts as an empty canvas.
    mState.setWidth(std::max(0.0, frames));
    updateScrollBars();
    viewport()->update();
    Q_EMIT viewScrolled();
}

void ZTBezierView::ScrollView(double localFrame)
{
    const CurveCanvasGeometry now = geometry();
    const double right = now.left + viewport()->width() / mScale;
    // Nothing moves while the frame is visible. Otherwise it becomes the left edge, as far as the
    // range allows, and the vertical position stays: with 0..400 in view, frame 450 makes the view
    // start at 450.
    if (localFrame < now.left || localFrame > right)
        scrollToCanvas(QPointF(localFrame, now.top));
}

// Both rulers must be non-null. They become children of this view, which then deletes them with
// itself, and the viewport margins reserve their strips from their size hints.
void ZTBezierView::setRulers(QWidget* timeRuler, QWidget* valueRuler)
{
    mTimeRuler = timeRuler;
    mValueRuler = valueRuler;
    mTimeRuler->setParent(this);
    mValueRuler->setParent(this);
    setViewportMargins(mValueRuler->sizeHint().width(), mTimeRuler->sizeHint().height(), 0, 0);
    placeRulers();
}

void ZTBezierView::placeRulers()
{
    // Resize events can come before setRulers has run. Both rulers are set together, so testing
    // one is enough.
    if (!mTimeRuler)
        return;
    const QRect view = viewport()->geometry();
    mTimeRuler->setGeometry(view.left(), view.top() - mTimeRuler->sizeHint().height(), view.width(),
                            mTimeRuler->sizeHint().height());
    mValueRuler->setGeometry(view.left() - mValueRuler->sizeHint().width(), view.top(),
                             mValueRuler->sizeHint().width(), view.height());
    // setParent hides a widget, so the rulers have to be shown again.
    mTimeRuler->show();
    mValueRuler->show();
}

void ZTBezierView::resizeEvent(QResizeEvent* event)
{
    QAbstractScrollArea::resizeEvent(event);
    // A larger view leaves less to scroll, so the ranges are renewed before listeners read the
    // geometry on viewScrolled.
    updateScrollBars();
    placeRulers();
    Q_EMIT viewScrolled();
}

// Qt calls this when a scroll bar value changes. No pixels are shifted: the next paint reads the
// new geometry and draws the canvas again.
void ZTBezierView::scrollContentsBy(int, int)
{
    viewport()->update();
    Q_EMIT viewScrolled();
}

void ZTBezierView::paintEvent(QPaintEvent* event)
{
    QPainter painter(viewport());
    // The geometry is taken afresh for each paint, while mPaintMemory lives on between paints and
    // carries the axes being edited in liveAxes.
    const CurveCanvasGeometry now = geometry();
    CurveCanvasPainter(mState, now, mColors, mPaintMemory)
        .paint(painter, event->rect(), viewport()->rect(), mOverlays);
}

// ---- Hit testing ----

ZTSpot* ZTBezierView::spotAt(const QPointF& canvas) const
{
    // Records are searched from last to first, so where points of two curves overlap the later
    // record wins. The hit frame depends on the scale. The returned pointer belongs to the record
    // and must not be kept once the key points are made again.
    for (auto record = mState.records().rbegin(); record != mState.records().rend(); ++record) {
        for (const auto& spot : record->mSpots) {
            if (spot->frame(mScale).contains(canvas))
                return spot.get();
        }
    }
    return nullptr;
}

// Only handles of selected key points can be hit, and a collapsed handle is skipped so that the
// press falls through to the key point or curve there.
std::optional<ZTBezierView::HandleHit> ZTBezierView::handleAt(const QPointF& canvas) const
{
    for (ZTSpot* spot : mState.selectedSpots()) {
        for (const std::optional<ZTHandle>* handle : {&spot->mHandle1(), &spot->mHandle2()}) {
            if (*handle && !(*handle)->isCollapsed() && (*handle)->frame(mScale).contains(canvas))
                return HandleHit{spot, (*handle)->side()};
        }
    }
    return std::nullopt;
}

// Returns an index into the records, not an axis; the axis is that record's mBPIndex. The first
// curve hit wins, and -1 means none.
int ZTBezierView::curveAt(const QPointF& canvas) const
{
    const std::vector<CurveRecord>& records = mState.records();
    for (size_t i = 0; i < records.size(); ++i) {
        const BezierPath* curve = mState.curve(records[i].mBPIndex);
        if (curve && CurveHitTest::BezierContainsPoint(*curve, canvas))
            return static_cast<int>(i);
    }
    return -1;
}

// ---- Mouse ----

void ZTBezierView::mousePressEvent(QMouseEvent* event)
{
    // A second button pressed during a gesture is ignored, so it cannot replace the press that the
    // gesture is built on.
    if (gIsExporting || mGesture != Gesture::None)
        return;
    setFocus(Qt::MouseFocusReason);
    mLastSelectedPathWithClick = -1;
    mGestureStarted = false;
    mPressedSpot = nullptr;
    mPressedHandle.reset();
    mPressView = event->position().toPoint();
    mPressCanvas = canvasPoint(event->position());
    mLastCanvas = mPressCanvas;
    const Qt::KeyboardModifiers modifiers = event->modifiers();
    // With no sprite there is nothing to select or edit, so any press zooms. Option over a key
    // point is left out here because it drags that point without selecting it.
    if (!mState.sprite() || (modifiers.testFlag(Qt::AltModifier) && !spotAt(mPressCanvas))) {
        mGesture = Gesture::ZoomDrag;
        return;
    }
    // The order decides overlaps: a handle goes before a key point, and a key point before the
    // curve it lies on. Otherwise a handle lying over a point could not be grabbed.
    if (std::optional<HandleHit> handle = handleAt(mPressCanvas)) {
        pressOnHandle(*handle);
    } else if (ZTSpot* spot = spotAt(mPressCanvas)) {
        pressOnSpot(*spot, event);
    } else if (const int record = curveAt(mPressCanvas); record >= 0) {
        pressOnCurve(record, mPressCanvas, event);
    } else {
        // On empty canvas, Qt's ControlModifier (Command on macOS) draws a zoom rectangle and
        // other presses draw a selection rectangle.
        mGesture = modifiers.testFlag(Qt::ControlModifier) ? Gesture::ZoomArea : Gesture::SelectArea;
    }
    mClient.canvasSelectionChanged();
    viewport()->update();
}

void ZTBezierView::pressOnSpot(ZTSpot& spot, QMouseEvent* event)
{
    const Qt::KeyboardModifiers modifiers = event->modifiers();
    // Marks the press as a hit, so that a release without movement does not clear the selections.
    mLastSelectedPathWithClick = -2;
    mPressedSpot = &spot;
    mGesture = Gesture::KeyDrag;
    if (modifiers.testFlag(Qt::AltModifier))
        return;
    const bool shift = modifiers.testFlag(Qt::ShiftModifier);
    // A plain press on a point already selected leaves the selection alone, so that several points
    // can be dragged together by one of them.
    if (!spot.mSelected()) {
        SelectSpot(spot, shift);
    } else if (shift) {
        // Shift takes the point out of the selection. The gesture stays KeyDrag, but beginKeyDrag
        // then finds no dragged key among the selected ones and cancels it, unless Option is down
        // by then.
        mState.selectSpot(spot, false);
        return;
    }
    if (modifiers.testFlag(Qt::MetaModifier) || event->button() == Qt::RightButton) {
        // The gesture is dropped and the new selection reported before the menu opens, so the menu
        // meets the current selection and later moves do not drag the point.
        mGesture = Gesture::None;
        mClient.canvasSelectionChanged();
        mClient.PopUpContextualSpotMenu(event->globalPosition().toPoint());
    }
}

void ZTBezierView::pressOnHandle(const HandleHit& hit)
{
    mLastSelectedPathWithClick = -2;
    mOverlays.angleGuide.shown = false;
    mPressedHandle = hit;
    mGesture = Gesture::HandleDrag;
}

void ZTBezierView::pressOnCurve(int record, const QPointF& canvas, QMouseEvent* event)
{
    // The parameter is a record index; selection and edits work with the axis taken from it.
    const int axis = mState.records()[record].mBPIndex;
    const Qt::KeyboardModifiers modifiers = event->modifiers();
    if (modifiers.testFlag(Qt::ControlModifier)) {
        // The gesture stays None, so moving the mouse after the insertion does not drag the curve.
        insertKey(axis, canvas);
        return;
    }
    mLastSelectedPathWithClick = record;
    mGesture = Gesture::CurveMove;
    if (modifiers.testFlag(Qt::ShiftModifier)) {
        const bool selected = !mState.isCurveSelected(axis);
        mState.setCurveSelected(axis, selected);
        if (!selected)
            mLastSelectedPathWithClick = -1;
    } else if (!mState.isCurveSelected(axis)) {
        // An unselected curve replaces the curve selection. One already selected leaves it
        // unchanged, so that all selected curves move together.
        mState.clearSelectedCurves();
        mState.setCurveSelected(axis, true);
    }
}

void ZTBezierView::insertKey(int axis, const QPointF& canvas)
{
    ZTSprite* sprite = mState.sprite();
    if (sprite->GetLocked())
        return;
    // The bracket has to exist before the key is added, since the undo step must go back to the
    // state before it.
    OVUndoBracket bracket(gUndoObj, {sprite});
    // The origin offset is taken off to get the sprite's own frame, and the cast drops the
    // fraction: x 42.7 with offset 10 gives frame 32. The value keeps its fraction.
    const int frame = static_cast<int>(canvas.x() - mState.originOffset());
    KeyFrameEditor(*sprite).AddKeyFrameToAxisNoRefresh(axis, frame, static_cast<float>(canvas.y()));
    sprite->MakeParametersCodeForAxis(axis);
    bracket.commit(tr("Insert Point"));
    closeUndoEvent();
    mClient.SetContentsWithSelectedSprite();
    mClient.editEnded();
}

void ZTBezierView::SelectSpot(ZTSpot& spot, bool shift)
{
    if (!shift)
        mState.deselectAllSpots();
    mState.selectSpot(spot, true);
    // No axes are passed because no curve changed; the call only hands the client the point's
    // value.
    mClient.curvesEdited({}, spot.mSpotOrigin().y());
}

void ZTBezierView::mouseMoveEvent(QMouseEvent* event)
{
    // Other buttons can press and select, but only movement with the left button down starts or
    // continues a gesture.
    if (gIsExporting || mGesture == Gesture::None || !(event->buttons() & Qt::LeftButton))
        return;
    const QPointF canvas = canvasPoint(event->position());
    if (!mGestureStarted) {
        // Until the pointer really leaves the pressed point this is still a click, so no undo
        // bracket is opened for it.
        if (canvas == mPressCanvas)
            return;
        mGestureStarted = true;
        // This may turn the gesture into None, for example for a locked sprite; dragTo then
        // changes nothing.
        beginGesture(event->modifiers());
    }
    dragTo(canvas, event->position().toPoint(), event->modifiers());
    followPointerOutside(event->position().toPoint(), event->modifiers());
}

// A key or handle dragged past the edge of the view scrolls it while the pointer stays outside.
void ZTBezierView::followPointerOutside(const QPoint& viewPoint, Qt::KeyboardModifiers modifiers)
{
    mPointer = viewPoint;
    mPointerModifiers = modifiers;
    const bool dragging =
        (mGesture == Gesture::KeyDrag && mKeyDrag) || (mGesture == Gesture::HandleDrag && mHandleDrag);
    if (!dragging || viewport()->rect().contains(viewPoint)) {
        mAutoscroll.stop();
        return;
    }
    // An active timer is not started again, or steady movement outside the view would keep putting
    // off the first scroll.
    if (!mAutoscroll.isActive())
        mAutoscroll.start(kAutoscrollDelayMs);
}

// Scrolls by as far as the pointer is outside, and the dragged key or handle goes on following the pointer,
// within its limits, into what came into view.
void ZTBezierView::autoscroll()
{
    // The timer was started with the short delay, so the first timeout switches it to the
    // repeating period.
    mAutoscroll.setInterval(mGesture == Gesture::HandleDrag ? kHandleAutoscrollPeriodMs
                                                            : kKeyAutoscrollPeriodMs);
    const QRect view = viewport()->rect();
    // The distance outside is the step for each tick: x at -12 scrolls 12 pixels left. QRect's
    // right() is the last pixel inside, so in a view 800 wide x at 820 gives 820 - 799 = 21.
    // Inside the view the step is 0.
    const int dx =
        mPointer.x() < view.left() ? mPointer.x() - view.left() : std::max(0, mPointer.x() - view.right());
    const int dy =
        mPointer.y() < view.top() ? mPointer.y() - view.top() : std::max(0, mPointer.y() - view.bottom());
    horizontalScrollBar()->setValue(horizontalScrollBar()->value() + dx);
    verticalScrollBar()->setValue(verticalScrollBar()->value() + dy);
    // The canvas point is worked out after scrolling: the pointer has not moved in the view, but
    // other canvas lies under it now.
    dragTo(canvasPoint(mPointer), mPointer, mPointerModifiers);
}

// Writes draggedIndex only if the pressed point is among the keys found, so the caller must preset
// it, here to -1. The index counts the returned keys, not the selection: if the first of three
// selected points is not a key and the third was pressed, the result is 1.
std::vector<CurveKeyDrag::Key> ZTBezierView::selectedKeys(int* draggedIndex) const
{
    std::vector<CurveKeyDrag::Key> keys;
    for (ZTSpot* spot : mState.selectedSpots()) {
        BezierPath* curve = mState.curve(spot->mPathIndex());
        if (!curve || !CurveSpotEdit::isKey(*curve, spot->mElemIndex()))
            continue;
        if (spot == mPressedSpot || (mPressedHandle && spot == mPressedHandle->spot))
            *draggedIndex = static_cast<int>(keys.size());
        keys.push_back({curve, spot->mPathIndex(), spot->mElemIndex()});
    }
    return keys;
}

void ZTBezierView::beginGesture(Qt::KeyboardModifiers modifiers)
{
    // Zooms and area selection go on for a locked or absent sprite, while gestures that edit need
    // this and otherwise end as None in the last branch.
    const bool editable = mState.sprite() && !mState.sprite()->GetLocked();
    if (mGesture == Gesture::ZoomDrag) {
        // ZoomByDrag works from the total distance since the press, so it needs the scale from
        // before the first step.
        mZoomStartScale = mScale;
    } else if (mGesture == Gesture::KeyDrag && editable) {
        beginKeyDrag(modifiers);
    } else if (mGesture == Gesture::HandleDrag && editable) {
        beginHandleDrag();
    } else if (mGesture == Gesture::CurveMove && editable) {
        if (modifiers.testFlag(Qt::ControlModifier))
            mGesture = Gesture::ZoomArea;
        else if (modifiers.testFlag(Qt::AltModifier))
            mGesture = Gesture::ZoomDrag;
        else {
            // The bracket is opened before the first translation, so that undo returns to the
            // curves as they were at the press.
            mBracket = std::make_unique<OVUndoBracket>(gUndoObj, std::vector<ZTSprite*>{mState.sprite()});
            mPaintMemory.liveAxes = mState.selectedCurves();
        }
    } else if (mGesture != Gesture::SelectArea && mGesture != Gesture::ZoomArea) {
        mGesture = Gesture::None;
    }
}

// The grab offset is taken at the press, so the key stays under the mouse from the first point on.
void ZTBezierView::beginKeyDrag(Qt::KeyboardModifiers modifiers)
{
    int dragged = -1;
    std::vector<CurveKeyDrag::Key> keys = selectedKeys(&dragged);
    if (mPressedSpot && !mPressedSpot->mSelected() && modifiers.testFlag(Qt::AltModifier)) {
        // An Option-press selects nothing, yet the key under it is dragged with the selection.
        if (BezierPath* curve = mState.curve(mPressedSpot->mPathIndex())) {
            // The index is the size before the push, which is where the added key will be.
            dragged = static_cast<int>(keys.size());
            keys.push_back({curve, mPressedSpot->mPathIndex(), mPressedSpot->mElemIndex()});
        }
    }
    // Nothing is left to drag, as when the press took the point out of the selection. No bracket
    // is opened, so the release records no undo step.
    if (dragged < 0) {
        mGesture = Gesture::None;
        return;
    }
    mBracket = std::make_unique<OVUndoBracket>(gUndoObj, std::vector<ZTSprite*>{mState.sprite()});
    // mPressCanvas is passed rather than the current point, so the movement that started the
    // gesture is not lost.
    mKeyDrag.emplace(std::move(keys), dragged, mPressCanvas, CurveModifiers::fromQt(modifiers),
                     mState.width());
    mPaintMemory.liveAxes = mKeyDrag->axes();
}

void ZTBezierView::beginHandleDrag()
{
    int dragged = -1;
    std::vector<CurveKeyDrag::Key> keys = selectedKeys(&dragged);
    // mPressedHandle is set here, because pressOnHandle sets it together with the HandleDrag
    // gesture.
    const BezierPath* curve = mState.curve(mPressedHandle->spot->mPathIndex());
    if (dragged < 0 || !curve ||
        !CurveHandleDrag::canDrag(*curve, mPressedHandle->spot->mElemIndex(), mPressedHandle->side)) {
        mGesture = Gesture::None;
        return;
    }
    mBracket = std::make_unique<OVUndoBracket>(gUndoObj, std::vector<ZTSprite*>{mState.sprite()});
    mHandleDrag.emplace(std::move(keys), dragged, mPressedHandle->side, mPressCanvas, mState.width(), mScale);
    mPaintMemory.liveAxes = mHandleDrag->axes();
}

void ZTBezierView::dragTo(const QPointF& canvas, const QPoint& viewPoint, Qt::KeyboardModifiers modifiers)
{
    const CurveModifiers curveModifiers = CurveModifiers::fromQt(modifiers);
    switch (mGesture) {
    case Gesture::KeyDrag:
        if (mKeyDrag) {
            // The drag changes the curves in place, so the copies must be made before it. If
            // dragTo reports no change, resampling and notification are skipped.
            const CurvesBefore before = curvesOf(mKeyDrag->axes());
            if (mKeyDrag->dragTo(canvas, curveModifiers))
                afterCurvesChanged(mKeyDrag->axes(), mKeyDrag->draggedValue(), before);
        }
        break;
    case Gesture::HandleDrag:
        if (mHandleDrag) {
            const CurvesBefore before = curvesOf(mHandleDrag->axes());
            if (mHandleDrag->dragTo(canvas, curveModifiers))
                afterCurvesChanged(mHandleDrag->axes(), mPressedHandle->spot->mSpotOrigin().y(), before);
        }
        if (mHandleDrag)
            mOverlays.angleGuide = mHandleDrag->angleGuide();
        break;
    case Gesture::CurveMove:
        // A curve moves by the step since the last event, unlike keys and handles, which get the
        // absolute position. That is why mLastCanvas starts at the press and is updated at the end
        // of this method.
        TranslateSelectedCurveXY(canvas.x() - mLastCanvas.x(), canvas.y() - mLastCanvas.y());
        break;
    case Gesture::SelectArea:
    case Gesture::ZoomArea:
        // The rectangle is kept in view coordinates, as the press was, and turned into canvas
        // coordinates only at the release. Normalizing allows dragging in any direction.
        mOverlays.rubberBand = QRectF(mPressView, viewPoint).normalized();
        mOverlays.zoomBand = mGesture == Gesture::ZoomArea;
        break;
    case Gesture::ZoomDrag:
        ZoomByDrag(viewPoint);
        break;
    case Gesture::None:
        break;
    }
    mLastCanvas = canvas;
    viewport()->update();
}

ZTBezierView::CurvesBefore ZTBezierView::curvesOf(const std::vector<int>& axes) const
{
    CurvesBefore curves;
    // Copies whole paths. An axis without a curve is left out, and afterCurvesChanged then makes
    // its parameters anew instead of comparing.
    for (int axis : axes)
        if (const BezierPath* curve = mState.curve(axis))
            curves.emplace_back(axis, *curve);
    return curves;
}

// Needs a sprite when axes is not empty. An axis with a copy in before is resampled against the
// old curve; one without, as in a curve move, is rebuilt as a whole. Key points are repositioned
// after that, and the client is called once, after the last axis.
void ZTBezierView::afterCurvesChanged(const std::vector<int>& axes, double value, const CurvesBefore& before)
{
    for (int axis : axes) {
        const auto old = std::find_if(before.begin(), before.end(),
                                      [axis](const auto& curve) { return curve.first == axis; });
        if (old != before.end())
            mState.sprite()->ResampleAxisAfterEdit(axis, old->second);
        else
            mState.sprite()->MakeParametersCodeForAxis(axis);
        mState.UpdateSpotPositionsOfCurve(axis);
    }
    mClient.curvesEdited(axes, value);
}

void ZTBezierView::mouseReleaseEvent(QMouseEvent* event)
{
    if (mGesture == Gesture::SelectArea && mGestureStarted) {
        // The rubber band exists here, since the event that sets mGestureStarted goes on to
        // dragTo, which fills it. It must be read before endGesture resets it.
        SelectSpotsByArea(geometry().canvasRect(*mOverlays.rubberBand),
                          event->modifiers().testFlag(Qt::ShiftModifier));
    } else if (mGesture == Gesture::ZoomArea && mGestureStarted) {
        ZoomByArea(geometry().canvasRect(*mOverlays.rubberBand));
    } else if (mLastSelectedPathWithClick == -1 && !mGestureStarted && mGesture != Gesture::ZoomDrag) {
        // A click on empty canvas that never became a drag clears both selections. A zoom press
        // does not, even if the mouse did not move.
        mState.deselectAllSpots();
        mState.clearSelectedCurves();
    }
    endGesture();
    mClient.canvasSelectionChanged();
    viewport()->update();
}

void ZTBezierView::endGesture()
{
    // Saved first because clearGesture sets it to None, and the name of the undo step depends on
    // it.
    const Gesture gesture = mGesture;
    clearGesture();
    if (!mBracket)
        return;
    // Indexed by the Gesture value: 1 is KeyDrag, 2 HandleDrag and 3 CurveMove, the gestures that
    // open a bracket. Reordering the enum means reordering this list.
    static const char* const names[] = {"", "Move Key Point", "Move Control Point", "Move curve"};
    const int index = static_cast<int>(gesture);
    mBracket->commit(index >= 1 && index <= 3 ? tr(names[index]) : QString());
    mBracket.reset();
    closeUndoEvent();
    mClient.editEnded();
}

void ZTBezierView::clearGesture()
{
    mGesture = Gesture::None;
    mAutoscroll.stop();
    mOverlays.rubberBand.reset();
    mOverlays.angleGuide.shown = false;
    mKeyDrag.reset();
    mHandleDrag.reset();
    mPaintMemory.liveAxes.clear();
}

void ZTBezierView::abandonGesture()
{
    // mPressedSpot and mPressedHandle outlast the release, so they must be dropped even when no
    // gesture is running.
    if (mGesture == Gesture::None && !mPressedSpot && !mPressedHandle)
        return;
    clearGesture();
    mPressedSpot = nullptr;
    mPressedHandle.reset();
    // Destroyed without a commit, so no step is recorded for the changes made so far.
    mBracket.reset();
    viewport()->update();
}

void ZTBezierView::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (gIsExporting || !event->modifiers().testFlag(Qt::ControlModifier)) {
        // Qt sends a double-click in place of the second press, so it is passed on as a press;
        // otherwise quick repeated clicks would lose every other one.
        mousePressEvent(event);
        return;
    }
    applyScale(1.0, canvasPoint(event->position()), event->position());
    mClient.zoomApplied(mScale);
}

// ---- Colour drops ----

void ZTBezierView::dragEnterEvent(QDragEnterEvent* event)
{
    if (gIsExporting || QApplication::activeModalWidget() || !event->mimeData()->hasColor())
        return;
    mOverlays.highlight = true;
    event->acceptProposedAction();
    viewport()->update();
}

void ZTBezierView::dragLeaveEvent(QDragLeaveEvent*)
{
    mOverlays.highlight = false;
    viewport()->update();
}

void ZTBezierView::dropEvent(QDropEvent* event)
{
    // A drop is not followed by a leave event, so the highlight must be switched off here too.
    mOverlays.highlight = false;
    const QColor color = qvariant_cast<QColor>(event->mimeData()->colorData());
    if (!gIsExporting && color.isValid()) {
        const Qt::KeyboardModifiers modifiers = event->modifiers();
        // A reference to the chosen colour, so the assignment below lands in mColors. Option is
        // tested first and wins if both modifiers are held.
        QColor& target = modifiers.testFlag(Qt::AltModifier)       ? mColors.smallGrid
                         : modifiers.testFlag(Qt::ControlModifier) ? mColors.bigGrid
                                                                   : mColors.background;
        target = color;
        event->acceptProposedAction();
    }
    viewport()->update();
}

// ---- Selections, curve moves, zooms ----

void ZTBezierView::SelectSpotsByArea(const QRectF& canvasRect, bool shift)
{
    if (!shift)
        mState.deselectAllSpots();
    // Changes are collected first and applied in one call, so the selection is not altered while
    // the records are being walked. With Shift each point inside is toggled: of three points with
    // one selected, the other two end up selected.
    std::vector<std::pair<ZTSpot*, bool>> changes;
    for (const CurveRecord& record : mState.records()) {
        for (const auto& spot : record.mSpots) {
            if (canvasRect.contains(spot->mSpotOrigin()))
                changes.emplace_back(spot.get(), shift ? !spot->mSelected() : true);
        }
    }
    mState.selectSpots(changes);
}

// Opens no undo step itself; the curve drag and moveSelection hold a bracket around it.
void ZTBezierView::TranslateSelectedCurveXY(double dx, double dy)
{
    std::vector<int> moved;
    for (int axis : mState.selectedCurves()) {
        if (BezierPath* curve = mState.curve(axis)) {
            KeyFrameCurve::translate(*curve, dx, dy);
            moved.push_back(axis);
        }
    }
    if (!moved.empty())
        afterCurvesChanged(moved, std::nan(""));
    viewport()->update();
}

void ZTBezierView::ZoomByArea(const QRectF& canvasRect)
{
    // The larger share of the view decides, so the whole rectangle fits. In a view of 800 by 400,
    // a rectangle covering 200 by 50 pixels gives max(0.25, 0.125) = 0.25, and scale 1 becomes 4.
    // A rectangle without size gives the largest scale.
    const double ratio = std::max(canvasRect.width() * mScale / viewport()->width(),
                                  canvasRect.height() * mScale / viewport()->height());
    const double scale = ratio > 0 ? std::clamp(mScale / ratio, kMinScale, kMaxScale) : kMaxScale;
    mScale = scale;
    updateScrollBars();
    // Adding one view height to the rectangle's top() puts that value on the bottom edge of the
    // view: 100 with a view 400 high at scale 4 gives 200 at the top edge and 100 at the bottom.
    scrollToCanvas(QPointF(canvasRect.left(), canvasRect.top() + viewport()->height() / mScale));
    mClient.zoomApplied(mScale);
}

void ZTBezierView::ZoomByDrag(const QPoint& viewPoint)
{
    // Dragging down enlarges: from scale 1, 150 pixels down give 1 + 1.5 = 2.5, and 50 pixels up
    // give 0.5. The pressed canvas point is kept under the place where the button went down, as
    // far as scrolling allows.
    const double d = (viewPoint.y() - mPressView.y()) / kZoomDragPointsPerUnit;
    if (d == 0.0)
        return;
    const double scale = std::clamp(mZoomStartScale + d, kMinScale, kMaxScale);
    applyScale(scale, mPressCanvas, mPressView);
    mClient.zoomApplied(mScale);
}

void ZTBezierView::TurnOnBezierPathsFromIndex(int first, int last)
{
    if (first > 75 || last > 75 || !mState.sprite())
        return;
    for (int axis = 0; axis < CurveWindowState::kAxisCount; ++axis)
        mState.setVisible(axis, axis >= first && axis <= last);
    // This replaces the key points, so pointers to the old ones must not be used afterwards;
    // handleVisibilityKey therefore does not call this during a gesture.
    mState.MakeSpotsForAllCurves();
    mClient.visibilityChanged();
    viewport()->update();
}

// ---- Keys ----

void ZTBezierView::keyPressEvent(QKeyEvent* event)
{
    if (gIsExporting)
        return;
    const QString text = event->text();
    // E held here scrubs as it does over the stage and the timeline.
    if (event->key() == Qt::Key_E && !text.isEmpty())
        gPressedKey = static_cast<unsigned char>(text.front().toLatin1());
    if (text == "-") {
        ScaleView(0.5);
    } else if (text == "+") {
        ScaleView(2.0);
    } else if (text == "=") {
        ChooseZoomBeziersView(1.0);
        // ChooseZoomBeziersView does not report the scale, so it is done here.
        mClient.zoomApplied(mScale);
    } else if (!handleTimelineKey(event)) {
        handleVisibilityKey(event);
    }
    viewport()->update();
}

void ZTBezierView::keyReleaseEvent(QKeyEvent* event)
{
    // Auto-repeat sends release events while the key is still down; reacting to them would end the
    // held state too early.
    if (!event->isAutoRepeat())
        gPressedKey = 0xFF;
    QAbstractScrollArea::keyReleaseEvent(event);
}

// Returns true if the key belongs to this group, even when it had no effect, so that it is not
// tried as a visibility shortcut as well.
bool ZTBezierView::handleTimelineKey(QKeyEvent* event)
{
    const bool shift = event->modifiers().testFlag(Qt::ShiftModifier);
    const double step = shift ? 10.0 : 1.0;
    switch (event->key()) {
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        if (gPlaybackClock)
            (event->key() == Qt::Key_Backtab || shift) ? gPlaybackClock->GoToPreviousKeyFrame()
                                                       : gPlaybackClock->GoToNextKeyFrame();
        return true;
    case Qt::Key_Space:
    case Qt::Key_Enter:
        if (gPlaybackClock)
            gPlaybackClock->PlayStopMovie();
        return true;
    case Qt::Key_Delete:
    case Qt::Key_Backspace:
        removeSelectedSpots();
        return true;
    case Qt::Key_Home:
        if (gPlaybackClock)
            gPlaybackClock->GoToTheBeginning();
        return true;
    case Qt::Key_End:
        if (gPlaybackClock) {
            gPlayBackTime = static_cast<int>(gEndTime);
            gPlaybackClock->UpdateWithPlayBackTimer();
        }
        return true;
    case Qt::Key_Left:
    case Qt::Key_Right:
        // The playback time moves only if moveSelection did not take the key, which means nothing
        // is selected or there is no sprite.
        if (!moveSelection(event->key() == Qt::Key_Left ? -step : step, 0) && gPlaybackClock)
            gPlaybackClock->MovePlayBackTime(event->key(), event->modifiers().testFlag(Qt::MetaModifier),
                                             event->modifiers().testFlag(Qt::AltModifier));
        return true;
    case Qt::Key_Up:
    case Qt::Key_Down:
        moveSelection(0, event->key() == Qt::Key_Down ? -step : step);
        return true;
    case Qt::Key_Escape:
        if (glManager && !mouseHoldsGesture())
            glManager->SelectSprite(nullptr);
        return true;
    default:
        return false;
    }
}

// A press's gesture is one undo step up to the release: an edit by key inside it would take the snapshot
// from under it, and undoing the gesture would no longer go back to before the press.
bool ZTBezierView::mouseHoldsGesture() const
{
    return mGesture != Gesture::None || mBracket;
}

// Arrow keys move the selected keys as a drag of the first of them would, limits and neighbours included,
// or else the selected curves; each press is one undo step.
bool ZTBezierView::moveSelection(double dx, double dy)
{
    ZTSprite* sprite = mState.sprite();
    if (!sprite || (mState.selectedSpots().empty() && mState.selectedCurves().empty()))
        return false;
    // The key still counts as used, so pressing an arrow with a locked selection does not move the
    // playback time instead.
    if (sprite->GetLocked() || mouseHoldsGesture())
        return true;
    OVUndoBracket bracket(gUndoObj, {sprite});
    if (!mState.selectedSpots().empty()) {
        mPressedSpot = mState.selectedSpots().front();
        int dragged = -1;
        std::vector<CurveKeyDrag::Key> keys = selectedKeys(&dragged);
        // Set only for the call above; leaving it would keep a pointer to a point that may later
        // be replaced.
        mPressedSpot = nullptr;
        if (keys.empty())
            return true;
        // The start point must be read before the keys are moved into the drag. Starting on the
        // key itself makes the step the exact offset: from (40, 100), Shift and Right aim at (50,
        // 100), before the drag applies its limits.
        const QPointF start = CurveSpotEdit::spotPoint(*keys.front().curve, keys.front().element);
        CurveKeyDrag drag(std::move(keys), 0, start, {}, mState.width());
        const CurvesBefore before = curvesOf(drag.axes());
        if (drag.dragTo(start + QPointF(dx, dy), {}))
            afterCurvesChanged(drag.axes(), drag.draggedValue(), before);
        bracket.commit(tr("Move Key Point"));
    } else {
        TranslateSelectedCurveXY(dx, dy);
        bracket.commit(tr("Move curve"));
    }
    closeUndoEvent();
    mClient.editEnded();
    return true;
}

void ZTBezierView::handleVisibilityKey(QKeyEvent* event)
{
    const int key = event->key();
    // The letter comes from the key code, not the text, so modifiers that alter the text do not
    // change it: Key_D gives 'A' + 3 = 'D'. Other keys give a null character.
    const QChar letter = key >= Qt::Key_A && key <= Qt::Key_Z ? QChar('A' + (key - Qt::Key_A)) : QChar();
    const auto range = CurveVisibilityShortcuts::rangeForKey(event->text(), letter,
                                                             CurveModifiers::fromQt(event->modifiers()));
    // Showing other curves makes the key points again, which would end a drag unrecorded.
    if (range && !mouseHoldsGesture())
        TurnOnBezierPathsFromIndex(range->first, range->second);
}

void ZTBezierView::removeSelectedSpots()
{
    ZTSprite* sprite = mState.sprite();
    if (!sprite || mState.selectedSpots().empty() || sprite->GetLocked() || mouseHoldsGesture())
        return;
    OVUndoBracket bracket(gUndoObj, {sprite});
    // A copy is walked because selectSpot in the loop takes points out of the selection. Points
    // that could not be removed stay selected.
    const std::vector<ZTSpot*> spots = mState.selectedSpots();
    int removed = 0;
    for (auto spot = spots.rbegin(); spot != spots.rend(); ++spot) {
        if (KeyFrameEditor(*sprite).RemovePointFromAxis((*spot)->mSpotOrigin(), (*spot)->mPathIndex())) {
            mState.selectSpot(**spot, false);
            ++removed;
        }
    }
    // The bracket goes without a commit here, so a deletion that removed nothing leaves no undo
    // step.
    if (removed == 0)
        return;
    bracket.commit(spots.size() > 1 ? tr("Remove Points") : tr("Remove Point"));
    closeUndoEvent();
    // Removal changed the set of keys, not just their positions, so the client is asked to set its
    // contents anew, as after an insertion.
    mClient.SetContentsWithSelectedSprite();
    mClient.editEnded();
}
