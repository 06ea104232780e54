/*
 * Runs the stored restorers in registration order after a test ends.
 */
#include "ProgramGlobalsGuard.h"

void ProgramGlobalsGuard::OnTestEnd(const ::testing::TestInfo&)
{
    for (const std::function<void()>& restore : mRestores)
        restore();
}
