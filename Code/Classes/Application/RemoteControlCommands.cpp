/*
 * Turns the remote's button events into calls on the playback clock, and does nothing while there
 * is no clock. Winding lasts from press to release: the press saves the playing state, pauses
 * playback and starts the timer, and the release undoes this in turn. The client is owned here,
 * while gRemoteControlObj is only a second pointer to it that must be cleared before the client is
 * destroyed.
 */
#include "Application/RemoteControlCommands.h"

#include "Animation/PlaybackClock.h"
#include "Application/OVRemoteControl.h"
#include "Objects/AnimationGlobals.h"
#include "Platform/PropertyList/Value.h"

namespace {

enum RemoteButton
{
    kPlayStopButton = 3,
    kStepForwardButton = 4,
    kStepBackButton = 5,
    kWindForwardButton = 6,
    kWindBackButton = 7
};

} // namespace

RemoteControlCommands::RemoteControlCommands() = default;

RemoteControlCommands::~RemoteControlCommands()
{
    ReleaseRemoteControlTimer();
    releaseController();
}

void RemoteControlCommands::releaseController()
{
    // The global is cleared only if it points to this object's client, so that another one's
    // stays.
    if (gRemoteControlObj == mController.get())
        gRemoteControlObj = nullptr;
    mController.reset();
}

void RemoteControlCommands::CreateRemoteControl()
{
    mController = std::make_unique<OVRemoteControl>(this);
    // Set before the installation check; releaseController() takes it back if no remote is found.
    gRemoteControlObj = mController.get();
    if (!mController->IsRemoteControlInstalled())
        releaseController();
}

void RemoteControlCommands::SetUseRemoteControl(bool use)
{
    if (mController)
        mController->SetRemoteControlActivity(use);
}

void RemoteControlCommands::ChooseUseRemoteControl(Dict& preferences)
{
    if (mController)
        mController->SetRemoteControlActivity(!mController->IsRemoteControlActive());
    // Stores the state read back from the client, not the one asked for, and false when there is
    // no client.
    preferences.set("genUseRemoteControl", mController && mController->IsRemoteControlActive());
}

void RemoteControlCommands::RemoteControlButtonEvent(int button, bool down)
{
    if (!gPlaybackClock)
        return;
    switch (button) {
    case kPlayStopButton:
        if (down)
            gPlaybackClock->PlayStopMovie();
        return;
    case kStepForwardButton:
    case kStepBackButton:
        gPlaybackClock->GoFastRewindForward(button == kStepForwardButton ? kStepFrames : -kStepFrames);
        return;
    case kWindForwardButton:
    case kWindBackButton:
        if (down) {
            // A second press while winding keeps what the first one remembered of playback.
            if (mTimer)
                return;
            gRemoteWasPlaying = gIsPlaying;
            gIsPlaying = false;
            InitRemoteControlTimer(button == kWindForwardButton ? 1 : -1);
        } else {
            // The timer stops first so that no further winding step comes in, then the clock is
            // brought up to date, and only then does playback resume.
            ReleaseRemoteControlTimer();
            gPlaybackClock->UpdateWithPlayBackTimer();
            if (gRemoteWasPlaying)
                gIsPlaying = true;
        }
        return;
    default:
        return;
    }
}

void RemoteControlCommands::InitRemoteControlTimer(int direction)
{
    if (mTimer)
        return;
    mTimer = std::make_unique<QTimer>();
    // Each tick moves three frames forward or five back, however long the tick really took.
    mTimer->setInterval(1);
    // The lambda keeps a plain pointer to this object; that holds because mTimer is owned here and
    // its destruction ends the calls.
    QObject::connect(mTimer.get(), &QTimer::timeout, [this, direction] {
        if (direction == -1)
            LoopRewind();
        else
            LoopForward();
    });
    mTimer->start();
}

void RemoteControlCommands::ReleaseRemoteControlTimer()
{
    mTimer.reset();
}

void RemoteControlCommands::LoopForward()
{
    if (gPlaybackClock)
        gPlaybackClock->GoFastRewindForward(kWindForwardFrames);
}

void RemoteControlCommands::LoopRewind()
{
    if (gPlaybackClock)
        gPlaybackClock->GoFastRewindForward(kWindBackFrames);
}
