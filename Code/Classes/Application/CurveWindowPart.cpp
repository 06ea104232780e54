/*
 * Connects the curve editor to the program's launch, shutdown and preferences. Settings are
 * applied through a launch hook and gathered again by a collector, both using the same keys. The
 * hooks capture this, and the copy fallback captures the main object, so both must outlive the
 * calls.
 */
#include "Application/CurveWindowPart.h"

#include "Application/ZTMain.h"
#include "Application/ZTPreferences.h"
#include "Platform/Geometry/GeometryStrings.h"
#include "Timeline/CurveWindowNotices.h"
#include "Timeline/ZTBezierView.h"
#include "Timeline/ZTBeziers.h"
#include "Timeline/ZTBeziersWindow.h"

#include <algorithm>
#include <array>

namespace {

// Loading and saving share this one list, so a colour added here is both read and written. The
// pointers lead into the given colours and are good only as long as those are.
std::array<std::pair<QString, QColor*>, 3> canvasColors(CurveCanvasPainter::Colors& colors)
{
    return {{{"beziersBackgroundColor", &colors.background},
             {"beziersSmallGridColor", &colors.smallGrid},
             {"beziersBigGridColor", &colors.bigGrid}}};
}

QColor colorOf(const QString& colorString)
{
    const RGBAColor color = GeometryStrings::colorFromString(colorString);
    // Stored text may hold parts outside the range QColor accepts; they go to the nearer end, so
    // 1.5 becomes 1 and -0.2 becomes 0.
    return QColor::fromRgbF(std::clamp(color.r, 0.0f, 1.0f), std::clamp(color.g, 0.0f, 1.0f),
                            std::clamp(color.b, 0.0f, 1.0f), std::clamp(color.a, 0.0f, 1.0f));
}

} // namespace

CurveWindowPart::CurveWindowPart()
    : mBeziers(std::make_unique<ZTBeziers>()), mNotices(std::make_unique<CurveWindowNotices>(*mBeziers))
{
}

CurveWindowPart::~CurveWindowPart()
{
    // The notices are uninstalled while the curve object they refer to still exists.
    release();
}

void CurveWindowPart::release()
{
    // Runs at the ReleaseManagers hook and again from the destructor, so uninstalling has to bear
    // being repeated.
    mNotices->uninstall();
}

void CurveWindowPart::registerHooks(ZTMain& main, ZTPreferences& preferences)
{
    mBeziers->setFallbackCopy([&main] { main.copy(); });
    main.addHook(ZTMain::LaunchPoint::CurveWindow, [this](Dict& dict) { applyPreferences(dict); });
    main.addHook(ZTMain::LaunchPoint::CloseEditorWindows, [this](Dict&) { mBeziers->CloseBeziersWindow(); });
    main.addHook(ZTMain::LaunchPoint::ReleaseManagers, [this](Dict&) { release(); });
    preferences.addCollector([this](Dict& dict) { writePreferences(dict); });
}

void CurveWindowPart::applyPreferences(const Dict& preferences)
{
    mBeziers->SetBezierColorsForAnySpriteArray(preferences.getData("gBezierAnySpriteColors"));
    mBeziers->SetBezierColorsForSpriteLighArray(preferences.getData("gBezierSpriteLightColors"));
    // A missing width keeps the window's own; reading it regardless would set a value nobody
    // stored.
    if (preferences.contains("beziersLeftSplitViewWidth"))
        mBeziers->beziersWindow().SetDrawer(preferences.getInt("beziersLeftSplitViewWidth"));
    CurveCanvasPainter::Colors& colors = mBeziers->beziersView().colors();
    // Colours without a stored entry keep their defaults. The writes go through the pointers
    // straight into the view.
    for (const auto& [key, color] : canvasColors(colors)) {
        if (preferences.contains(key))
            *color = colorOf(preferences.getString(key));
    }
    // Opened last, so that the window first shows with its colours and split in place.
    if (preferences.getBool("beziersWindowOpen"))
        mBeziers->OpenBezierWindow();
}

void CurveWindowPart::writePreferences(Dict& preferences) const
{
    preferences.set("beziersWindowOpen", mBeziers->isOpen());
    preferences.set("beziersLeftSplitViewWidth", mBeziers->beziersWindow().GetBeziersLeftSplitViewWidth());
    preferences.set("gBezierAnySpriteColors", mBeziers->gBezierAnySpriteColors());
    preferences.set("gBezierSpriteLightColors", mBeziers->gBezierSpriteLightColors());
    for (const auto& [key, color] : canvasColors(mBeziers->beziersView().colors()))
        preferences.set(key, GeometryStrings::colorString(
                                 {static_cast<float>(color->redF()), static_cast<float>(color->greenF()),
                                  static_cast<float>(color->blueF()), static_cast<float>(color->alphaF())}));
}
