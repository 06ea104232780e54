#pragma once

#include "PathsAndText/PathNode.h"
#include "PathsAndText/SVGPathDict.h"

#include <vector>

// ImportPaths' conversion of SVG outlines into path nodes: every subpath becomes a path of one node per
// element (a close becomes a line back to the start unless the outline is already there), centred on the
// middle of all the outlines' points, in the plane z = 0, each segment's controls on the node that starts
// it. Answers no paths when no outline has two elements.
class PathOutlineImport
{
public:
    static std::vector<PathEntry> pathsFromOutlines(const std::vector<SVGPathDict>& outlines);

private:
    static std::vector<BezierPath> splitIntoOutlines(const std::vector<SVGPathDict>& sources);
    static PathEntry pathFromOutline(const BezierPath& outline, const QPointF& centre);
};
