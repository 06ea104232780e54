/*
 * Turns mouse presses on a picture label into calls on the playback clock. A press sets mHeld and
 * shows the pressed picture; for the two winding buttons it also starts a scrub, which the release
 * ends. The other buttons call the clock at the release. The pictures follow gIsPlaying and
 * gPlayInLoop, so they are chosen anew at each press and release.
 */
#include "Stage/OVAnimationButton.h"

#include "Animation/PlaybackClock.h"
#include "Animation/PlaybackClockGlobals.h"
#include "Objects/AnimationGlobals.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>

namespace {

// Option of the original keyboard is Alt here.
bool buttonOptionIn(Qt::KeyboardModifiers modifiers)
{
    return modifiers.testFlag(Qt::AltModifier);
}

} // namespace

OVAnimationButton::OVAnimationButton(Tag tag, PlaybackClock& clock, QWidget* parent)
    : QLabel(parent), mTag(tag), mClock(clock)
{
    showImage(releasedImage());
}

void OVAnimationButton::showImage(const QString& name)
{
    mImageName = name;
    setPixmap(QPixmap(QStringLiteral(":/Animation/") + name + QStringLiteral(".png")));
}

QString OVAnimationButton::pressedImage() const
{
    // For play and loop the picture shows the state before the click takes effect.
    switch (mTag) {
    case kRewind:
        return QStringLiteral("icn_ctrl_rew_dw");
    case kPlayStop:
        return gIsPlaying ? QStringLiteral("icn_ctrl_playon_dw") : QStringLiteral("icn_ctrl_playoff_dw");
    case kFastForward:
        return QStringLiteral("icn_ctrl_ff_dw");
    case kLoop:
        return gPlayInLoop ? QStringLiteral("icn_ctrl_loopon_dw") : QStringLiteral("icn_ctrl_loopoff_dw");
    case kGoToStart:
        return QStringLiteral("icn_ctrl_gostart_dw");
    }
    return QString();
}

QString OVAnimationButton::releasedImage() const
{
    switch (mTag) {
    case kRewind:
        return QStringLiteral("icn_ctrl_rew_up");
    case kPlayStop:
        return gIsPlaying ? QStringLiteral("icn_ctrl_playon_up") : QStringLiteral("icn_ctrl_playoff_up");
    case kFastForward:
        return QStringLiteral("icn_ctrl_ff_up");
    case kLoop:
        return gPlayInLoop ? QStringLiteral("icn_ctrl_loopon_up") : QStringLiteral("icn_ctrl_loopoff_up");
    case kGoToStart:
        return QStringLiteral("icn_ctrl_gostart_up");
    }
    return QString();
}

void OVAnimationButton::mousePressEvent(QMouseEvent* event)
{
    if (gIsExporting || event->button() != Qt::LeftButton)
        return;
    mHeld = true;
    showImage(pressedImage());
    if (!winds())
        return;
    // The scrub has to be open before the speed is set and the first step taken; the release
    // closes it with EndScrub.
    mClock.BeginScrub();
    setWindSpeed(buttonOptionIn(event->modifiers()));
    // The hold's first step is taken at the press, so a click winds one step; the render ticks take the
    // next ones for as long as the button is held.
    mClock.GoFastRewindForward(windStep(buttonOptionIn(event->modifiers())));
    // Option may change while the button is held.
    qApp->installEventFilter(this);
}

int OVAnimationButton::windStep(bool optionKeyDown) const
{
    // The tag's value is the direction, so kRewind and kFastForward must stay -1 and 1.
    return int(mTag) * (optionKeyDown ? PlaybackClock::kWindStepWithOption : PlaybackClock::kWindStep);
}

void OVAnimationButton::setWindSpeed(bool optionKeyDown)
{
    mClock.SetScrubSpeed(windStep(optionKeyDown));
}

// Installed on the application, because the key events go to whichever widget has the focus. It
// passes events on, so the keys still reach their receiver.
bool OVAnimationButton::eventFilter(QObject* watched, QEvent* event)
{
    if (mHeld && (event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease)) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Alt)
            setWindSpeed(event->type() == QEvent::KeyPress);
    }
    return QLabel::eventFilter(watched, event);
}

void OVAnimationButton::mouseReleaseEvent(QMouseEvent* event)
{
    if (gIsExporting || !mHeld)
        return;
    mHeld = false;
    if (winds()) {
        // Removed at the release, so that the button listens to the keys just while it winds.
        qApp->removeEventFilter(this);
        mClock.EndScrub();
        showImage(releasedImage());
        return;
    }
    switch (mTag) {
    case kPlayStop:
        mClock.PlayStopMovie(buttonOptionIn(event->modifiers()));
        break;
    case kLoop:
        mClock.ChoosePlayInLoop();
        break;
    case kGoToStart:
        mClock.GoToTheBeginning();
        break;
    default:
        break;
    }
    // Comes after the action, since that may have changed the playing or loop state that picks the
    // picture.
    showImage(releasedImage());
}
