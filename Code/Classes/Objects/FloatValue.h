#pragma once

#include "Platform/PropertyList/Value.h"

// Writes single-precision fields as reals. The double nearest to the float's shortest decimal form is
// stored (0.1f as 0.1, not 0.100000001490116), so a value read from a document and written back is the
// same real.
class FloatValue
{
public:
    static Value of(float value);
    // A stored field as a float, or `missing` when the key is absent or its value is not finite as a float.
    static float finite(const Dict& dict, const QString& key, float missing);
};
