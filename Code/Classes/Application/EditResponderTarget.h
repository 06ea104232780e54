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

    // The plain title of an edit item (Cut, Copy, Paste, Delete, Select All) when it acts on the focused
    // widget: the application titles these items after the surfaces or sprites they act on.
    static QString plainTitleOf(int tag);

private:
    EditCommandResponder& mResponder;
};
