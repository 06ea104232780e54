#pragma once

#include "Stage/StageKeyTargets.h"

// The stage keys that reach the application: '/' switches between one and four views.
class ProgramStageKeyTargets : public StageKeyTargets
{
public:
    void Choose4Views() override;
};
