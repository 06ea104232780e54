#include "ObjectKinds/ObjectKindRegistration.h"
#include "QtTestEnvironment.h"

#include <gtest/gtest.h>

// The main of the GL suites: every test runs with a GUI application whose contexts share one group and
// knows the object kinds, as in the program.
int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::AddGlobalTestEnvironment(new QtTestEnvironment(QtTestEnvironment::Kind::Gui));
    ObjectKindRegistration::registerAll();
    return RUN_ALL_TESTS();
}
