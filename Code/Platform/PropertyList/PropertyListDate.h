#pragma once

#include <QDateTime>

#include <cstdint>
#include <optional>

// Property-list dates count seconds from the start of 2001, UTC. They are kept to the whole second,
// rounded down, and within what libplist 2.2 can read back (a signed 32-bit count of seconds, from
// December 1932 to January 2069), so XML and binary lists hold the same instant.
class PropertyListDate
{
public:
    // Nothing for an invalid date or one outside the range.
    static std::optional<int32_t> secondsFor(const QDateTime& date);
    static QDateTime fromSeconds(int32_t seconds);
};
