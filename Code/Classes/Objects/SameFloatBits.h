#pragma once

#include <cstddef>
#include <cstring>

// Whether `count` floats hold the same bits as the ones last sent. State kept to skip a GL call is compared
// this way: a value that differs in any bit (a negative zero, a NaN) is sent again, where == would take -0
// for 0 and never match a NaN.
inline bool sameFloatBits(const float* a, const float* b, std::size_t count)
{
    return std::memcmp(a, b, count * sizeof(float)) == 0;
}
