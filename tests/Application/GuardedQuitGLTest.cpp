#include "Application/GuardedQuit.h"
#include "EventLoopWait.h"

#include "Application/DocumentLifeCycle.h"
#include "Application/DocumentScene.h"
#include "Application/ProgramScriptActionServices.h"
#include "DocumentTestDoubles.h"
#include "Objects/AnimationGlobals.h"
#include "WidgetTestEnvironment.h"

#include <gtest/gtest.h>

#include <QDialog>
#include <QTimer>

namespace {

auto* const gGuardedQuitEnvironment = ::testing::AddGlobalTestEnvironment(new WidgetTestEnvironment);

// A script's quit action, as the program installs the script services: the quit counts its runs.
class GuardedQuitTest : public ::testing::Test
{
protected:
    GuardedQuitTest()
        : scene(world.parts, world.preferences), documents(scene, world.preferences, world.temporaryFolders),
          quit([this] { ++quits; }), services(documents, quit)
    {
    }
    ~GuardedQuitTest() override { gIsExporting = false; }

    static void waitSomeRetries() { EventLoopWait::runFor(3 * GuardedQuit::kRetryMilliseconds); }

    int quits = 0;
    DocumentWorld world;
    DocumentScene scene;
    DocumentLifeCycle documents;
    GuardedQuit quit;
    ProgramScriptActionServices services;
};

} // namespace

// The export's document cannot close while the run writes it: the script's quit waits for the run's end,
// and a second quit asked for meanwhile adds nothing.
TEST_F(GuardedQuitTest, AScriptsQuitWaitsForTheExportToEnd)
{
    gIsExporting = true;
    ScriptActionServices::current().terminate();
    waitSomeRetries();
    EXPECT_EQ(quits, 0) << "the program quit in the middle of an export";
    ScriptActionServices::current().terminate();
    gIsExporting = false;
    EXPECT_TRUE(EventLoopWait::until([this] { return quits > 0; }, 5000));
    waitSomeRetries();
    EXPECT_EQ(quits, 1);
}

// A modal window's own loop still uses what the quit releases: the quit waits for the window to close.
TEST_F(GuardedQuitTest, AScriptsQuitWaitsForTheModalWindowToClose)
{
    QDialog dialog;
    int quitsWhileOpen = -1;
    QTimer::singleShot(0, &dialog, [] { ScriptActionServices::current().terminate(); });
    QTimer::singleShot(4 * GuardedQuit::kRetryMilliseconds, &dialog, [&] {
        quitsWhileOpen = quits;
        dialog.accept();
    });
    dialog.exec();
    EXPECT_EQ(quitsWhileOpen, 0) << "the program quit under a modal window";
    EXPECT_TRUE(EventLoopWait::until([this] { return quits == 1; }, 5000));
}
