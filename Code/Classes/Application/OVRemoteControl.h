#pragma once

#include <array>

class RemoteControlDelegate;

// The client of the computer's infrared remote: active or not, exclusive or not, and the mapping of the
// remote's elements (by HID usage) to the nine button numbers that its delegate receives. This system has
// no receiver of that remote, so IsRemoteControlInstalled answers false and the start-up drops the client;
// activation without a device leaves it inactive.
class OVRemoteControl
{
public:
    // Index = button number.
    static constexpr std::array<int, 9> kButtonUsages = {140, 141, 134, 137, 138, 139, 179, 180, 35};

    // `delegate` (not owned) may be null.
    explicit OVRemoteControl(RemoteControlDelegate* delegate) : mDelegate(delegate) {}
    ~OVRemoteControl() { RemoteControlDeactivate(); }
    OVRemoteControl(const OVRemoteControl&) = delete;
    OVRemoteControl& operator=(const OVRemoteControl&) = delete;

    bool IsRemoteControlInstalled() const;
    bool IsRemoteControlActive() const { return mActive; }
    void SetRemoteControlActivity(bool active);
    void RemoteControlActivate();
    void RemoteControlDeactivate() { mActive = false; }
    bool IsExclusiveActivity() const { return mExclusiveActivity; }
    void SetExclusiveActivity(bool exclusive) { mExclusiveActivity = exclusive; }

    // The button number of an element usage, -1 for any other.
    static int ButtonForUsage(int usage);
    // One element event of the device: value 1 is a press, anything else a release.
    void handleEvent(int usage, int value);

private:
    RemoteControlDelegate* mDelegate;
    bool mActive = false;
    bool mExclusiveActivity = true;
};

// The remote's client, or null when no remote is installed.
extern OVRemoteControl* gRemoteControlObj;
