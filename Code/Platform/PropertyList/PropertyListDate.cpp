/*
 * Shifts between Qt's milliseconds since 1970 and a signed 32-bit count of seconds, refusing dates
 * that count cannot hold.
 */
#include "Platform/PropertyList/PropertyListDate.h"

#include <limits>

namespace {

constexpr int64_t referenceDateMSecs = 978307200000LL;

int64_t floorDiv(int64_t a, int64_t b)
{
    // Division truncates toward zero: -1500 / 1000 gives -1 with a remainder, so q - 1 answers -2,
    // the second the instant falls in.
    const int64_t q = a / b;
    return (a % b != 0 && (a < 0) != (b < 0)) ? q - 1 : q;
}

} // namespace

std::optional<int32_t> PropertyListDate::secondsFor(const QDateTime& date)
{
    if (!date.isValid())
        return std::nullopt;
    const int64_t seconds = floorDiv(date.toMSecsSinceEpoch() - referenceDateMSecs, 1000);
    if (seconds < std::numeric_limits<int32_t>::min() || seconds > std::numeric_limits<int32_t>::max())
        return std::nullopt;
    return static_cast<int32_t>(seconds);
}

QDateTime PropertyListDate::fromSeconds(int32_t seconds)
{
    return QDateTime::fromMSecsSinceEpoch(referenceDateMSecs + int64_t{seconds} * 1000, Qt::UTC);
}
