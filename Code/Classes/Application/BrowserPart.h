#pragma once

#include <memory>

class InspectorWindow;
class OVBrowser;
class OVSpriteLibrary;
class ProgramBrowserServices;
class ProgramSpriteLibraryServices;
class ZTMain;
class ZTPreferences;

// The media browser, the sprite library and the cast window in the running program: their panes in the
// inspector, the browser started from the preferences at launch, its folder, split and volume written back at
// quit, and the thumbnails it makes offered to the composition textures.
class BrowserPart
{
public:
    BrowserPart(ZTMain& main, ZTPreferences& preferences, InspectorWindow& inspector);
    ~BrowserPart();
    BrowserPart(const BrowserPart&) = delete;
    BrowserPart& operator=(const BrowserPart&) = delete;

    OVBrowser& browser() const { return *mBrowser; }
    OVSpriteLibrary& spriteLibrary() const { return *mSpriteLibrary; }

private:
    std::unique_ptr<ProgramBrowserServices> mServices;
    std::unique_ptr<OVBrowser> mBrowser;
    std::unique_ptr<ProgramSpriteLibraryServices> mLibraryServices;
    std::unique_ptr<OVSpriteLibrary> mSpriteLibrary;
};
