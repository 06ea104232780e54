/*
 * Takes floats to document reals by way of decimal text and back, replacing infinities and NaN
 * both ways.
 */
#include "Objects/FloatValue.h"

#include <charconv>
#include <cmath>

Value FloatValue::of(float value)
{
    if (!std::isfinite(value))
        return Value(0.0);
    char text[64];
    const auto written = std::to_chars(text, text + sizeof(text), value);
    // Stays the result if parsing fails, since from_chars then leaves it unchanged.
    double widened = static_cast<double>(value);
    std::from_chars(text, written.ptr, widened);
    return Value(widened);
}

float FloatValue::finite(const Dict& dict, const QString& key, float missing)
{
    const float value = dict.getFloat(key, missing);
    return std::isfinite(value) ? value : missing;
}
