#pragma once

#include <QString>

#include <optional>

// The checks an export dialog makes before it closes, in order; the first that fails is told to the user
// and the dialog stays open.
struct ExportInputCheck
{
    enum Failure
    {
        kWidth,
        kHeight,
        kNegativeFrom,
        kToPastTheEnd,
        kFromPastTo,
        kFrameRate
    };

    struct Problem
    {
        Failure failure;
        QString title;
        QString message;
    };

    // A valid range at a rate of 1 or more always has a frame to export.
    static std::optional<Problem> check(int width, int height, int from, int to, int endTime,
                                        double framesPerSecond);
};
