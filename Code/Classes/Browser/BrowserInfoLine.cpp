/*
 * Builds the information text from its parts; an optional part carries its own separator, so a
 * missing one leaves no stray dash.
 */
#include "Browser/BrowserInfoLine.h"

#include <QStringList>

#include <cmath>

QString BrowserInfoLine::forImage(const QSize& size, int bitsPerPixel, const QString& fileSize)
{
    QString line = QStringLiteral("%1 x %2").arg(size.width()).arg(size.height());
    if (bitsPerPixel > 0)
        line += QStringLiteral(" - %1 bits").arg(bitsPerPixel);
    return line + QStringLiteral(" - ") + fileSize;
}

QString BrowserInfoLine::forMovie(const QSize& naturalSize, double durationSeconds, double framesPerSecond,
                                  const QString& fileSize)
{
    const QString sizeText =
        naturalSize.width() >= 1 && naturalSize.height() >= 1
            ? QStringLiteral("%1 x %2 - ").arg(naturalSize.width()).arg(naturalSize.height())
            : QString();
    return sizeText + durationText(durationSeconds) + QStringLiteral(" - ") + frameRateText(framesPerSecond) +
           fileSize;
}

QString BrowserInfoLine::durationText(double seconds)
{
    // Fractions of a second are cut off and a negative duration counts as 0. Infinity and NaN are
    // caught before the cast, whose result would be undefined for them.
    const long long whole = std::isfinite(seconds) && seconds > 0 ? static_cast<long long>(seconds) : 0;
    const QStringList components = {QString::number(whole / 86400),
                                    QStringLiteral("%1").arg(whole / 3600 % 24, 2, 10, QChar('0')),
                                    QStringLiteral("%1").arg(whole / 60 % 60, 2, 10, QChar('0')),
                                    QStringLiteral("%1").arg(whole % 60, 2, 10, QChar('0'))};
    // The loop stops before the last two components. 65 seconds give 0, 00, 01, 05 and become
    // "01:05"; 90061 seconds keep their day and become "1:01:01:01".
    qsizetype first = 0;
    while (first < components.size() - 2 && components.at(first).toInt() == 0)
        ++first;
    return components.mid(first).join(':');
}

QString BrowserInfoLine::frameRateText(double framesPerSecond)
{
    if (!(framesPerSecond > 0) || !std::isfinite(framesPerSecond))
        return QString();
    // 25.005 leaves 0.005 after the point and shows as 25, while 29.97 leaves 0.97 and keeps two
    // decimals.
    if (framesPerSecond - std::trunc(framesPerSecond) < 0.01)
        return QString::asprintf("%.0f fps - ", framesPerSecond);
    return QString::asprintf("%.2f fps - ", framesPerSecond);
}
