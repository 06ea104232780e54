#pragma once

#include <climits>
#include <cmath>

// Values travel as floats; one that does not fit an int becomes 0 instead of undefined behaviour.
inline int truncatedInt(float value)
{
    if (!std::isfinite(value) || value >= static_cast<float>(INT_MAX) || value <= static_cast<float>(INT_MIN))
        return 0;
    return static_cast<int>(value);
}

// The 8-bit flags of the records keep only the low byte of a truncated value.
inline int truncatedByte(float value)
{
    return static_cast<signed char>(truncatedInt(value));
}
