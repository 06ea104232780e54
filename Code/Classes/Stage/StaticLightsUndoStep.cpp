#include "Stage/StaticLightsUndoStep.h"

#include "Platform/Undo/UndoManager.h"

namespace {

void registerReturnTo(ZTStaticLights& lights, const ZTStaticLights::Snapshot& state, const QString& name)
{
    gUndoManager->registerUndo([&lights, state, name] {
        const ZTStaticLights::Snapshot left = lights.snapshot();
        lights.RestoreSnapshot(state);
        if (!(left == state))
            registerReturnTo(lights, left, name);
    });
    gUndoManager->setActionName(name);
}

} // namespace

StaticLightsUndoStep::StaticLightsUndoStep(ZTStaticLights& lights)
    : mLights(lights), mBefore(lights.snapshot())
{
}

void StaticLightsUndoStep::commit(const QString& actionName)
{
    if (mCommitted)
        return;
    mCommitted = true;
    if (!gUndoManager || mLights.snapshot() == mBefore)
        return;
    registerReturnTo(mLights, mBefore, actionName);
    // Each edit is one step of its own: the panel's buttons and fields are no menu command, after which the
    // router would close the step, so the next click would otherwise join this one.
    gUndoManager->closeEventGroup();
}
