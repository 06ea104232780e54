#pragma once

#include "Application/RemoteControlDelegate.h"

#include <QTimer>

#include <memory>

class Dict;
class OVRemoteControl;

// The application controller's side of the infrared remote: makes the client at start-up and drops it when
// no remote is installed (gRemoteControlObj stays null), applies and toggles the preference
// "genUseRemoteControl", and turns button events into transport commands of the clock: play/stop, steps of
// five frames, and winding while a button is held (a 1 ms repeating timer; playback pauses meanwhile and
// resumes on release).
class RemoteControlCommands : public RemoteControlDelegate
{
public:
    static constexpr int kStepFrames = 5;
    static constexpr int kWindForwardFrames = 3;
    static constexpr int kWindBackFrames = -5;

    RemoteControlCommands();
    ~RemoteControlCommands() override;
    RemoteControlCommands(const RemoteControlCommands&) = delete;
    RemoteControlCommands& operator=(const RemoteControlCommands&) = delete;

    // Start-up: the client, kept only when a remote is installed.
    void CreateRemoteControl();
    // Launch: the preference's activity, when there is a client.
    void SetUseRemoteControl(bool use);
    // The menu item: toggles the activity and stores the result in the preferences.
    void ChooseUseRemoteControl(Dict& preferences);

    void RemoteControlButtonEvent(int button, bool down) override;

    // direction -1 winds back, anything else forward; nothing while a timer runs.
    void InitRemoteControlTimer(int direction);
    void ReleaseRemoteControlTimer();
    bool remoteControlTimerRuns() const { return mTimer != nullptr; }
    void LoopForward();
    void LoopRewind();

private:
    void releaseController();

    std::unique_ptr<OVRemoteControl> mController;
    std::unique_ptr<QTimer> mTimer;
    bool gRemoteWasPlaying = false;
};
