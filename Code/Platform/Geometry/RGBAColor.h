#pragma once

// A colour as documents and preferences store it: calibrated red, green, blue and alpha, each
// normally between 0 and 1. A plain value so model code can carry colours without QtGui's QColor.
// Its text form is the colour string of GeometryStrings.
struct RGBAColor
{
    float r = 0.0f;
    float g = 0.0f;
    float b = 0.0f;
    float a = 0.0f;

    bool operator==(const RGBAColor&) const = default;
};
