#pragma once

// Receives the infrared remote's button presses and releases (button numbers 0-8, -1 for an element of
// the remote that has no button number).
class RemoteControlDelegate
{
public:
    virtual ~RemoteControlDelegate() = default;
    virtual void RemoteControlButtonEvent(int button, bool down) = 0;
};
