#include "UndoRegistrationPause.h"

#include "UndoManager.h"

UndoRegistrationPause::UndoRegistrationPause(UndoManager& manager) : mManager(manager)
{
    mManager.disableUndoRegistration();
}

UndoRegistrationPause::~UndoRegistrationPause()
{
    mManager.enableUndoRegistration();
}
