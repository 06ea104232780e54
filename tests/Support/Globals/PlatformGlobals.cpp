/*
 * Ends the chain of keep functions: this one calls no other.
 */
#include "Globals/ProgramGlobals.h"
#include "Platform/Undo/UndoManager.h"
#include "ProgramGlobalsGuard.h"

void ProgramGlobals::keepPlatform(ProgramGlobalsGuard& guard)
{
    guard.keep(gUndoManager);
}
