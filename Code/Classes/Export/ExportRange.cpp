/*
 * Repairs a range against the document's length and bounds what a field accepts.
 */
#include "Export/ExportRange.h"

#include <algorithm>
#include <limits>

ExportRange ExportRange::madeValid(int first, int last, int endTime)
{
    if (first < 0)
        first = 0;
    // Settled before the comparison below: 50 to -1 with an end of 100 becomes 50 to 100.
    if (last < 0 || last > endTime)
        last = endTime;
    if (first > last || first > endTime)
        return {0, endTime};
    return {first, last};
}

int ExportRange::FieldMaximum(int endTime)
{
    constexpr long long kRoomPastTheEnd = 10;
    // Multiplied in 64 bits, so the cap applies before any overflow.
    return int(std::min<long long>(kRoomPastTheEnd * std::max(endTime, 1), std::numeric_limits<int>::max()));
}
