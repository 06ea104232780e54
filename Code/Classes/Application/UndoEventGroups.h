#pragma once

#include <QEvent>

class UndoManager;

// One user action is one undo step: what a press and its release, a key or a drop registered is closed into a
// step when the next action of the user begins. Command handlers close their own steps; this closes those of
// stage and timeline gestures and of any other edit, which nothing else would, so that two drags were undone
// together. Only the outermost delivery counts: an action inside a modal loop that a command runs belongs to
// the command's step.
class UndoEventGroups
{
public:
    explicit UndoEventGroups(UndoManager*& manager) : mManager(manager) {}

    // Around the delivery of every event: `deliver` delivers it.
    template <class Deliver> bool around(const QEvent& event, Deliver&& deliver)
    {
        if (mDepth == 0 && beginsUserAction(event.type()))
            closeOpenStep();
        ++mDepth;
        struct Leave
        {
            int& depth;
            ~Leave() { --depth; }
        } leave{mDepth};
        return deliver();
    }

    static bool beginsUserAction(QEvent::Type type);

private:
    void closeOpenStep();

    UndoManager*& mManager;
    int mDepth = 0;
};
