#pragma once

#include <gtest/gtest.h>

#include <QCoreApplication>

#include <memory>

// Gives a suite the Qt application object it needs, created before the first test. A core application is
// destroyed after the last test; a GUI one lives until the process ends. GL suites get a `Gui` one from
// their main; a model suite that needs event loops, timers or (with `Gui`) images and fonts registers one
// at namespace scope:
//
//     static auto* const gSomethingEnvironment =
//         ::testing::AddGlobalTestEnvironment(new QtTestEnvironment(QtTestEnvironment::Kind::Core));
//
// Several files of one executable may register, in an order the linker chooses; the first to be set up
// creates the application that the most demanding of them asked for (widgets over GUI over core), and where
// that is a widget application it leaves it to the widget environment.
class QtTestEnvironment : public ::testing::Environment
{
public:
    enum class Kind
    {
        Core,
        Gui,
        Widgets
    };

    explicit QtTestEnvironment(Kind kind);
    ~QtTestEnvironment() override;

    void SetUp() override;
    void TearDown() override;

    // What the program sets before its application object: contexts share one group, and new surfaces
    // default to the compatibility profile with a depth buffer.
    static void prepareGuiApplication();
    // Records that an environment of the executable needs an application of `kind`.
    static void require(Kind kind);

private:
    int mArgc = 1;
    char mProgramName[16] = "OrvantiTests";
    char* mArgv[2] = {mProgramName, nullptr};
    std::unique_ptr<QCoreApplication> mApplication;
};
