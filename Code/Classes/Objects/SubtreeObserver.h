#pragma once

// A scene object that keeps track of the sprites below its own: told when a subtree is put back under its
// sprite (the undo of a deletion), so that it can take back what went with it.
class SubtreeObserver
{
public:
    virtual ~SubtreeObserver() = default;
    virtual void SubtreeInserted() = 0;
};
