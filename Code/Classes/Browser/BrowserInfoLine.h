#pragma once

#include <QSize>
#include <QString>

// The information line under the browser's grid: "640 x 480 - 32 bits - 292 KB" for an image,
// "720 x 480 - 01:05 - 30 fps - 4.1 MB" for a movie and "00:07 - 1.2 MB" for a sound.
class BrowserInfoLine
{
public:
    // `bitsPerPixel` 0: the picture reports none.
    static QString forImage(const QSize& size, int bitsPerPixel, const QString& fileSize);
    // An invalid `naturalSize` gives no size text, a `framesPerSecond` of 0 no frame-rate text.
    static QString forMovie(const QSize& naturalSize, double durationSeconds, double framesPerSecond,
                            const QString& fileSize);

    // Days, hours, minutes and seconds joined by ":", without the leading zero components but always with
    // minutes and seconds: "00:05", "01:05", "01:02:03".
    static QString durationText(double seconds);
    // "30 fps - ", "29.97 fps - ", empty for 0.
    static QString frameRateText(double framesPerSecond);
};
