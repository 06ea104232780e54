#pragma once

#include "Application/CommandTarget.h"

// The stage window's own commands in the router's chain: Undo and Redo of the program's undo manager,
// titled with the step they would take back or redo, and Select All, which selects every row of the
// timeline.
class StageWindowCommandTarget : public CommandTarget
{
public:
    bool respondsToCommand(int tag) const override;
    MenuItemValidation validateCommand(int tag) const override;
    void performCommand(int tag) override;
};
