#pragma once

#include <gtest/gtest.h>

// Widget tests need a widget application; this one is made before the GL suites' main would make its GUI
// application, and it stays to the end of the process as that one does.
class WidgetTestEnvironment : public ::testing::Environment
{
public:
    WidgetTestEnvironment();
    void SetUp() override;

private:
    int mArgc = 1;
    char mName[16] = "WidgetTests";
    char* mArgv[2] = {mName, nullptr};
};
