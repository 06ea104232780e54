/*
 * Switches the ruler unit and keeps the default sprite length and the inspector's label in step
 * with it.
 */
#include "Animation/SpriteRulerUnits.h"

#include "Animation/InspectorHooks.h"
#include "Animation/PlaybackClockGlobals.h"

#include <QCoreApplication>

int gDefaultSpriteDuration = SpriteRulerUnits::kTicksSpriteDuration;

bool SpriteRulerUnits::SetSpriteRulerUnits(int units)
{
    const int normalized = units == kTicks ? kTicks : kSeconds;
    // Compared after normalizing, so 5 while seconds are in force changes nothing, whereas the
    // unset -1 differs from both units.
    if (normalized == gSpriteRulerUnits)
        return false;
    gSpriteRulerUnits = normalized;
    gDefaultSpriteDuration = normalized == kSeconds ? kSecondsSpriteDuration : kTicksSpriteDuration;
    // rulerUnitLabel reads gSpriteRulerUnits, so the new unit must be stored first.
    InspectorHooks::current().SetMeasurementUnits(rulerUnitLabel());
    return true;
}

const char* SpriteRulerUnits::rulerUnitName()
{
    return gSpriteRulerUnits == kSeconds ? "Seconds" : "Ticks";
}

QString SpriteRulerUnits::rulerUnitLabel()
{
    return QCoreApplication::translate("SpriteRulerUnits", rulerUnitName());
}
