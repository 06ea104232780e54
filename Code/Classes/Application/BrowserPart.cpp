/*
 * Builds the media browser and the sprite library, each on a services object that is declared
 * before it and so outlives it, and connects both to the inspector. The browser's start, shutdown
 * and preferences run through callbacks that capture this, so the part has to live as long as they
 * can be called.
 */
#include "Application/BrowserPart.h"

#include "Application/ProgramBrowserServices.h"
#include "Application/ProgramSpriteLibraryServices.h"
#include "Application/ZTMain.h"
#include "Application/ZTPreferences.h"
#include "Browser/OVBrowser.h"
#include "Browser/OVBrowserPane.h"
#include "Browser/OVSpriteLibrary.h"
#include "Inspector/InspectorWindow.h"
#include "Inspector/ZTInspector.h"

BrowserPart::BrowserPart(ZTMain& main, ZTPreferences& preferences, InspectorWindow& inspector)
    : mServices(std::make_unique<ProgramBrowserServices>(main)),
      mBrowser(std::make_unique<OVBrowser>(*mServices)),
      mLibraryServices(std::make_unique<ProgramSpriteLibraryServices>()),
      mSpriteLibrary(
          std::make_unique<OVSpriteLibrary>(*mLibraryServices, SpriteLibraryFolder::defaultPath()))
{
    inspector.setPane(ZTInspector::kBrowserPane, &mBrowser->pane());
    // A library that did not open gets no pane, but the object stays, so spriteLibrary() still has
    // something to refer to.
    if (mSpriteLibrary->isOpen())
        inspector.setPane(ZTInspector::kLibraryPane, mSpriteLibrary.get());
    MediaBrowserThumbnails::install(mBrowser.get());
    main.addHook(ZTMain::LaunchPoint::MediaBrowser, [this](Dict& dict) { mBrowser->InitVariables(dict); });
    main.addHook(ZTMain::LaunchPoint::ShutDownMedia, [this](Dict&) { mBrowser->CleanPreview(); });
    preferences.addCollector([this](Dict& dict) { mBrowser->writePreferences(dict); });
}

BrowserPart::~BrowserPart()
{
    // The installed thumbnail source is program-wide: it is cleared before the browser goes,
    // unless another one has taken its place since.
    if (&MediaBrowserThumbnails::current() == mBrowser.get())
        MediaBrowserThumbnails::install(nullptr);
}
