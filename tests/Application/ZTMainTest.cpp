/*
 * Runs ZTMain through launch, closing and quitting against the test doubles of a DocumentWorld,
 * and checks the naming and removal of TemporaryFolders separately. The fixture puts a hook on
 * each launch point it lists; the hooks and the recording lights append to one shared log, so the
 * order of the steps can be compared as a list of strings. Tests call awakeFromNib first, then
 * applicationDidFinishLaunching, and for a quit applicationShouldTerminate before
 * applicationWillTerminate. Launch state lives in globals that outlast a test, so the fixture
 * resets gUndoManager, gLaunchFinished and gMaxSamples.
 */
#include "Application/ZTMain.h"

#include "Application/DocumentFormat.h"
#include "DocumentTestDoubles.h"
#include "Platform/PropertyList/PropertyListCodec.h"
#include "Platform/Undo/UndoManager.h"
#include "QtTestEnvironment.h"
#include "ScopedAlertService.h"
#include "ScriptedAlertService.h"
#include "Stage/StageViewGlobals.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>

// GoogleTest takes ownership of the environment. Registering it from a static initializer gets it
// in place before the tests run.
static auto* const gMainEnvironment =
    ::testing::AddGlobalTestEnvironment(new QtTestEnvironment(QtTestEnvironment::Kind::Gui));

namespace {

using LaunchPoint = ZTMain::LaunchPoint;

// Static lights that note when the start-up sets their defaults.
class RecordingLights : public FakeStaticLights
{
public:
    // The log is held by reference, so entries from here and from the hooks interleave in one
    // list. It has to outlive this object.
    explicit RecordingLights(QStringList& log) : mLog(log) {}
    void SetDefaultLights(const Dict& preferences) override
    {
        mLog << "SetDefaultLights";
        // The call is passed on after it is logged, so the fake lights still receive their
        // defaults.
        FakeStaticLights::SetDefaultLights(preferences);
    }

private:
    QStringList& mLog;
};

// Members are destroyed in reverse order of declaration: main goes first, while the world, the
// lights and the log that its hooks write to still exist. Keep main last.
class ZTMainTest : public ::testing::Test
{
protected:
    ZTMainTest() : lights(log)
    {
        // Must happen before ZTMain is constructed from the parts, so that it is handed the
        // recording lights and not the world's own.
        world.parts.staticLights = &lights;
        // An undo manager or a finished launch left by an earlier test would otherwise pass for a
        // result of this one.
        gUndoManager = nullptr;
        gLaunchFinished = false;
        main = std::make_unique<ZTMain>(world.preferences, world.parts, world.temporaryFolders);
        const std::pair<LaunchPoint, const char*> points[] = {
            {LaunchPoint::InitNavigator, "InitNavigator"},
            {LaunchPoint::RemoteControl, "RemoteControl"},
            {LaunchPoint::StageWindowAspect, "StageWindowAspect"},
            {LaunchPoint::Toolbar, "Toolbar"},
            {LaunchPoint::SceneManager, "SceneManager"},
            {LaunchPoint::OpenGLInfo, "OpenGLInfo"},
            {LaunchPoint::InspectorSettings, "InspectorSettings"},
            {LaunchPoint::TextureUnitStates, "TextureUnitStates"},
            {LaunchPoint::AcceleratorList, "AcceleratorList"},
            {LaunchPoint::Layout, "Layout"},
            {LaunchPoint::TimelineRulers, "TimelineRulers"},
            {LaunchPoint::CurveWindow, "CurveWindow"},
            {LaunchPoint::MediaBrowser, "MediaBrowser"},
            {LaunchPoint::WindowsAndRemote, "WindowsAndRemote"},
            {LaunchPoint::ParameterSliders, "ParameterSliders"},
            {LaunchPoint::CloseEditorWindows, "CloseEditorWindows"},
            {LaunchPoint::ShutDownMedia, "ShutDownMedia"},
            {LaunchPoint::ReleaseManagers, "ReleaseManagers"},
            {LaunchPoint::ReleaseRemoteControlTimer, "ReleaseRemoteControlTimer"},
            {LaunchPoint::ReleaseNavigator, "ReleaseNavigator"},
        };
        for (const auto& [point, name] : points) {
            // The name is captured by value because the hook outlives the loop. The flag is read
            // when the hook runs, not when it is added, so the suffix tells whether that step came
            // before or after gLaunchFinished was set.
            main->addHook(point, [this, name = QString(name)](Dict&) {
                log << name + (gLaunchFinished ? " (launched)" : "");
            });
        }
    }
    // Tests set this global before launching; zero puts it back for those that do not care about
    // the sample count.
    ~ZTMainTest() override { gMaxSamples = 0; }

    // A whole launch. Tests that need to act between the two steps, or to stop after the first,
    // call them directly.
    void start()
    {
        main->awakeFromNib();
        main->applicationDidFinishLaunching();
    }

    QStringList log;
    DocumentWorld world;
    RecordingLights lights;
    std::unique_ptr<ZTMain> main;
};

TEST_F(ZTMainTest, StartsInTheSpecifiedOrderAndEndsWithANewDocument)
{
    // Has to be set before the launch, which decides antialiasing from it: 4 samples leave
    // antialiasOn true, 1 sample turns it off.
    gMaxSamples = 4;
    start();
    // The order comes from ZTMain and not from the order in which hooks were added: RemoteControl
    // is second in the fixture's table but runs ninth here. No entry ends in "(launched)", so
    // these steps all run before gLaunchFinished is set.
    EXPECT_EQ(log, (QStringList{"InitNavigator", "StageWindowAspect", "Toolbar", "SceneManager",
                                "SetDefaultLights", "OpenGLInfo", "InspectorSettings", "TextureUnitStates",
                                "RemoteControl", "AcceleratorList", "Layout", "TimelineRulers", "CurveWindow",
                                "MediaBrowser", "WindowsAndRemote", "ParameterSliders", "SetDefaultLights"}))
        << "the new document at the end sets its default lights";
    EXPECT_TRUE(gLaunchFinished);
    EXPECT_EQ(mainManagerObj, main.get());
    EXPECT_NE(gUndoManager, nullptr);
    EXPECT_NE(gUtilities, nullptr);
    // The new document counts as temporary, and its file already exists in the temporary folder
    // before the user has saved anything.
    EXPECT_TRUE(main->documents().isTempFile());
    EXPECT_TRUE(QFileInfo::exists(world.temporaryFolders.docFile()));
    EXPECT_TRUE(world.preferences.gPrefDict().getBool("antialiasOn"));
}

TEST_F(ZTMainTest, ARendererWithOneSampleTurnsAntialiasingOff)
{
    gMaxSamples = 1;
    start();
    EXPECT_FALSE(world.preferences.gPrefDict().getBool("antialiasOn"));
}

TEST_F(ZTMainTest, DocumentsRequestedDuringLaunchOpenAfterItInsteadOfANewOne)
{
    // A document saved by another run of the program.
    {
        // The document is written into this test's own world directory, while the scene that
        // writes it uses separate parts and preferences that are gone at the end of the block.
        DocumentWorld other;
        DocumentScene scene(other.parts, other.preferences);
        scene.NewFile();
        QDir().mkpath(world.path("Anim"));
        ASSERT_TRUE(scene.SaveFileTo(world.path("Anim/Anim.ovx")));
    }
    // Clears whatever the other scene left in the global, so that the launch starts as the fixture
    // prepared it.
    gUndoManager = nullptr;
    main->awakeFromNib();
    EXPECT_FALSE(gLaunchFinished);
    // Both requests arrive before the launch has finished and are held back. The first names a
    // file that does not exist; it must not keep the second from opening.
    main->documents().ApplicationOpenFile(world.path("Nothing/Nothing.ovx"));
    main->documents().ApplicationOpenFile(world.path("Anim/Anim.ovx"));
    main->applicationDidFinishLaunching();
    EXPECT_EQ(main->documents().DocumentFile(), world.path("Anim/Anim.ovx"));
    // Without the folder there was no new temporary document, not even one that was replaced
    // afterwards.
    EXPECT_FALSE(QFileInfo::exists(world.temporaryFolders.docFolder()));
}

TEST_F(ZTMainTest, QuitSavesPreferencesClosesAndDeletesTheTemporaryFolders)
{
    start();
    // Drops the launch entries, so that the comparison below sees the quit steps alone.
    log.clear();
    ASSERT_TRUE(main->applicationShouldTerminate());
    // The preferences are on disk as soon as the quit is agreed to, before
    // applicationWillTerminate runs.
    EXPECT_TRUE(QFileInfo::exists(world.preferences.gPrefFilePath()));
    main->applicationWillTerminate();
    EXPECT_EQ(log, (QStringList{"CloseEditorWindows (launched)", "ShutDownMedia (launched)",
                                "ReleaseManagers (launched)", "ReleaseRemoteControlTimer (launched)",
                                "ReleaseNavigator (launched)"}));
    EXPECT_FALSE(QFileInfo::exists(world.temporaryFolders.docFolder()));
}

// The stage's camera icon is shown or hidden as the preferences say, and the choice made meanwhile is what
// the next launch finds.
TEST_F(ZTMainTest, TheCameraIconFollowsThePreferencesAndIsKeptAtQuit)
{
    // The preference and the global start out opposite, so the launch has to copy one to the other
    // for the check to pass.
    world.preferences.gPrefDict().set("gShowCameraIcon", true);
    gShowCameraIcon = false;
    start();
    EXPECT_TRUE(gShowCameraIcon);
    // Changes just the global. The quit must collect it into the dictionary, which still holds
    // true from above.
    gShowCameraIcon = false;
    ASSERT_TRUE(main->applicationShouldTerminate());
    EXPECT_FALSE(world.preferences.gPrefDict().getBool("gShowCameraIcon"));
}

TEST_F(ZTMainTest, QuitBeforeLaunchEndsAtOnceWithoutSaving)
{
    // The launch stops halfway: no document is open and gLaunchFinished is still false.
    main->awakeFromNib();
    EXPECT_TRUE(main->applicationShouldTerminate());
    EXPECT_FALSE(QFileInfo::exists(world.preferences.gPrefFilePath()));
}

TEST_F(ZTMainTest, CancellingTheSavePromptCancelsTheQuit)
{
    ScriptedAlertService alerts;
    ScopedAlertService scope(alerts);
    start();
    // An undo action that does nothing is enough to make the document count as changed once its
    // event group is closed. Without it the quit would have nothing to ask about.
    gUndoManager->registerUndo([] {});
    gUndoManager->closeEventGroup();
    // The answer is scripted beforehand, because the prompt comes up and is answered inside the
    // next call.
    alerts.answerAlert("Cancel");
    EXPECT_FALSE(main->applicationShouldTerminate());
    EXPECT_TRUE(main->documents().isDocumentOpen());
}

TEST_F(ZTMainTest, TheCloseBoxClosesTheDocumentUnlessThePromptIsCancelled)
{
    ScriptedAlertService alerts;
    ScopedAlertService scope(alerts);
    start();
    gUndoManager->registerUndo([] {});
    gUndoManager->closeEventGroup();

    alerts.answerAlert("Cancel");
    EXPECT_FALSE(main->windowShouldClose());
    EXPECT_TRUE(main->documents().isDocumentOpen());
    EXPECT_TRUE(gUndoManager->canUndo()) << "a cancelled prompt leaves everything as it was";

    // The cancelled close left the document changed, so the second attempt prompts again and needs
    // an answer of its own.
    alerts.answerAlert("Don't Save");
    EXPECT_TRUE(main->windowShouldClose());
    EXPECT_FALSE(main->documents().isDocumentOpen());
    // With no document left the quit that follows asks nothing.
    EXPECT_TRUE(main->applicationShouldTerminate());
}

TEST_F(ZTMainTest, TheStageWindowMarksUnsavedChangesUntilTheDocumentIsClosedOrSaved)
{
    ScriptedAlertService alerts;
    ScopedAlertService scope(alerts);
    start();
    EXPECT_FALSE(world.stage.edited);

    gUndoManager->registerUndo([] {});
    gUndoManager->closeEventGroup();
    EXPECT_TRUE(world.stage.edited);
    // Undoing the one change brings the document back to its unchanged state, so the mark goes out
    // without a save.
    gUndoManager->undo();
    EXPECT_FALSE(world.stage.edited);
    // A fresh change, so that FileNew has to prompt and the mark has something to be cleared from.
    gUndoManager->registerUndo([] {});
    gUndoManager->closeEventGroup();

    alerts.answerAlert("Don't Save");
    main->documents().FileNew();
    EXPECT_FALSE(world.stage.edited);
}

TEST(TemporaryFoldersTest, EachInstanceHasItsOwnFoldersAndDeletesOnlyThose)
{
    QTemporaryDir dir;
    TemporaryFolders first(dir.path());
    TemporaryFolders second(dir.path());
    // The order of the two calls decides the names: the first instance gets the plain ones, the
    // second finds them taken and gets the same names with " 2" added.
    ASSERT_TRUE(first.acquire());
    ASSERT_TRUE(second.acquire());
    EXPECT_EQ(first.docFolder(), dir.path() + "/OrvantiTempDocFolder");
    EXPECT_EQ(second.docFolder(), dir.path() + "/OrvantiTempDocFolder 2");
    EXPECT_EQ(second.copyFolder(), dir.path() + "/OrvantiTempCopyFiles 2");
    EXPECT_EQ(first.docFile(), dir.path() + "/OrvantiTempDocFolder/OrvantiTempFile.ovx");
    // Makes sure both document folders exist, so that the removal has one to delete and one to
    // spare.
    QDir().mkpath(first.docFolder());
    QDir().mkpath(second.docFolder());
    second.removeFolders();
    EXPECT_TRUE(QFileInfo::exists(first.docFolder()));
    EXPECT_FALSE(QFileInfo::exists(second.docFolder()));
}

} // namespace
