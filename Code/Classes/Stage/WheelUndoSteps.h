#pragma once

#include <cstdint>

class ZTSprite;

// The undo steps of one turn of the wheel. Each notch records its own step as it is handled; a notch's step
// is then folded into the previous notch's when both moved the same camera sprite and no other step was
// stored, undone or redone between them, so that one undo puts back what the turn began from.
class WheelUndoSteps
{
public:
    // Before a notch's edit: whatever an earlier edit left in the open event group is a step of its own.
    void beginNotch();
    // After the notch's edit; `moved` is the camera sprite whose step it recorded, or null when it recorded
    // none. The notch's step is closed, and folded as above.
    void endNotch(const ZTSprite* moved);
    // The turn is over: the next notch begins a step of its own.
    void endTurn() { mPrevious = nullptr; }

private:
    const ZTSprite* mPrevious = nullptr;
    std::uint64_t mStepChangesAfterPrevious = 0;
};
