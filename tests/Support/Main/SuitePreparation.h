#pragma once

#include "Globals/ProgramGlobals.h"
#include "ProgramGlobalsGuard.h"

#ifdef ORVANTI_TESTS_REGISTER_OBJECT_KINDS
#include "ObjectKinds/ObjectKindRegistration.h"
#endif
#ifdef ORVANTI_TESTS_REGISTER_PATH_KINDS
#include "PathsAndText/PathKindRegistration.h"
#endif
#ifdef ORVANTI_TESTS_REGISTER_TEXT_KINDS
#include "TextKinds/TextKindRegistration.h"
#endif

#include <gtest/gtest.h>

// What a suite's main does before the first test. Suites that link the object kinds know them as the program
// does from its start-up. The globals of the libraries the suite links (ORVANTI_TESTS_KEEP_GLOBALS names the
// function of the highest one) are put back after every test.
inline void prepareSuite()
{
#ifdef ORVANTI_TESTS_REGISTER_OBJECT_KINDS
    ObjectKindRegistration::registerAll();
#endif
#ifdef ORVANTI_TESTS_REGISTER_PATH_KINDS
    PathKindRegistration::registerAll();
#endif
#ifdef ORVANTI_TESTS_REGISTER_TEXT_KINDS
    TextKindRegistration::registerAll();
#endif
    auto* guard = new ProgramGlobalsGuard;
    ProgramGlobals::ORVANTI_TESTS_KEEP_GLOBALS(*guard);
    ::testing::UnitTest::GetInstance()->listeners().Append(guard);
}
