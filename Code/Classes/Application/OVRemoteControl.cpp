/*
 * Keeps the active state of the remote and turns element usages into button numbers for the
 * delegate.
 */
#include "Application/OVRemoteControl.h"

#include "Application/RemoteControlDelegate.h"

#include <algorithm>

OVRemoteControl* gRemoteControlObj = nullptr;

bool OVRemoteControl::IsRemoteControlInstalled() const
{
    // Linux offers no service for the remote's receiver, so there is never a device to open.
    return false;
}

void OVRemoteControl::SetRemoteControlActivity(bool active)
{
    if (active)
        RemoteControlActivate();
    else
        RemoteControlDeactivate();
}

void OVRemoteControl::RemoteControlActivate()
{
    if (mActive || !IsRemoteControlInstalled())
        return;
    mActive = true;
}

int OVRemoteControl::ButtonForUsage(int usage)
{
    // The position in the table is the button number: usage 134 stands at index 2 and gives 2,
    // while 50 is not listed and gives -1.
    const auto found = std::find(kButtonUsages.begin(), kButtonUsages.end(), usage);
    return found == kButtonUsages.end() ? -1 : int(found - kButtonUsages.begin());
}

void OVRemoteControl::handleEvent(int usage, int value)
{
    // An unlisted usage still reaches the delegate, as button -1.
    if (mDelegate)
        mDelegate->RemoteControlButtonEvent(ButtonForUsage(usage), value == 1);
}
