#pragma once

#include "Platform/Geometry/BezierPath.h"
#include "Platform/Geometry/RGBAColor.h"

#include <optional>

// One outline read from an SVG file: its Bezier path in SVG user units (line width from "stroke-width")
// and the colours its element names. A fill without a colour differs from no fill attribute at all, so
// both colours are optional.
struct SVGPathDict
{
    BezierPath path;
    std::optional<RGBAColor> fillColor;
    std::optional<RGBAColor> strokeColor;
    bool operator==(const SVGPathDict&) const = default;
};
