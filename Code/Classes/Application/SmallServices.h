#pragma once

#include "RGBAColor.h"

#include <QRectF>
#include <QString>

#include <cstdint>
#include <functional>

// Small questions the application controller answers for the whole program: colours from their
// strings, codec codes as text, and whether a click completes a double click.
class SmallServices
{
public:
    // A source of monotonic time in milliseconds; the default is the system's steady clock.
    using Clock = std::function<int64_t()>;

    explicit SmallServices(Clock clock = Clock());

    static RGBAColor GetColorFromString(const QString& colorString);
    static RGBAColor GetColorFromRect(const QRectF& rect);
    static QString CodecTypeToString(uint32_t code);

    // YES when less than 0.3 s passed since the last click that was not part of a double click;
    // that click's time stays, so a third quick click is measured from the first.
    bool isDoubleClick();

private:
    Clock mClock;
    bool mHasClick = false;
    int64_t mDoubleClickTime = 0;
};
