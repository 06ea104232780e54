#include "ZTMain.h"

#include "AnimatableParameterTable.h"
#include "AnimationGlobals.h"
#include "ApplicationGlobals.h"
#include "DocumentStaticLights.h"
#include "GeometryStrings.h"
#include "Log.h"
#include "MediaFileKinds.h"
#include "StageGlobals.h"
#include "TemporaryFolders.h"
#include "UndoManager.h"
#include "ZTGLCamera.h"
#include "ZTPreferences.h"
#include "ZTUtilities.h"

#include <QCoreApplication>
#include <QDateTime>

#include <cstdlib>

ZTMain::ZTMain(ZTPreferences& preferences, const DocumentParts& parts, TemporaryFolders& temporaryFolders)
    : mPreferences(preferences), mTemporaryFolders(temporaryFolders), mScene(parts, preferences),
      mDocuments(mScene, preferences, temporaryFolders)
{
    mPreferences.setDocumentFolderProvider([this] { return mDocuments.DocumentFolder(); });
    mPreferences.setSceneMediaUsage(parts.mediaUsage);
    mPreferences.addCollector([this](Dict& dict) {
        dict.set("gCurrDocStageSize", GeometryStrings::stringFromSize(gCurrDocStageSize));
        dict.set("stageWindow4Views", g4Views);
        dict.set("m2DTextEditorWindowTransparent", m2DTextEditorWindowTransparent);
    });
}

ZTMain::~ZTMain()
{
    if (mainManagerObj == this)
        mainManagerObj = nullptr;
    if (gUndoManager == mUndoManager.get())
        gUndoManager = nullptr;
    if (gUtilities == ztManager.get())
        gUtilities = nullptr;
}

void ZTMain::addHook(LaunchPoint point, Hook hook)
{
    mHooks[point].push_back(std::move(hook));
}

void ZTMain::runHooks(LaunchPoint point)
{
    const auto found = mHooks.find(point);
    if (found == mHooks.end())
        return;
    for (const Hook& hook : found->second)
        hook(mPreferences.gPrefDict());
}

void ZTMain::awakeFromNib()
{
    Log::write(
        QCoreApplication::translate("ZTMain", "Orvanti v. %1, for Tiger.").arg(ORVANTI_VERSION_STRING));
    ztManager = std::make_unique<ZTUtilities>();
    gUtilities = ztManager.get();
    runHooks(LaunchPoint::InitNavigator);
    std::srand(static_cast<unsigned>(QDateTime::currentSecsSinceEpoch()));
    InitVariables();
    runHooks(LaunchPoint::RemoteControl);
}

void ZTMain::InitVariables()
{
    mainManagerObj = this;
    Dict& preferences = mPreferences.gPrefDict();

    gLaunchFinished = false;
    gAllowInteractivity = false;
    gCameraObjectCounter = 0;

    gCurrDocStageSize = GeometryStrings::sizeFromString(preferences.getString("gCurrDocStageSize"));
    runHooks(LaunchPoint::StageWindowAspect);
    m2DTextEditorWindowTransparent = preferences.getBool("m2DTextEditorWindowTransparent", true);

    mMediaFileKinds = std::make_unique<MediaFileKinds>(*ztManager);
    AnimatableParameterTable::MakeDefaulParameterList();
    runHooks(LaunchPoint::Toolbar);
    runHooks(LaunchPoint::SceneManager);
    mScene.parts().staticLights->SetDefaultLights(preferences);

    runHooks(LaunchPoint::OpenGLInfo);
    if (gMaxSamples < 2)
        preferences.set("antialiasOn", false);
    runHooks(LaunchPoint::InspectorSettings);
    runHooks(LaunchPoint::TextureUnitStates);
}

void ZTMain::applicationDidFinishLaunching()
{
    mUndoManager = std::make_unique<UndoManager>();
    gUndoManager = mUndoManager.get();
    runHooks(LaunchPoint::AcceleratorList);
    runHooks(LaunchPoint::Layout);
    runHooks(LaunchPoint::TimelineRulers);
    runHooks(LaunchPoint::CurveWindow);
    runHooks(LaunchPoint::MediaBrowser);
    runHooks(LaunchPoint::WindowsAndRemote);
    runHooks(LaunchPoint::ParameterSliders);
    gLaunchFinished = true;

    const QString pending = mDocuments.takeFileToOpenAfterLaunch();
    if (pending.isEmpty() || !mDocuments.ApplicationOpenFile(pending) || !mDocuments.isDocumentOpen())
        mDocuments.FileNew();
}

bool ZTMain::applicationShouldTerminate()
{
    if (!gLaunchFinished)
        return true;
    mPreferences.SavePreferences();
    return mDocuments.FileClose();
}

void ZTMain::applicationWillTerminate()
{
    mTemporaryFolders.removeFolders();
    runHooks(LaunchPoint::CloseEditorWindows);
    runHooks(LaunchPoint::ShutDownMedia);
    mScene.DiscardCurrentDocument();
    runHooks(LaunchPoint::ReleaseManagers);
    runHooks(LaunchPoint::ReleaseRemoteControlTimer);
    runHooks(LaunchPoint::ReleaseNavigator);
}

void ZTMain::ShowPreferences()
{
    if (mOpenPreferencesWindow)
        mOpenPreferencesWindow();
}

QString ZTMain::GetColorStringFromFloat(const float rgba[4])
{
    return GeometryStrings::colorString(RGBAColor{rgba[0], rgba[1], rgba[2], rgba[3]});
}
