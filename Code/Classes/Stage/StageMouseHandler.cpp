/*
 * Turns the mouse and wheel events of one ZTGLView into gestures. A press records what was hit in
 * mPressed, and may select a sprite or grab a path point at once. The first move after it chooses
 * one drag from that record, gPressedKey and the buttons; later moves go to feedDrag, and the
 * release closes the drag through endDrags. Wheel turns run apart from this, ended by a timer.
 * While a drag is open, eventFilter keeps keys away from the view, and abandonSpriteDrag drops the
 * drags that hold sprites.
 */
#include "Stage/StageMouseHandler.h"

#include "Animation/PlaybackClockGlobals.h"
#include "Animation/ZTSprite.h"
#include "Objects/AnimationGlobals.h"
#include "Objects/CastKind.h"
#include "Objects/FrameDrawingGlobals.h"
#include "Objects/StageDrag.h"
#include "Objects/StageIconDrag.h"
#include "Objects/ZTStaticLights.h"
#include "Platform/System/ModifierKeys.h"
#include "Stage/StageClickSelection.h"
#include "Stage/StageKeyEvent.h"
#include "Stage/StageMouseServices.h"
#include "Stage/StagePathGesture.h"
#include "Stage/StagePicker.h"
#include "Stage/StageViewGlobals.h"
#include "Stage/StaticLightIconDrag.h"
#include "Stage/StaticLightIcons.h"
#include "Stage/ZTGLView.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QWheelEvent>

#include <algorithm>

// Set on each press before gWorkingView moves to the pressed view, so the click selection can tell
// whether that press also changed views.
bool gWorkingViewChanged = false;

namespace {

// A key the stage gives a meaning on its own: the drag that follows moves the view camera or scrubs.
bool isNavigationKey(unsigned char key)
{
    return key == 'e' || key == 'E' || key == '1' || key == '2' || key == '3';
}

bool isFaceKey(unsigned char key)
{
    return key == 'q' || key == 'Q';
}

// gPressedKey for the length of a call, put back however the call ends.
class PressedKeyOverride
{
public:
    // Used where a button or modifier stands in for a held key: the code called inside reads the
    // global as if the key were down.
    explicit PressedKeyOverride(unsigned char key) : mSaved(gPressedKey) { gPressedKey = key; }
    ~PressedKeyOverride() { gPressedKey = mSaved; }
    PressedKeyOverride(const PressedKeyOverride&) = delete;
    PressedKeyOverride& operator=(const PressedKeyOverride&) = delete;

private:
    unsigned char mSaved;
};

} // namespace

StageMouseHandler::StageMouseHandler(ZTGLView& view) : mView(view)
{
    // Single shot, and started again on each wheel event, so the timeout comes only once the wheel
    // has rested for the whole interval.
    mEndScrollWheelTimer.setSingleShot(true);
    mEndScrollWheelTimer.setInterval(kEndScrollWheelMilliseconds);
    connect(&mEndScrollWheelTimer, &QTimer::timeout, this, &StageMouseHandler::EndScrollWheel);
    mView.installEventFilter(this);
}

StageMouseHandler::~StageMouseHandler()
{
    // The filter goes first, so closing the drags can no longer send view events back here.
    // endDrags may redraw mView, so the view must still be usable at this point.
    mView.removeEventFilter(this);
    endDrags();
    ReleaseScrollWheelTimer();
}

QPointF StageMouseHandler::stagePointOf(QPointF widgetPoint) const
{
    // Widget points run down in logical pixels, stage points run up in device pixels. With a
    // height of 600 and a ratio of 2, (10, 20) becomes (20, 1160).
    const qreal ratio = mView.devicePixelRatioF();
    return QPointF(widgetPoint.x() * ratio, (mView.height() - widgetPoint.y()) * ratio);
}

bool StageMouseHandler::isDragging() const
{
    return mSelectionDrag || mIconDrag || mStaticLightDrag || mPathGesture;
}

StageDragGesture::Modifiers StageMouseHandler::modifiersOf(Qt::KeyboardModifiers modifiers,
                                                           Qt::MouseButtons buttons)
{
    StageDragGesture::Modifiers m;
    m.shift = modifiers.testFlag(Qt::ShiftModifier);
    m.command = modifiers.testFlag(Qt::ControlModifier);
    m.option = modifiers.testFlag(Qt::AltModifier);
    m.control = modifiers.testFlag(Qt::MetaModifier);
    m.rightButton = buttons.testFlag(Qt::RightButton);
    return m;
}

// ---- Press ----

void StageMouseHandler::mousePressEvent(QMouseEvent* event)
{
    const QPointF point = stagePointOf(event->position());
    if (event->button() == Qt::RightButton)
        rightMouseDown(event, point);
    else if (event->button() == Qt::LeftButton)
        mouseDown(event, point);
}

void StageMouseHandler::rightMouseDown(QMouseEvent* event, QPointF point)
{
    if (gIsExporting)
        return;
    mRightDown = true;
    // Lasts only for this press; the drag makes its own override from the buttons and modifiers
    // held when it starts.
    const PressedKeyOverride key(event->modifiers().testFlag(Qt::AltModifier) ? '2' : '1');
    mouseDown(event, point);
}

void StageMouseHandler::mouseDown(QMouseEvent* event, QPointF point)
{
    if (gIsExporting)
        return;
    mView.setFocus(Qt::MouseFocusReason);
    mView.SetSelfContextAndViewport();
    gWorkingViewChanged = gWorkingView != &mView;
    gWorkingView = &mView;
    if (event->button() == Qt::LeftButton)
        mLeftDown = true;
    else
        mRightDown = true;
    mDragDecided = false;
    mPressed = Pressed::Nothing;
    mPressPoint = point;
    // A right press selects nothing; it waits for the drag that moves the camera. The same holds
    // for a left press while the right button is down.
    if (mRightDown)
        return;
    if (mView.mIconOnStage().IsClickOnIcon(point)) {
        mPressed = Pressed::CameraIcon;
        if (event->type() == QEvent::MouseButtonDblClick)
            StageMouseServices::current().ResetCamera();
        return;
    }
    // The key belongs to the drag to come, so the press must leave the selection alone.
    if (isNavigationKey(gPressedKey))
        return;
    if (gIsPlaying && !gAllowInteractivity)
        gPlaybackMouseDown = true;
    // Icons are tested before the path, and both before the pick, so a handle drawn over a sprite
    // gets the press.
    if (pressHitsIcon(point) || pressEditsPath(event, point))
        return;
    // With another tool than the arrow, only a held face key lets the press go on to selection.
    if (gSelector != 0 && !isFaceKey(gPressedKey))
        return;
    const Qt::KeyboardModifiers modifiers = event->modifiers();
    if (modifiers.testFlag(Qt::ControlModifier)) {
        mView.ZoomByArea(event);
        return;
    }
    StageClickSelection::Click click;
    click.point = point;
    click.clickCount = event->type() == QEvent::MouseButtonDblClick ? 2 : 1;
    click.shift = modifiers.testFlag(Qt::ShiftModifier);
    click.option = modifiers.testFlag(Qt::AltModifier);
    click.control = modifiers.testFlag(Qt::MetaModifier);
    click.workingViewChanged = gWorkingViewChanged;
    StageClickSelection(StagePicker::forView(mView)).HandleClick(click);
}

// The pen always acts on the selected path, made first when there is none; the arrow only when it grabs one
// of its points, else the click selects as anywhere else.
bool StageMouseHandler::pressEditsPath(QMouseEvent* event, QPointF point)
{
    const bool pen = gSelector != 0;
    if (isFaceKey(gPressedKey))
        return false;
    if (pen && (!gSpritesSelectedSprite || gSpritesSelectedSprite->mSpriteKind() != kCastKindPath))
        StageMouseServices::current().NewPathForPen();
    mPathGesture = StagePathGesture::begin(mView);
    if (!mPathGesture)
        return false;
    const int clickCount = event->type() == QEvent::MouseButtonDblClick ? 2 : 1;
    if (mPathGesture->press(point, clickCount, event->modifiers())) {
        mPressed = Pressed::PathPoint;
        return true;
    }
    // The arrow grabbed no point, so the gesture is closed and dropped; left in place, it would
    // take the next drag from the selection. The pen keeps its gesture and claims the press even
    // then.
    if (!pen) {
        mPathGesture->release();
        mPathGesture.reset();
    }
    return pen;
}

// The selected camera's or light's icons, then the static light's, take the press before any pick.
bool StageMouseHandler::pressHitsIcon(QPointF point)
{
    const int kind = gSpritesSelectedSprite ? gSpritesSelectedSprite->mSpriteKind() : -1;
    if (kind == kCastKindCamera || kind == kCastKindLight) {
        mIconHit = StageSelectionIcons::HitIcon(mView, point);
        if (mIconHit) {
            mPressed = Pressed::ObjectIcon;
            return true;
        }
    }
    if (gStaticLightIcons && gStaticLightIcons->ClickedOnSourceIcon(point)) {
        mPressed = Pressed::StaticLightIcon;
        return true;
    }
    return false;
}

// ---- Drag ----

void StageMouseHandler::mouseMoveEvent(QMouseEvent* event)
{
    // A move without a button is no drag, and while the view navigates the moves are not handled
    // here.
    if (event->buttons() == Qt::NoButton || mView.isNavigating())
        return;
    const QPointF point = stagePointOf(event->position());
    mLastButtons = event->buttons();
    if (mDragDecided) {
        feedDrag(point, event->buttons(), event->modifiers());
        return;
    }
    // Set before the choice, so a first move that starts nothing is not tried again until the
    // button is released or pressed anew.
    mDragDecided = true;
    mouseDragged(event, point);
    mLeftDown = false;
}

void StageMouseHandler::mouseDragged(QMouseEvent* event, QPointF point)
{
    if (gIsExporting)
        return;
    const bool option = event->modifiers().testFlag(Qt::AltModifier);
    // The tests run from the strongest claim to the weakest: right button, held key, camera icon,
    // path, object or light icon, and last the selection. The right button gives '3' with the left
    // one also down, else '2' with Option and '1' without.
    if (mRightDown) {
        startCameraDrag(event, event->buttons().testFlag(Qt::LeftButton) ? '3' : option ? '2' : '1');
        return;
    }
    if (gPressedKey == 'e' || gPressedKey == 'E') {
        mView.DragAnimationForwardBack(event);
        return;
    }
    if (isNavigationKey(gPressedKey)) {
        mView.CameraDragged(event);
        return;
    }
    if (mPressed == Pressed::CameraIcon) {
        // Option gives '2'; otherwise the flat views, cameras 0 to 5, use '3' and the 3D ones use
        // '1'.
        startCameraDrag(event, option ? '2' : mView.mCurrentCamera() <= 5 ? '3' : '1');
        return;
    }
    if (mPathGesture) {
        feedDrag(point, event->buttons(), event->modifiers());
        return;
    }
    if (!startIconDrag()) {
        if (!gSpritesSelectedSprite || gSpritesSelectedSprite->mSpriteKind() == kCastKindCamera)
            return;
        startSelectionDrag();
    }
    feedDrag(point, event->buttons(), event->modifiers());
}

void StageMouseHandler::startCameraDrag(QMouseEvent* event, unsigned char key)
{
    const PressedKeyOverride pressed(key);
    mView.CameraDragged(event);
}

bool StageMouseHandler::startIconDrag()
{
    // The hit was found at the press, and the drag starts from the press point too, so movement
    // before this first event is not lost.
    if (mPressed == Pressed::ObjectIcon && mIconHit) {
        mIconDrag = StageSelectionIcons::StartDrag(mView, *mIconHit, mPressPoint);
    } else if (mPressed == Pressed::StaticLightIcon && gStaticLightIcons) {
        StageDragView dragView;
        dragView.viewportWidth = gViewportWidth;
        dragView.viewportHeight = gViewportHeight;
        dragView.viewCamera = mView.mCurrentCamera();
        dragView.orthographic = mView.camera(gDrawCameraIndex).ho != 0;
        dragView.pressedKey = gPressedKey;
        mStaticLightDrag = gStaticLightIcons->CheckDragSourceIcon(mPressPoint, dragView);
    }
    return mIconDrag || mStaticLightDrag;
}

void StageMouseHandler::startSelectionDrag()
{
    StageDragGesture::Kind kind = StageDragGesture::Kind::Free;
    if (gPressedKey == 'z')
        kind = StageDragGesture::Kind::AlongZ;
    else if (gPressedKey == 'x')
        kind = StageDragGesture::Kind::AlongX;
    const int index = mView.mCurrentCamera();
    const CameraRecord& record = mView.camera(index);
    StageDragGesture::ViewCamera camera;
    camera.index = index;
    camera.orthographic = record.ho != 0;
    // A record with a smaller zoom is raised to kMinimumZoom before the gesture gets it.
    camera.zoom = std::max(record.zo, CameraRecord::kMinimumZoom);
    mSelectionDrag = std::make_unique<StageDragGesture>(kind, mPressPoint, camera);
}

void StageMouseHandler::feedDrag(QPointF point, Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers)
{
    // Kept so that eventFilter can feed the same point again when only a key changes.
    mLastPoint = point;
    if (mPathGesture)
        mPathGesture->drag(point, modifiers);
    const StageDragGesture::Modifiers m = modifiersOf(modifiers, buttons);
    if (mSelectionDrag)
        mSelectionDrag->mouseMoved(point, m);
    if (mIconDrag) {
        // 0xFF means no key. The drag is told only when a key is held while it has none, or none
        // is held while it still has one. Going straight from one key to another reaches neither
        // call.
        if (mIconDrag->axisKey() == 0xFF && gPressedKey != 0xFF)
            mIconDrag->keyPress(gPressedKey);
        else if (mIconDrag->axisKey() != 0xFF && gPressedKey == 0xFF)
            mIconDrag->keyRelease();
        mIconDrag->mouseMove(point, m.shift, m.command);
    }
    if (mStaticLightDrag) {
        mStaticLightDrag->setAxisKey(gPressedKey);
        mStaticLightDrag->mouseMove(point, m.shift, m.command);
    }
    mView.redrawSoon();
}

// While a drag runs, a key only tells the drag of its modifiers and of the key held for an axis: a command
// (an arrow's nudge, Delete, a view key) or a shortcut (undo) run mid-drag would change what the drag holds
// under its open undo step. A shortcut is taken here so that it reaches the view as a key, which goes no
// further.
bool StageMouseHandler::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    if (watched != &mView || !isDragging())
        return QObject::eventFilter(watched, event);
    if (type == QEvent::ShortcutOverride) {
        event->accept();
        return true;
    }
    if (type != QEvent::KeyPress && type != QEvent::KeyRelease)
        return QObject::eventFilter(watched, event);
    const auto* key = static_cast<QKeyEvent*>(event);
    if (!key->isAutoRepeat()) {
        gPressedKey =
            type == QEvent::KeyPress ? StageKeyEvent::fromQKeyEvent(*key).character : StageKeyEvent::kNoKey;
        const Qt::KeyboardModifiers modifiers = ModifierKeys::afterKeyEvent(*key);
        // The selection drag takes new modifiers by themselves; the others are fed the last point
        // again, so that the change shows without a mouse move.
        if (mSelectionDrag)
            mSelectionDrag->modifiersChanged(modifiersOf(modifiers, mLastButtons));
        else
            feedDrag(mLastPoint, mLastButtons, modifiers);
    }
    // True ends the event here, so the view does not act on the key.
    return true;
}

// ---- Release ----

void StageMouseHandler::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        mLeftDown = false;
    else if (event->button() == Qt::RightButton)
        mRightDown = false;
    endDrags();
    mDragDecided = false;
    mPressed = Pressed::Nothing;
    mIconHit.reset();
}

void StageMouseHandler::abandonSpriteDrag()
{
    // mStaticLightDrag is left alone: it works on the static light, not on a sprite.
    if (mSelectionDrag)
        mSelectionDrag->abandon();
    if (mIconDrag)
        mIconDrag->abandon();
    if (mPathGesture)
        mPathGesture->abandon();
    mSelectionDrag.reset();
    mIconDrag.reset();
    mPathGesture.reset();
}

void StageMouseHandler::endDrags()
{
    // Each gesture is closed before its pointer is cleared. With the pointers empty a second call
    // does nothing, as when the destructor follows a release.
    if (mSelectionDrag)
        mSelectionDrag->finish();
    if (mIconDrag) {
        // The icon's object takes its sprite's new values when it is placed; the release compares them.
        if (mIconDrag->isActive())
            mView.DrawGLView();
        mIconDrag->release();
    }
    if (mStaticLightDrag)
        mStaticLightDrag->release();
    if (mPathGesture)
        mPathGesture->release();
    mPathGesture.reset();
    mSelectionDrag.reset();
    mIconDrag.reset();
    mStaticLightDrag.reset();
}

// ---- Wheel ----

void StageMouseHandler::wheelEvent(QWheelEvent* event)
{
    // One notch of a wheel is 120 eighths of a degree; the camera zooms by wheel steps.
    turnWheel(float(event->angleDelta().y()) / 120.0f);
    event->accept();
}

void StageMouseHandler::turnWheel(float notches)
{
    // A running timer means the turn is still going on, so the camera is remembered only at its
    // first event. An angleDelta of 240 arrives here as 2 notches.
    if (mEndScrollWheelTimer.isActive())
        mEndScrollWheelTimer.stop();
    else
        mLastCameraSelected = mView.mCurrentCamera();
    mEndScrollWheelTimer.start();
    mWheelSteps.beginNotch();
    mWheelSteps.endNotch(mView.CameraIncreaseZoom(notches));
}

// Runs when the wheel has come to rest: it closes the step count of the turn, then sets the view
// back to the camera in use when the turn began.
void StageMouseHandler::EndScrollWheel()
{
    ReleaseScrollWheelTimer();
    mWheelSteps.endTurn();
    mView.CameraSetView(mLastCameraSelected);
    mView.redrawSoon();
}

void StageMouseHandler::ReleaseScrollWheelTimer()
{
    mEndScrollWheelTimer.stop();
}
