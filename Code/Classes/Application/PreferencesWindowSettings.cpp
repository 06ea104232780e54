/*
 * Moves settings between the preferences dictionary, the globals the stage draws with and the
 * Values copy the window's controls work on. Opening the window fills a Values from the
 * dictionary. The two Choose methods change only globals, and PreferencesApply() then either
 * writes everything to the dictionary and saves it or resets those globals from the dictionary.
 */
#include "Application/PreferencesWindowSettings.h"

#include "Application/ApplicationGlobals.h"
#include "Application/ZTPreferences.h"
#include "Objects/AnimationGlobals.h"
#include "Objects/FrameDrawingGlobals.h"
#include "Objects/SelectionColors.h"
#include "Platform/Geometry/GeometryStrings.h"

namespace {

RGBAColor currentSelectionColor()
{
    return RGBAColor{gSelectionColor[0], gSelectionColor[1], gSelectionColor[2], gSelectionColor[3]};
}

void setSelectionColor(const RGBAColor& color)
{
    gSelectionColor[0] = color.r;
    gSelectionColor[1] = color.g;
    gSelectionColor[2] = color.b;
    gSelectionColor[3] = color.a;
}

} // namespace

PreferencesWindowSettings::PreferencesWindowSettings(ZTPreferences& preferences) : mPreferences(preferences)
{
}

PreferencesWindowSettings::Values PreferencesWindowSettings::OpenPreferencesWindow() const
{
    const Dict& dict = mPreferences.gPrefDict();
    Values values;
    values.scrollSpriteDuringPlayback = dict.getBool("genScrollSpriteDuringPlayback");
    values.spritesRulerUnits = dict.getInt("genSpritesRulerUnits");
    values.selectionColor = GeometryStrings::colorFromString(dict.getString("genSelectionColorStr"));
    // A dictionary without this key yields the width in use at the moment.
    values.wireframeLineWidth = dict.getFloat("genWireframeLineWidth", gWireframeLineWidth);
    values.importFileMode = dict.getInt("importFileMode");
    values.save2DTextAsImage = dict.getBool("expSave2DTextAsImage");
    values.saveQuickLookPreview = dict.getBool("expSaveQuickLookPreview", true);
    values.updatesFrequency = dict.getInt("updatesFrequency");
    values.updatesLastCheckDate = dict.getDate("updatesLastCheckDate");
    return values;
}

void PreferencesWindowSettings::ChooseSelectionColor(const RGBAColor& color)
{
    // The dictionary is left alone here, because its old colour string is what Cancel restores
    // from.
    setSelectionColor(color);
}

void PreferencesWindowSettings::ChooseWireframeLineWidth(float width)
{
    gWireframeLineWidth = width;
}

void PreferencesWindowSettings::PreferencesApply(int tag, const Values& values)
{
    Dict& dict = mPreferences.gPrefDict();
    // The test is against the OK tag alone, so closing with an unknown tag also restores the
    // stored values and returns before anything is written or saved.
    if (tag != kOKTag) {
        setSelectionColor(GeometryStrings::colorFromString(dict.getString("genSelectionColorStr")));
        gWireframeLineWidth = dict.getFloat("genWireframeLineWidth", gWireframeLineWidth);
        return;
    }
    dict.set("genScrollSpriteDuringPlayback", values.scrollSpriteDuringPlayback);
    dict.set("genSpritesRulerUnits", values.spritesRulerUnits);
    // The receiver is optional; calling an empty std::function would throw.
    if (mSetSpriteRulerUnits)
        mSetSpriteRulerUnits(values.spritesRulerUnits);
    // The colour is taken from the live global and values.selectionColor is not read, so a new
    // colour must have gone through ChooseSelectionColor() before OK. The line width below works
    // the other way round: it comes from the values and overwrites the global.
    dict.set("genSelectionColorStr", GeometryStrings::colorString(currentSelectionColor()));
    gWireframeLineWidth = values.wireframeLineWidth;
    dict.set("genWireframeLineWidth", static_cast<double>(values.wireframeLineWidth));
    dict.set("importFileMode", values.importFileMode);
    dict.set("expSave2DTextAsImage", values.save2DTextAsImage);
    dict.set("expSaveQuickLookPreview", values.saveQuickLookPreview);
    dict.set("updatesFrequency", values.updatesFrequency);
    // What the user chose survives a crash.
    mPreferences.SavePreferences();
}

bool PreferencesWindowSettings::validateMenuItem(int tag)
{
    // Tags other than the Preferences item's are always enabled, exporting or not.
    return !(tag == kPreferencesMenuItemTag && gIsExporting);
}

QString PreferencesWindowSettings::LastCheckDateText(const QDateTime& date)
{
    // The conversion to local time comes before formatting because it can change the day: a check
    // at 23:30 UTC shows the next day's date one hour further east.
    return date.isValid() ? date.toLocalTime().toString(QStringLiteral("MM/dd/yy")) : QString();
}
