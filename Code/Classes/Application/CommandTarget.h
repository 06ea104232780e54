#pragma once

#include "Application/MenuValidation.h"

// Something that can answer for menu and toolbar commands by tag: a focused widget, a window's controller
// or the application controller. The command router asks each in turn for the first that responds.
class CommandTarget
{
public:
    virtual ~CommandTarget() = default;

    // Whether this target has a command for the tag at all; when not, the router asks the next one.
    virtual bool respondsToCommand(int tag) const = 0;
    // Enabling, check mark and title of an item of a tag this target responds to.
    virtual MenuItemValidation validateCommand(int tag) const = 0;
    // Runs the command of a tag this target responds to and has just validated as enabled.
    virtual void performCommand(int tag) = 0;
};
