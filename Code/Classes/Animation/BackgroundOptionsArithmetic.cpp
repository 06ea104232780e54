/*
 * Works out by tag how a background option's control behaves. limits(), unit() and defaultValue()
 * are plain lookups that share no state, and draggedValue() combines the first two: it scales the
 * drag by the modified unit, then clamps to the range.
 */
#include "Animation/BackgroundOptionsArithmetic.h"

#include <algorithm>

namespace BackgroundOptionsArithmetic {

namespace {

constexpr float kBackgroundOptionHuge = 1e9f;
// The tile counts the background keeps in its grid modes.
constexpr float kMinRepeat = 1.0f;
constexpr float kMaxRepeat = 256.0f;

// A tag missing from a switch below takes that switch's default branch, so a new control needs a
// look at all three.
enum Tag
{
    kOriginX = 2004,
    kOriginY = 2005,
    kSizeX = 2006,
    kSizeY = 2007,
    kMovieStart = 2010,
    kAngle = 2015,
    kMovieDuration = 2016,
    kTileGap = 2018,
    kScaleX = 2020,
    kScaleY = 2021,
    kMovieVolume = 2022
};

} // namespace

ValueControlArithmetic::Limits limits(int tag)
{
    switch (tag) {
    case kOriginX:
    case kOriginY:
        return {-100, 100, false};
    // The size controls set tile counts, which the background keeps within these.
    case kSizeX:
    case kSizeY:
        return {kMinRepeat, kMaxRepeat, false};
    case kMovieStart:
    case kMovieDuration:
        return {0, kBackgroundOptionHuge, false};
    case kAngle:
        return {-kBackgroundOptionHuge, kBackgroundOptionHuge, false};
    case kTileGap:
        return {0, 1, false};
    case kMovieVolume:
        return {0, 255, false};
    default:
        return {-kBackgroundOptionHuge, kBackgroundOptionHuge, true};
    }
}

float unit(int tag)
{
    switch (tag) {
    case kMovieStart:
    case kAngle:
    case kMovieDuration:
    case kMovieVolume:
        return 1.0f;
    case kTileGap:
        return 0.001f;
    // Origin, size and scale land here: a drag of 100 points changes them by 1.
    default:
        return 0.01f;
    }
}

float defaultValue(int tag)
{
    switch (tag) {
    case kSizeX:
    case kSizeY:
    case kScaleX:
    case kScaleY:
        // For the sizes, 0 would lie outside their range of 1 to 256.
        return 1.0f;
    default:
        return 0.0f;
    }
}

float factor(int tag, Qt::KeyboardModifiers modifiers)
{
    return ValueControlArithmetic::modifiedStep(unit(tag), modifiers);
}

float draggedValue(int tag, float base, float d, Qt::KeyboardModifiers modifiers)
{
    const ValueControlArithmetic::Limits range = limits(tag);
    // For the tile gap, base 0.5 and d 100 give 0.5 + 100 × 0.001 = 0.6; with Control the sum is
    // 1.5 and the clamp gives 1.
    return std::clamp(base + d * factor(tag, modifiers), range.minValue, range.maxValue);
}

} // namespace BackgroundOptionsArithmetic
