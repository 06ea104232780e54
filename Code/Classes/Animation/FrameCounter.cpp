#include "Animation/FrameCounter.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

constexpr float kMaxSeconds = 9999.0f;

QString formatFrames(int frame)
{
    char text[32];
    std::snprintf(text, sizeof text, "%07.0f", double(std::clamp(frame, 0, FrameCounter::kMaxFrames)));
    return QString::fromLatin1(text);
}

QString formatSeconds(int frame)
{
    float seconds = float(std::max(frame, 0)) / 60.0f;
    if (seconds > kMaxSeconds)
        seconds = kMaxSeconds + (seconds - std::floor(seconds));
    char text[32];
    std::snprintf(text, sizeof text, "%07.02f", double(seconds));
    return QString::fromLatin1(text);
}

} // namespace

QString FrameCounter::CounterText(int frame, int rulerUnits)
{
    return rulerUnits == 0 ? formatFrames(frame) : formatSeconds(frame);
}

void FrameCounter::Reset(int rulerUnits)
{
    mRulerUnits = rulerUnits;
    mIndexes.fill(0);
    if (showsSeconds())
        mIndexes[kPointPosition] = kPointIndex;
    mText = CounterText(0, rulerUnits);
}

void FrameCounter::SetCounter(int frame)
{
    mText = CounterText(frame, mRulerUnits);
    for (int position = 0; position < kDigits && position < mText.size(); ++position) {
        if (showsSeconds() && position == kPointPosition)
            continue;
        const int index = mText.at(position).toLatin1() - '0';
        if (index == mIndexes[position])
            continue;
        mIndexes[position] = index;
        if (mDigitChanged)
            mDigitChanged(position, index);
    }
}
