/*
 * Turns a frame number into seven characters and reports only the positions whose image index
 * differs from the stored one. Reset picks the units and zeroes the stored indexes; SetCounter
 * then formats each frame in those units and compares it with them. CounterText formats the same
 * way but touches no state.
 */
#include "Animation/FrameCounter.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

constexpr float kMaxSeconds = 9999.0f;

// The counter's characters into `text`; answers how many.
int formatCounter(int frame, int rulerUnits, char (&text)[32])
{
    if (rulerUnits == 0)
        return std::snprintf(text, sizeof text, "%07.0f",
                             double(std::clamp(frame, 0, FrameCounter::kMaxFrames)));
    float seconds = float(std::max(frame, 0)) / 60.0f;
    // Whole seconds stop at 9999 while the fraction keeps running, so the text stays seven wide:
    // frame 600030 is 10000.5 seconds and shows as 9999.50.
    if (seconds > kMaxSeconds)
        seconds = kMaxSeconds + (seconds - std::floor(seconds));
    return std::snprintf(text, sizeof text, "%07.02f", double(seconds));
}

} // namespace

QString FrameCounter::CounterText(int frame, int rulerUnits)
{
    char text[32];
    const int length = formatCounter(frame, rulerUnits, text);
    return QString::fromLatin1(text, std::clamp(length, 0, int(sizeof text) - 1));
}

void FrameCounter::Reset(int rulerUnits)
{
    mRulerUnits = rulerUnits;
    mIndexes.fill(0);
    if (showsSeconds())
        mIndexes[kPointPosition] = kPointIndex;
    mText = CounterText(0, rulerUnits);
    if (mReset)
        mReset();
}

void FrameCounter::SetCounter(int frame)
{
    char text[32];
    const int length = std::clamp(formatCounter(frame, mRulerUnits, text), 0, int(sizeof text) - 1);
    // Set at every tick of playback: a text of the same length is written over in place, without a new one.
    if (mText.size() == length) {
        for (int position = 0; position < length; ++position)
            mText[position] = QLatin1Char(text[position]);
    } else {
        mText = QString::fromLatin1(text, length);
    }
    for (int position = 0; position < kDigits && position < mText.size(); ++position) {
        if (showsSeconds() && position == kPointPosition)
            continue;
        const int index = mText.at(position).toLatin1() - '0';
        if (index == mIndexes[position])
            continue;
        // Stored before the call, so a handler that reads counter_indexes() already finds the new
        // digit.
        mIndexes[position] = index;
        if (mDigitChanged)
            mDigitChanged(position, index);
    }
}
