/*
 * Construction and destruction make one balanced disable and enable pair, so pauses nest through
 * the manager's count.
 */
#include "Platform/Undo/UndoRegistrationPause.h"

#include "Platform/Undo/UndoManager.h"

UndoRegistrationPause::UndoRegistrationPause(UndoManager& manager) : mManager(manager)
{
    mManager.disableUndoRegistration();
}

UndoRegistrationPause::~UndoRegistrationPause()
{
    mManager.enableUndoRegistration();
}
