#pragma once

#include "Objects/ZTStaticLights.h"
#include "Platform/Undo/UndoManager.h"

#include <QString>

// One undo step for an edit of the static lights: it remembers the lights as they were when it was made
// and, on commit, registers with the program's undo manager (gUndoManager) the return to that state
// when the edit changed anything. Undoing registers the redo the same way. A gesture (a value-control
// drag, an icon drag, the arrows held down) keeps one step from press to release.
class StaticLightsUndoStep
{
public:
    explicit StaticLightsUndoStep(ZTStaticLights& lights);

    // Registers the step under `actionName`; nothing when the lights are as they were or there is no
    // undo manager. Later commits of the same step do nothing.
    void commit(const QString& actionName);

private:
    ZTStaticLights& mLights;
    ZTStaticLights::Snapshot mBefore;
    bool mCommitted = false;
};
