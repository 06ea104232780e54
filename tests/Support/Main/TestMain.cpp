#include "ObjectKinds/ObjectKindRegistration.h"

#include <gtest/gtest.h>

// The main of the model suites: the object kinds are known, as in the program, before any test runs.
int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    ObjectKindRegistration::registerAll();
    return RUN_ALL_TESTS();
}
