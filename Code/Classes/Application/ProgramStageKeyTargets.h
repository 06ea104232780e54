#pragma once

#include "Stage/StageKeyTargets.h"

// The stage keys that reach the application: '/' switches between one and four views, and the timeline's
// Option-Tab steps through the four views.
class ProgramStageKeyTargets : public StageKeyTargets
{
public:
    void Choose4Views() override;
    void SetNextWorkingView(int step) override;
};
