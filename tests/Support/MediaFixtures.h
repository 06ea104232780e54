#pragma once

#include <QImage>
#include <QSize>
#include <QString>
#include <QStringList>

// Media files made by the ffmpeg and ffprobe programs for the media tests, and reference answers from them.
class MediaFixtures
{
public:
    // Runs ffmpeg quietly with the arguments; answers whether it succeeded.
    static bool ffmpeg(const QStringList& arguments);
    // A movie of `seconds` with burned-in frame numbers (testsrc2) at `rate` frames per second, a key frame
    // every `keyInterval` frames, and a 440 Hz tone unless `withSound` is false.
    static QString makeMovie(const QString& folder, const QString& name, QSize size, int rate, double seconds,
                             int keyInterval, bool withSound = true);
    // A sound file of a sine tone of `frequency` Hz lasting `seconds`, 48 kHz stereo 16-bit PCM, at ffmpeg's
    // sine amplitude of 1/8 of full scale.
    static QString makeTone(const QString& folder, const QString& name, int frequency, double seconds);
    // A 32 x 24 movie of `seconds` at `rate` frames per second with three sound tracks of 440, 660 and 880 Hz,
    // the middle one switched off, as a movie editor leaves a track it keeps but does not play. Empty on failure.
    static QString makeThreeToneMovie(const QString& folder, const QString& name, int rate, double seconds);
    // The frame `ffmpeg -ss T -i file -frames:v 1` extracts, as ARGB32.
    static QImage referenceFrame(const QString& moviePath, double seconds, const QString& scratchFolder);
    // What ffprobe says of the file: the container's duration in seconds and the first picture's size.
    static double probedDuration(const QString& path);
    static QSize probedSize(const QString& path);
    // A copy of the file cut to `fraction` of its bytes.
    static QString truncatedCopy(const QString& path, double fraction, const QString& copyPath);
    // A copy with `count` bytes overwritten by a fixed pattern from `fraction` of the file on.
    static QString damagedCopy(const QString& path, double fraction, int count, const QString& copyPath);
    // A copy whose first `count` picture packets (every one when `count` is negative) are overwritten by a
    // byte pattern holding no start code or marker of any picture format. Empty on failure.
    static QString garbledPictureCopy(const QString& path, int count, const QString& copyPath);

private:
    static QString probe(const QString& path, const QStringList& entries);
};
