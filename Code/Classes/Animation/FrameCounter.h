#pragma once

#include <QString>

#include <array>
#include <functional>

// The seven-digit frame counter of the timeline window: the current frame as "0000123" when the rulers count
// frames, or as seconds "0012.50" otherwise. Each position holds an image index (0-9 a digit, 10 the point);
// a position is re-imaged only when its index changes, because the counter is set on every tick.
class FrameCounter
{
public:
    static constexpr int kDigits = 7;
    static constexpr int kPointIndex = 10;
    // In seconds the point is the fifth position and never changes.
    static constexpr int kPointPosition = 4;
    static constexpr int kMaxFrames = 9999999;

    using DigitChanged = std::function<void(int position, int imageIndex)>;
    using CounterReset = std::function<void()>;

    // The counter text for a frame in the given ruler units (0 frames, anything else seconds).
    static QString CounterText(int frame, int rulerUnits);

    // Starts over at zeros in the given units, as after InitCounterDisplay, and tells the reset handler: the
    // units may have changed, and with them the digits' places and the point.
    void Reset(int rulerUnits);
    void SetCounter(int frame);

    int rulerUnits() const { return mRulerUnits; }
    const std::array<int, kDigits>& counter_indexes() const { return mIndexes; }
    QString counter_str() const { return mText; }
    void setDigitChangedHandler(DigitChanged handler) { mDigitChanged = std::move(handler); }
    void setResetHandler(CounterReset handler) { mReset = std::move(handler); }

private:
    bool showsSeconds() const { return mRulerUnits != 0; }

    int mRulerUnits = 0;
    std::array<int, kDigits> mIndexes{};
    QString mText;
    DigitChanged mDigitChanged;
    CounterReset mReset;
};
