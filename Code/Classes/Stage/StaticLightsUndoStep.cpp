#include "Stage/StaticLightsUndoStep.h"

#include "Platform/Undo/UndoManager.h"

namespace {

void registerReturnTo(ZTStaticLights& lights, const ZTStaticLights::Snapshot& state, const QString& name)
{
    gUndoManager->registerUndo([&lights, state, name] {
        StaticLightsUndoStep reverse(lights);
        lights.RestoreSnapshot(state);
        reverse.commit(name);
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
}
