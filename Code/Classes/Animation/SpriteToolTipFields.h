#pragma once

#include <QString>

// The texts of the timeline's tool tips while a bar is dragged: a bar's start, end and duration, and the
// bar before and after frames are inserted into it, in frames or, when the rulers show seconds, in seconds
// with two decimals.
class SpriteToolTipFields
{
public:
    struct Timing
    {
        QString start;
        QString end;
        QString duration;
    };
    struct Insertion
    {
        Timing before;
        Timing after;
        QString insertionPoint;
        QString inserted;
    };

    static Timing timing(float start, float duration, bool seconds);
    // The bar as it is now, holding the `inserted` frames (negative: deleted) at `insertionPoint`.
    static Insertion insertion(float start, float duration, int insertionPoint, int inserted, bool seconds);
    // The rulers' unit now.
    static bool showsSeconds();

private:
    static QString number(double frames, bool seconds);
};
