#pragma once

class UndoManager;

// Suspends undo registration for as long as it lives. The two-phase edit bracket holds one from the
// moment the values are memorized until the inverse is registered; because the destructor always
// re-enables, no early return or exception can leave registration switched off.
class UndoRegistrationPause
{
public:
    explicit UndoRegistrationPause(UndoManager& manager);
    ~UndoRegistrationPause();
    UndoRegistrationPause(const UndoRegistrationPause&) = delete;
    UndoRegistrationPause& operator=(const UndoRegistrationPause&) = delete;

private:
    UndoManager& mManager;
};
