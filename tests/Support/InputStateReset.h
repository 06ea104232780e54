#pragma once

#include <gtest/gtest.h>

// The GUI application keeps the keyboard modifiers of the last input event it saw: a Shift-click at the end
// of one test would still extend the next test's selections. Every test starts with no modifier held.
class InputStateReset : public ::testing::EmptyTestEventListener
{
public:
    void OnTestStart(const ::testing::TestInfo&) override;
};
