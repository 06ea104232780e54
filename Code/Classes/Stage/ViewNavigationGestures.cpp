/*
 * Runs the two mouse gestures of a stage view, the camera drag and the animation scrub. Beginning
 * one creates its gesture object, installs this object as event filter on the view and grabs the
 * keyboard; from then on eventFilter() hands the view's events to the running gesture. A camera
 * drag goes through move objects that act either on the view's current camera or on a camera
 * sprite. Ending a gesture undoes the setup, so every begin must be matched by its end method.
 */
#include "Stage/ViewNavigationGestures.h"

#include "Animation/PlaybackClock.h"
#include "Stage/AnimationScrubGesture.h"
#include "Stage/CameraDragGesture.h"
#include "Stage/SpriteCameraMoves.h"
#include "Stage/ViewCameraMoves.h"
#include "Stage/ViewCameras.h"
#include "Stage/ZTGLView.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>

namespace {

Qt::KeyboardModifier modifierOfKey(int key)
{
    switch (key) {
    case Qt::Key_Shift:
        return Qt::ShiftModifier;
    case Qt::Key_Control:
        return Qt::ControlModifier;
    case Qt::Key_Alt:
        return Qt::AltModifier;
    case Qt::Key_Meta:
        return Qt::MetaModifier;
    default:
        return Qt::NoModifier;
    }
}

// The key's character as gPressedKey holds it; characters beyond one byte are no key at all, so they never
// alias a gesture key.
unsigned char pressedKeyOf(const QKeyEvent& event)
{
    const QString text = event.text();
    if (text.isEmpty() || text.at(0).unicode() > 0xFF)
        return CameraDragGesture::kNoKey;
    return static_cast<unsigned char>(text.at(0).unicode());
}

} // namespace

ViewNavigationGestures::ViewNavigationGestures(ZTGLView& view) : QObject(&view), mView(view) {}

// The view is already gone when its children are deleted: only a camera sprite's pending undo step is closed,
// so that undo registration does not stay suspended.
ViewNavigationGestures::~ViewNavigationGestures()
{
    if (mSpriteMoves)
        mSpriteMoves->end();
}

QPointF ViewNavigationGestures::stagePoint(const QMouseEvent& event) const
{
    return mView.stagePointOf(event.position());
}

void ViewNavigationGestures::startFiltering()
{
    // Taken at the start so that modifiers already held do not count as a change on the first
    // event.
    mModifiers = QGuiApplication::keyboardModifiers();
    mView.installEventFilter(this);
    mView.grabKeyboard();
}

void ViewNavigationGestures::stopFiltering()
{
    mView.releaseKeyboard();
    mView.removeEventFilter(this);
}

// ---- Camera drag ----

void ViewNavigationGestures::beginCameraDrag(QPointF point)
{
    if (isActive())
        return;
    ViewCameras& cameras = mView.viewCameras();
    // The drag may switch to camera 7 below; endCameraDrag() goes back to the index remembered
    // here.
    mStartCamera = cameras.mCurrentCamera();
    mViewMoves = std::make_unique<ViewCameraMoves>(cameras, [this] { return mView.pixelHeight(); });
    CameraMoves* moves = mViewMoves.get();
    if (mStartCamera == ViewCameras::kSpriteCamera) {
        const SpriteCameraMoves::Choice choice = SpriteCameraMoves::chooseCameraSprite();
        // Nothing has been installed on the view yet, so dropping the move object is enough to
        // cancel.
        if (choice.kind == SpriteCameraMoves::Choice::Kind::Stop) {
            mViewMoves.reset();
            return;
        }
        if (choice.kind == SpriteCameraMoves::Choice::Kind::Camera) {
            mSpriteMoves = std::make_unique<SpriteCameraMoves>(*choice.sprite, *choice.camera);
            mSpriteMoves->begin();
            moves = mSpriteMoves.get();
        } else {
            // With no sprite to move, the drag works on the default camera. The switch must come
            // before the gesture is built, because the gesture is given the current index.
            cameras.CameraSetView(ViewCameras::kDefaultCamera);
        }
    }
    mDrag =
        std::make_unique<CameraDragGesture>(*moves, cameras.mCurrentCamera(), mSpriteMoves != nullptr, point);
    // WA_SetCursor tells whether the view has a cursor of its own. If not, the end of the drag
    // unsets the cursor, so the view inherits its parent's again instead of keeping a fixed copy.
    mSavedCursor =
        mView.testAttribute(Qt::WA_SetCursor) ? std::optional<QCursor>(mView.cursor()) : std::nullopt;
    mView.setCursor(Qt::OpenHandCursor);
    startFiltering();
}

void ViewNavigationGestures::endCameraDrag()
{
    stopFiltering();
    if (mSavedCursor)
        mView.setCursor(*mSavedCursor);
    else
        mView.unsetCursor();
    mSavedCursor.reset();
    if (mSpriteMoves)
        mSpriteMoves->end();
    mView.viewCameras().CameraSetView(mStartCamera);
    // The gesture was built on one of the two move objects, so it is destroyed before them.
    mDrag.reset();
    mSpriteMoves.reset();
    mViewMoves.reset();
    mView.redrawSoon();
}

void ViewNavigationGestures::abandonSpriteCameraDrag()
{
    if (!mSpriteMoves)
        return;
    // Must come before endCameraDrag(), which calls end() on the same object and then destroys it.
    mSpriteMoves->abandon();
    endCameraDrag();
}

void ViewNavigationGestures::takeModifiers(Qt::KeyboardModifiers modifiers)
{
    // Other flags, such as the keypad's, are masked out so that they do not pass for a change.
    modifiers &= Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier;
    if (modifiers == mModifiers)
        return;
    mModifiers = modifiers;
    if (mDrag)
        mDrag->modifiersChanged(modifiers);
}

void ViewNavigationGestures::cameraDragKey(const QKeyEvent& event)
{
    const Qt::KeyboardModifier modifier = modifierOfKey(event.key());
    if (modifier != Qt::NoModifier) {
        // The modifiers reported with a modifier key's own event may not reflect that key yet, so
        // it is added or removed by hand: with Control held, pressing Shift gives both, and
        // releasing Shift leaves Control.
        const Qt::KeyboardModifiers now =
            event.type() == QEvent::KeyPress ? event.modifiers() | modifier : event.modifiers() & ~modifier;
        takeModifiers(now);
        return;
    }
    // A key held down counts as one press; its repeats would otherwise reach the gesture as more
    // presses and releases.
    if (event.isAutoRepeat())
        return;
    if (event.type() == QEvent::KeyPress)
        mDrag->keyPressed(pressedKeyOf(event));
    else
        mDrag->keyReleased();
}

bool ViewNavigationGestures::filterCameraDrag(QEvent* event)
{
    switch (event->type()) {
    case QEvent::MouseMove: {
        const auto& mouse = static_cast<const QMouseEvent&>(*event);
        // Catches a modifier change that arrived without a key event, and tells the gesture before
        // the movement is applied.
        takeModifiers(mouse.modifiers());
        mDrag->mouseMoved(stagePoint(mouse), mouse.modifiers());
        mView.redrawSoon();
        return true;
    }
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
        if (static_cast<const QMouseEvent&>(*event).button() == Qt::LeftButton)
            mDrag->leftButtonPressed();
        return true;
    case QEvent::MouseButtonRelease:
        // The gesture decides whether a left release ends the drag: true keeps it running and
        // consumes the event. The release of another button ends it without asking. The event that
        // ends the drag still goes on to the view.
        if (static_cast<const QMouseEvent&>(*event).button() == Qt::LeftButton && mDrag->leftButtonReleased())
            return true;
        endCameraDrag();
        return false;
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
        cameraDragKey(static_cast<const QKeyEvent&>(*event));
        return true;
    // A hidden view cannot finish the drag with the mouse, so the drag ends here and gives back
    // the keyboard and the cursor.
    case QEvent::Hide:
        endCameraDrag();
        return false;
    default:
        return false;
    }
}

// ---- Scrub ----

void ViewNavigationGestures::beginScrub(QPointF point)
{
    if (isActive())
        return;
    // The scrub follows horizontal movement alone, so y is dropped here and in filterScrub().
    mScrub = std::make_unique<AnimationScrubGesture>(gPlaybackClock, float(point.x()));
    startFiltering();
}

void ViewNavigationGestures::endScrub()
{
    stopFiltering();
    mScrub.reset();
    mView.redrawSoon();
}

bool ViewNavigationGestures::filterScrub(QEvent* event)
{
    switch (event->type()) {
    case QEvent::MouseMove:
        mScrub->mouseMoved(float(stagePoint(static_cast<const QMouseEvent&>(*event)).x()));
        mView.redrawSoon();
        return true;
    // The release of any button ends the scrub. After endScrub() mScrub is null, so nothing may
    // use it past this point.
    case QEvent::MouseButtonRelease:
    case QEvent::Hide:
        endScrub();
        return false;
    // Consumed so that a further click during the scrub does not reach the view's own handling;
    // key events do pass through.
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
        return true;
    default:
        return false;
    }
}

bool ViewNavigationGestures::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != &mView)
        return false;
    if (mDrag)
        return filterCameraDrag(event);
    if (mScrub)
        return filterScrub(event);
    return false;
}
