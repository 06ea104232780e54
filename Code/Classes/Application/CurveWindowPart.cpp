#include "Application/CurveWindowPart.h"

#include "Application/ZTMain.h"
#include "Application/ZTPreferences.h"
#include "Timeline/CurveWindowNotices.h"
#include "Timeline/ZTBeziers.h"
#include "Timeline/ZTBeziersWindow.h"

CurveWindowPart::CurveWindowPart()
    : mBeziers(std::make_unique<ZTBeziers>()), mNotices(std::make_unique<CurveWindowNotices>(*mBeziers))
{
    TimelineHooks::install(mNotices.get());
    SpriteTreeViews::install(mNotices.get());
}

CurveWindowPart::~CurveWindowPart()
{
    release();
}

void CurveWindowPart::release()
{
    if (&TimelineHooks::current() == mNotices.get())
        TimelineHooks::install(nullptr);
    if (&SpriteTreeViews::current() == mNotices.get())
        SpriteTreeViews::install(nullptr);
}

void CurveWindowPart::registerHooks(ZTMain& main, ZTPreferences& preferences)
{
    main.addHook(ZTMain::LaunchPoint::CurveWindow, [this](Dict& dict) { applyPreferences(dict); });
    main.addHook(ZTMain::LaunchPoint::CloseEditorWindows, [this](Dict&) { mBeziers->CloseBeziersWindow(); });
    main.addHook(ZTMain::LaunchPoint::ReleaseManagers, [this](Dict&) { release(); });
    preferences.addCollector([this](Dict& dict) { writePreferences(dict); });
}

void CurveWindowPart::applyPreferences(const Dict& preferences)
{
    mBeziers->SetBezierColorsForAnySpriteArray(preferences.getData("gBezierAnySpriteColors"));
    mBeziers->SetBezierColorsForSpriteLighArray(preferences.getData("gBezierSpriteLightColors"));
    mBeziers->beziersWindow().SetDrawer(preferences.getInt("beziersLeftSplitViewWidth", 210));
    if (preferences.getBool("beziersWindowOpen"))
        mBeziers->OpenBezierWindow();
}

void CurveWindowPart::writePreferences(Dict& preferences) const
{
    preferences.set("beziersWindowOpen", mBeziers->isOpen());
    preferences.set("beziersLeftSplitViewWidth", mBeziers->beziersWindow().GetBeziersLeftSplitViewWidth());
    preferences.set("gBezierAnySpriteColors", mBeziers->gBezierAnySpriteColors());
    preferences.set("gBezierSpriteLightColors", mBeziers->gBezierSpriteLightColors());
}
