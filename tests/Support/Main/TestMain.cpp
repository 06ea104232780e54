#include "SuitePreparation.h"

#include <gtest/gtest.h>

// The main of the model suites.
int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    prepareSuite();
    return finishSuite(RUN_ALL_TESTS());
}
