#pragma once

#include "Application/HeldDocumentParts.h"
#include "Application/StageDocumentParts.h"
#include "Application/StageWindow.h"
#include "Application/StaticLightsDocumentPart.h"
#include "Application/TemporaryFolders.h"
#include "Application/WindowLayouts.h"
#include "Application/ZTMain.h"
#include "Application/ZTPreferences.h"
#include "Inspector/ZTInspector.h"
#include "Objects/ZTStaticLights.h"
#include "Stage/StaticLightIcons.h"

#include <QString>

#include <functional>
#include <memory>

// The program's owners of a document, put together as the application puts them together at launch, for
// benchmarks that open, save and play documents in a process of their own. Its stage window is shown.
class BenchProgram
{
public:
    // Preferences and temporary folders live under `home`.
    explicit BenchProgram(const QString& home);
    ~BenchProgram();
    BenchProgram(const BenchProgram&) = delete;
    BenchProgram& operator=(const BenchProgram&) = delete;

    // Sets up the heap and the OpenGL defaults as main() does, before the application is made.
    static void prepareProcess();
    // Registers the object kinds as main() does, once the application exists.
    static void registerKinds();
    // Runs the event loop until the condition holds or the time is up; answers the condition.
    static bool waitFor(const std::function<bool()>& condition, int milliseconds = 10000);

    // Waits for the stage view's context; false when it got none.
    bool waitForRenderer();
    // What a user does before choosing File > Open: the launched program shows its first frame, and the
    // user takes at least a quarter of a second, during which the program does its idle work. False when
    // no frame was shown.
    bool waitAsAUserAfterLaunch();
    // The inspector in its pane of the window, as the program shows it, for measures of what a user sees.
    void showInspector();
    // Grows or shrinks the window by what the main stage view lacks of `size` (it also holds the other panes).
    void fitStageView(QSize size);

    ZTMain& main() { return *mMain; }
    StageDocumentParts& stage() { return mStage; }
    StageWindow& window() { return mWindow; }

private:
    ZTPreferences mPreferences;
    TemporaryFolders mTemporaryFolders;
    HeldDocumentParts mHeld;
    ZTStaticLights mLights;
    StaticLightIcons mIcons;
    StaticLightsDocumentPart mLightsPart;
    StageWindow mWindow;
    WindowLayouts mLayouts;
    StageDocumentParts mStage;
    std::unique_ptr<ZTMain> mMain;
    // Goes first: its window may sit in a pane of the stage window.
    std::unique_ptr<ZTInspector> mInspector;
};
