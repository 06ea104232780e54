#pragma once

#include "Application/CommandTarget.h"

class EditCommandResponder;

// Cut, Copy, Paste and Delete of a focused widget that has its own (a well): the menu items reach it as
// they would a command target, with their plain titles, enabled when the widget can do them now.
class EditResponderTarget : public CommandTarget
{
public:
    explicit EditResponderTarget(EditCommandResponder& responder) : mResponder(responder) {}

    bool respondsToCommand(int tag) const override;
    MenuItemValidation validateCommand(int tag) const override;
    void performCommand(int tag) override;

private:
    EditCommandResponder& mResponder;
};
