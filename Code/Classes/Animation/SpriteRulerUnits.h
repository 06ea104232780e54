#pragma once

#include <QString>

// The length of a new sprite: 800 frames while the rulers count ticks, 720 (twelve seconds) while they
// count seconds.
extern int gDefaultSpriteDuration;

// The time unit of the timeline's and the curve window's rulers and of the frame counter (gSpriteRulerUnits:
// -1 not set yet, 0 ticks, 1 seconds).
class SpriteRulerUnits
{
public:
    static constexpr int kTicks = 0;
    static constexpr int kSeconds = 1;
    static constexpr int kTicksSpriteDuration = 800;
    static constexpr int kSecondsSpriteDuration = 720;

    // Any value but 0 means seconds. True when the unit changed (the rulers and the counter then follow; the
    // inspector is told at once); the same unit again changes nothing.
    static bool SetSpriteRulerUnits(int units);
    // "Ticks" or "Seconds", the ruler unit names.
    static const char* rulerUnitName();
    // The same, as the user reads it.
    static QString rulerUnitLabel();
};
