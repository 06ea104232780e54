#pragma once

#include <memory>

class InspectorWindow;
class OVBrowser;
class ProgramBrowserServices;
class ZTMain;
class ZTPreferences;

// The media browser in the running program: its pane in the inspector, started from the preferences at
// launch, its folder, split and volume written back at quit, and the thumbnails it makes offered to the
// composition textures.
class BrowserPart
{
public:
    BrowserPart(ZTMain& main, ZTPreferences& preferences, InspectorWindow& inspector);
    ~BrowserPart();
    BrowserPart(const BrowserPart&) = delete;
    BrowserPart& operator=(const BrowserPart&) = delete;

    OVBrowser& browser() const { return *mBrowser; }

private:
    std::unique_ptr<ProgramBrowserServices> mServices;
    std::unique_ptr<OVBrowser> mBrowser;
};
