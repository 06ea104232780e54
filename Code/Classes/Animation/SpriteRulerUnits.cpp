#include "Animation/SpriteRulerUnits.h"

#include "Animation/PlaybackClockGlobals.h"

int gDefaultSpriteDuration = SpriteRulerUnits::kTicksSpriteDuration;

bool SpriteRulerUnits::SetSpriteRulerUnits(int units)
{
    const int normalized = units == kTicks ? kTicks : kSeconds;
    if (normalized == gSpriteRulerUnits)
        return false;
    gSpriteRulerUnits = normalized;
    gDefaultSpriteDuration = normalized == kSeconds ? kSecondsSpriteDuration : kTicksSpriteDuration;
    return true;
}

const char* SpriteRulerUnits::rulerUnitName()
{
    return gSpriteRulerUnits == kSeconds ? "Seconds" : "Ticks";
}
