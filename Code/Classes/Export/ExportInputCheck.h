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
        kFrameRate,
        kNoFiles,
        kNoPath,
        kNoFolder,
        kNotAFile
    };

    enum Kind
    {
        kMovie,
        kImageSequence
    };

    struct Problem
    {
        Failure failure;
        QString title;
        QString message;
    };

    // What a dialog asks to export: its settings as they would run, and where they would be written.
    struct Request
    {
        Kind kind = kMovie;
        int width = 0;
        int height = 0;
        int from = 0;
        int to = 0;
        int endTime = 0;
        double framesPerSecond = 0.0;
        QString path;
        // The file of the export with the longest name, when that is not `path` (an image sequence's files
        // add their counter and extension to it).
        QString longestFile = {};
    };

    // A valid range at a rate of 1 or more always has a frame to export.
    static std::optional<Problem> check(int width, int height, int from, int to, int endTime,
                                        double framesPerSecond);
    // The checks above; for an image sequence, a file to write at the rate; then a place to write to.
    static std::optional<Problem> check(const Request& request);
    // The folder of the request's path exists and takes new files, and the path names a file that can be
    // made there: a name, not a folder, and not longer than a file name may be. Asked again as a run starts,
    // since the folder may go between the dialog and the run, and every frame would then fail.
    static std::optional<Problem> checkDestination(const Request& request);
    // What a dialog's Export button does before the dialog closes: the first problem is told to the user
    // (a beep and an alert) and answered; nothing when the export can go.
    static std::optional<Failure> tellProblem(const Request& request);
};
