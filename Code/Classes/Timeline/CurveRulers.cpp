/*
 * Keeps the curve window's rulers in step with the canvas and turns ruler gestures into frame
 * changes and key edits. Absolute frames and the ruler's local frames differ by the origin offset,
 * so the callbacks convert between them. A key-frame drag passes through three callbacks: the
 * should-move call opens mBracket and collects the keys, the will-move calls shift them, and the
 * did-move call commits. A non-null mBracket is what marks such a drag as running. Removal first
 * commits an open move, then collects and deletes the keys.
 */
#include "Timeline/CurveRulers.h"

#include "Animation/CurveRulerMarkers.h"
#include "Animation/KeyFrameEditor.h"
#include "Animation/OVUndo.h"
#include "Animation/PlaybackClock.h"
#include "Animation/PlaybackClockGlobals.h"
#include "Animation/SpriteSelection.h"
#include "Animation/SpriteTreeViews.h"
#include "Animation/TimelineHooks.h"
#include "Animation/ZTSprite.h"
#include "Objects/AnimationGlobals.h"
#include "Platform/Undo/UndoManager.h"
#include "Timeline/CurveWindowState.h"
#include "Timeline/ZTBezierView.h"
#include "Timeline/ZTRulerMarker.h"
#include "Timeline/ZTSpritesRulerView.h"

#include <QScrollBar>

#include <algorithm>

namespace {

constexpr QPointF kTimeMarkerOrigin(8, 3);
constexpr QPointF kKeyFrameMarkerOrigin(4, 2);

} // namespace

CurveRulers::CurveRulers(CurveWindowState& state, ZTBezierView& view, ZTSpritesRulerView& timeRuler,
                         ZTSpritesRulerView& valueRuler)
    : mState(state), mView(view), mTimeRuler(timeRuler), mValueRuler(valueRuler)
{
    // The rulers are held by reference and call back through this pointer, so the destructor has
    // to take it out again.
    mTimeRuler.setClient(this);
    mValueRuler.setClient(this);
    mValueRuler.setMeasurementUnits("Points");
    auto marker = std::make_unique<ZTRulerMarker>(ZTRulerMarker::Kind::Time, 0.0,
                                                  ZTRulerMarker::timeMarkerImage(), kTimeMarkerOrigin);
    // The ruler takes ownership of the marker; mTimeMarker is a plain pointer used to tell this
    // marker from the key-frame ones.
    mTimeMarker = mTimeRuler.addMarker(std::move(marker));
    mTimeRuler.setFollowMarker(mTimeMarker);
    connect(&mView, &ZTBezierView::viewScrolled, this, &CurveRulers::RefreshRulers);
    RefreshRulers();
}

CurveRulers::~CurveRulers()
{
    mTimeRuler.setClient(nullptr);
    mValueRuler.setClient(nullptr);
}

void CurveRulers::RefreshRulers()
{
    const CurveCanvasGeometry geometry = mView.geometry();
    mTimeRuler.setMeasurementUnits(gSpriteRulerUnits == 0 ? "Ticks" : "Seconds");
    mTimeRuler.setScale(geometry.scale);
    mTimeRuler.setVisibleStart(geometry.left);
    mTimeRuler.setOriginOffset(mState.originOffset());
    mValueRuler.setScale(geometry.scale);
    // The ruler starts at the lower edge of the view, which is the top minus the visible height in
    // canvas units: top 200 with a viewport 600 high at scale 2 gives 200 - 300 = -100.
    mValueRuler.setVisibleStart(geometry.top - mView.viewport()->height() / geometry.scale);
    mTimeRuler.update();
    mValueRuler.update();
}

// ---- Markers ----

std::vector<int> CurveRulers::keyFrameLocations() const
{
    ZTSprite* sprite = mState.sprite();
    if (!sprite)
        return {};
    std::array<bool, 76> visible{};
    for (int axis = 0; axis < CurveWindowState::kAxisCount; ++axis)
        visible[axis] = mState.isVisible(axis);
    return KeyFrameEditor(*sprite).CollectKeyFrameMarkerLocationsOfVisibleBeziers(visible);
}

void CurveRulers::ShowKeyFramesMarkers()
{
    // Taking the old markers down first keeps repeated calls from stacking duplicates.
    HideKeyFramesMarkers();
    for (int location : keyFrameLocations()) {
        auto marker =
            std::make_unique<ZTRulerMarker>(ZTRulerMarker::Kind::KeyFrame, location,
                                            ZTRulerMarker::keyFrameMarkerImage(), kKeyFrameMarkerOrigin);
        marker->setRemovable(true);
        // The ruler owns the marker from here on, so this list must drop its pointer whenever the
        // ruler removes one.
        mKeyFramesMarkers.push_back(mTimeRuler.addMarker(std::move(marker)));
    }
    mTimeRuler.update();
}

void CurveRulers::HideKeyFramesMarkers()
{
    mTimeRuler.removeMarkers(mKeyFramesMarkers);
    mKeyFramesMarkers.clear();
    mTimeRuler.update();
}

void CurveRulers::SetTimeMarkerTo(double localFrame)
{
    mTimeRuler.moveMarker(mTimeMarker, localFrame);
}

// Takes an absolute frame. The global is set before the clock and the parameter outlets are told,
// and the clock may be missing.
void CurveRulers::setCurrentFrame(int frame)
{
    gPlayBackTime = frame;
    if (gPlaybackClock)
        gPlaybackClock->SetTimeMarkerTo(static_cast<float>(frame));
    SpriteTreeViews::current().ActiveParameterOutlets_UpdateToCurrentTime();
}

// ---- Ruler callbacks ----

void CurveRulers::rulerViewHandleMouseDown(ZTSpritesRulerView& ruler, double location, Qt::KeyboardModifiers)
{
    if (&ruler != &mTimeRuler)
        return;
    // The click yields an absolute frame, and the marker goes back to local: for a sprite starting
    // at 30 the offset is -30, so frame 45 puts the marker at 15.
    gPlayBackTime = CurveRulerMarkers::frameOfClick(location, mState.width(), mState.originOffset());
    SetTimeMarkerTo(gPlayBackTime + mState.originOffset());
    if (gPlaybackClock)
        gPlaybackClock->UpdateWithPlayBackTimer();
}

bool CurveRulers::rulerViewShouldMoveMarker(ZTSpritesRulerView& ruler, ZTRulerMarker& marker)
{
    // The current-frame marker may move without any preparation, because dragging it edits no
    // keys.
    if (&ruler != &mTimeRuler || &marker == mTimeMarker)
        return true;
    ZTSprite* sprite = mState.sprite();
    if (!sprite || sprite->GetLocked() ||
        std::find(mKeyFramesMarkers.begin(), mKeyFramesMarkers.end(), &marker) == mKeyFramesMarkers.end())
        return false;
    // Markers are local to the sprite and keys are collected by absolute time: location 12 in a
    // sprite starting at 30 means frame 42.
    const int frame = static_cast<int>(marker.markerLocation()) + sprite->startFrame();
    // Opened before any key moves. The refusals above return first, so a locked sprite or an
    // unknown marker leaves no bracket behind.
    mBracket = std::make_unique<OVUndoBracket>(gUndoObj, gMultiSelectedSprites);
    mKeysMoved = false;
    sprite->PrepareBezierResample();
    sprite->CollectKeyFrameElementsAtGlobalTime(frame);
    gLastMovedKeyFramePoint = static_cast<int>(marker.markerLocation());
    // The range is worked out once, from the location at the start of the drag, and limits each
    // later step.
    mKeyFrameRange = CurveRulerMarkers::keyFrameMarkerRange(gLastMovedKeyFramePoint, mState.width(),
                                                            sprite->CollectKeyFrameMarkerLocations());
    gMarkerIndexToMove = KeyFrameEditor(*sprite).IndexOfKeyFrameMarkerLocation(gLastMovedKeyFramePoint);
    // When the editor does not know the location, the marker's place in this ruler's own list
    // stands in as the index.
    if (gMarkerIndexToMove == KeyFrameEditor::kNotFound)
        gMarkerIndexToMove =
            static_cast<int>(std::find(mKeyFramesMarkers.begin(), mKeyFramesMarkers.end(), &marker) -
                             mKeyFramesMarkers.begin());
    return true;
}

// The returned location is where the marker ends up, so snapping and limits are applied here.
double CurveRulers::rulerViewWillMoveMarkerToLocation(ZTSpritesRulerView& ruler, ZTRulerMarker& marker,
                                                      double location, Qt::KeyboardModifiers modifiers)
{
    if (&ruler != &mTimeRuler)
        return location;
    if (&marker == mTimeMarker) {
        const std::vector<int> markers = keyFrameLocations();
        const int local = CurveRulerMarkers::timeMarkerLocation(location, CurveModifiers::fromQt(modifiers),
                                                                markers, mState.sprite() != nullptr);
        // The reverse of the click conversion: local 15 with an offset of -30 is absolute frame
        // 45, while the marker itself stays at 15.
        setCurrentFrame(static_cast<int>(local - mState.originOffset()));
        return local;
    }
    ZTSprite* sprite = mState.sprite();
    // Without an open bracket no key-frame drag is running, so the marker is held where it is.
    if (!sprite || !mBracket)
        return marker.markerLocation();
    const int to = CurveRulerMarkers::keyFrameMarkerLocation(
        location, modifiers.testFlag(Qt::ControlModifier), mKeyFrameRange);
    // Several drag steps can land on the same frame, and the keys are moved only when the frame
    // changes. Once set, mKeysMoved stays true for this drag, even if the marker returns to where
    // it began.
    if (to != gLastMovedKeyFramePoint) {
        const auto frame = static_cast<float>(to + sprite->startFrame());
        KeyFrameEditor(*sprite).MoveKeyFrameElementsToGlobalTime(frame);
        TimelineHooks::current().MoveKeyFrameMarker(gMarkerIndexToMove, frame);
        mKeysMoved = true;
    }
    gLastMovedKeyFramePoint = to;
    SpriteTreeViews::current().ActiveParameterOutlets_UpdateToCurrentTime();
    return to;
}

void CurveRulers::rulerViewDidMoveMarker(ZTSpritesRulerView& ruler, ZTRulerMarker& marker)
{
    // A removal that already committed the move has reset the bracket, so nothing is committed
    // twice.
    if (&ruler != &mTimeRuler || &marker == mTimeMarker || !mBracket)
        return;
    mBracket->commit(mKeysMoved ? tr("Move KeyFrame") : QString());
    mBracket.reset();
    if (gUndoObj)
        gUndoObj->undoManager().closeEventGroup();
    if (ZTSprite* sprite = mState.sprite()) {
        sprite->CollectKeyFrameElementsAtGlobalTime(-1);
        sprite->MakeParametersCode();
    }
    // Sent last, after the commit and the sprite's own update, so that listeners read the finished
    // keys.
    Q_EMIT keysChanged();
}

bool CurveRulers::rulerViewShouldRemoveMarker(ZTSpritesRulerView& ruler, ZTRulerMarker& marker,
                                              Qt::KeyboardModifiers modifiers)
{
    // Refusing here leaves the keys alone. Qt reports the Command key as ControlModifier on macOS.
    ZTSprite* sprite = mState.sprite();
    if (&ruler != &mTimeRuler || &marker == mTimeMarker || !sprite || sprite->GetLocked() ||
        !modifiers.testFlag(Qt::ControlModifier))
        return false;
    // A move made before the marker left the ruler stays a step of its own, so undoing the deletion puts the
    // keys back where they were moved.
    if (mBracket) {
        mBracket->commit(mKeysMoved ? tr("Move KeyFrame") : QString());
        mBracket.reset();
        if (gUndoObj)
            gUndoObj->undoManager().closeEventGroup();
    }
    // One absolute frame, taken from the shown sprite's start, serves all the selected sprites:
    // last location 12 and start 30 collect the keys at 42 in each of them, whatever their own
    // starts.
    for (ZTSprite* selected : gMultiSelectedSprites)
        selected->CollectKeyFrameElementsAtGlobalTime(gLastMovedKeyFramePoint + sprite->startFrame());
    return true;
}

void CurveRulers::rulerViewDidRemoveMarker(ZTSpritesRulerView& ruler, ZTRulerMarker& marker)
{
    if (&ruler != &mTimeRuler || !mState.sprite())
        return;
    // The pointer must leave the list, or the next HideKeyFramesMarkers would hand the ruler a
    // marker it has already removed.
    std::erase(mKeyFramesMarkers, &marker);
    for (ZTSprite* selected : gMultiSelectedSprites)
        KeyFrameEditor(*selected).RemoveAllPointsFromKeyFrame();
    if (gUndoObj)
        gUndoObj->undoManager().closeEventGroup();
    Q_EMIT keysChanged();
}

void CurveRulers::rulerViewMouseReleased(ZTSpritesRulerView&)
{
    // After a finished move or removal the bracket is already gone; one still open at this point
    // is dropped without a commit.
    mBracket.reset();
}
