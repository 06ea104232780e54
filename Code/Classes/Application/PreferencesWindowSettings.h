#pragma once

#include "Platform/Geometry/RGBAColor.h"

#include <QDateTime>
#include <QString>

#include <functional>

class ZTPreferences;

// What the Preferences window shows and changes, kept apart from its widgets. The selection colour and
// the wire-frame line width take effect on the stage while the window is open; everything reaches the
// preferences only when the window is closed with OK, and Cancel takes the two live values back to the
// stored ones. OK writes the preferences file at once, so a crash loses nothing chosen there.
class PreferencesWindowSettings
{
public:
    struct Values
    {
        bool scrollSpriteDuringPlayback = false;
        int spritesRulerUnits = 0;
        RGBAColor selectionColor;
        float wireframeLineWidth = 0.5f;
        int importFileMode = 0;
        bool save2DTextAsImage = false;
        bool saveQuickLookPreview = true;
        int updatesFrequency = 0;
        QDateTime updatesLastCheckDate;
    };

    // The button that keeps the changes; any other tag cancels them.
    static constexpr int kOKTag = 1;
    static constexpr int kCancelTag = 0;
    // The menu item that opens the window; an export in progress disables it.
    static constexpr int kPreferencesMenuItemTag = 1003;

    explicit PreferencesWindowSettings(ZTPreferences& preferences);

    // The values the controls show when the window opens.
    Values OpenPreferencesWindow() const;
    void ChooseSelectionColor(const RGBAColor& color);
    void ChooseWireframeLineWidth(float width);
    void PreferencesApply(int tag, const Values& values);

    static bool validateMenuItem(int tag);
    // The last-check field's text: the date as month/day/two-digit year, empty without a date.
    static QString LastCheckDateText(const QDateTime& date);

    // The timeline's SetSpriteRulerUnits, told the units chosen with OK.
    void setSpriteRulerUnitsReceiver(std::function<void(int)> receiver)
    {
        mSetSpriteRulerUnits = std::move(receiver);
    }

private:
    ZTPreferences& mPreferences;
    std::function<void(int)> mSetSpriteRulerUnits;
};
