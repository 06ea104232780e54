/*
 * Turns timeline positions, counted in frames, into tool tip texts. Every value passes through
 * number(), which alone decides between the two units.
 */
#include "Animation/SpriteToolTipFields.h"

#include "Animation/PlaybackClockGlobals.h"
#include "Animation/SpriteRulerUnits.h"

#include <cmath>

namespace {

// Converts frames to seconds: 90 frames read "1.50".
constexpr double kFramesPerSecond = 60.0;

} // namespace

QString SpriteToolTipFields::number(double frames, bool seconds)
{
    if (seconds)
        return QString::asprintf("%.2f", frames / kFramesPerSecond);
    // "%.0f" by itself would round; truncating first makes 12.7 read "12".
    return QString::asprintf("%.0f", std::trunc(frames));
}

SpriteToolTipFields::Timing SpriteToolTipFields::timing(float start, float duration, bool seconds)
{
    return {number(start, seconds), number(double(start) + duration, seconds), number(duration, seconds)};
}

SpriteToolTipFields::Insertion SpriteToolTipFields::insertion(float start, float duration, int insertionPoint,
                                                              int inserted, bool seconds)
{
    // `duration` already includes the change: 100 with 20 inserted was 80 before, and 100 with -20
    // was 120.
    return {timing(start, duration - float(inserted), seconds), timing(start, duration, seconds),
            number(insertionPoint, seconds), number(inserted, seconds)};
}

bool SpriteToolTipFields::showsSeconds()
{
    return gSpriteRulerUnits == SpriteRulerUnits::kSeconds;
}
