#pragma once

#include "Platform/PropertyList/Value.h"

#include <QString>

#include <functional>

class OVBackground;

// One edit of the stage background's options as an undo step: the background's settings are noted when
// the edit begins and, when `commit` finds them changed, the step puts either state back (undo, then redo)
// and calls `restored` so that whatever shows the background follows. An edit that changed nothing records
// nothing.
class BackgroundUndoStep
{
public:
    BackgroundUndoStep(OVBackground& background, std::function<void()> restored);

    void commit(const QString& actionName);

private:
    static void registerStep(OVBackground& background, const Dict& restore, const Dict& reapply,
                             const QString& actionName, const std::function<void()>& restored);

    OVBackground& mBackground;
    Dict mBefore;
    std::function<void()> mRestored;
};
