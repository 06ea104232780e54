#include "InputStateReset.h"
#include "QtTestEnvironment.h"
#include "SuitePreparation.h"

#include <gtest/gtest.h>

// The main of the GL suites: every test runs with a GUI application whose contexts share one group, as
// in the program, and starts with no key held.
int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::AddGlobalTestEnvironment(new QtTestEnvironment(QtTestEnvironment::Kind::Gui));
    prepareSuite();
    ::testing::UnitTest::GetInstance()->listeners().Append(new InputStateReset);
    return finishSuite(RUN_ALL_TESTS());
}
