#pragma once

#include "AddressSanitizerBuild.h"
#include "Globals/ProgramGlobals.h"
#include "Platform/System/BackgroundWork.h"
#include "Platform/System/ParallelWork.h"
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

#include <QThreadPool>

#include <gtest/gtest.h>

#ifdef ORVANTI_ADDRESS_SANITIZER
#include <sanitizer/lsan_interface.h>
#endif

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

// What a suite's main does after the last test. LeakSanitizer would look for leaks as the process ends,
// stopping every thread to read its stack: a pool's thread still ending just then (as the pools are destroyed
// with the other static objects) crashes its tracer, and a suite whose tests all passed fails. The check runs
// here instead, once the background work is done and our pools' threads have ended: the tracer has also
// crashed with a pool's threads merely waiting.
inline int finishSuite(int result)
{
    BackgroundWork::waitUntilIdle();
    // Gone already where the suite's application was.
    if (QThreadPool* pool = QThreadPool::globalInstance())
        pool->waitForDone();
    ParallelWork::endThreads();
#ifdef ORVANTI_ADDRESS_SANITIZER
    __lsan_do_leak_check();
#endif
    return result;
}
