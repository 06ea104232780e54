#pragma once

#include "PathsAndText/SVGPathDict.h"

#include <vector>

// Prepares the outlines of an SVG drawing for extrusion: a shape drawn once filled and once stroked
// becomes one outline with both colours, and every sub-path becomes a closed outline of its own.
class ExtrudeOutlines
{
public:
    // The same elements reaching the same points to two decimals (truncated).
    static bool isEqualToPath(const SVGPathDict& first, const SVGPathDict& second);
    // Merges equal outlines into the first of them, which takes the colours it lacks; an outline with a
    // fill and no stroke then takes its fill as stroke, so it gets walls.
    static std::vector<SVGPathDict> eliminateDuplicatedPaths(std::vector<SVGPathDict> outlines);
    // One outline per sub-path, closed by a line back to its start instead of a close element; outlines
    // without any colour, and a lone trailing move, are dropped.
    static std::vector<SVGPathDict> eliminateUnclosedPaths(const std::vector<SVGPathDict>& outlines);
};
