#pragma once

#include "PathsAndText/PathNode.h"
#include "Platform/PropertyList/Value.h"

#include <vector>

// The paths of a path object in its dictionaries ("mPathsArray"): an array per path of node dictionaries
// {"po", "c1", "c2": {"x", "y", "z"}, "le": length, "an": twist}. The dictionaries come from documents and
// the pasteboard, so counts are bounded, a coordinate that is no finite number reads as 0 and the others
// are kept within kMaxPathCoordinate.
class PathArchive
{
public:
    // Every node may start a path of its own (a lone move of an SVG outline does).
    static constexpr int kMaxNodes = 1 << 20;
    static constexpr int kMaxPaths = kMaxNodes;

    // SetPathsArray's reading: one entry per inner array (an empty one stays an empty path), the first
    // node's length forced to 0 and each path's length the sum of its nodes' stored lengths. What lies
    // beyond the bounds is left out; what is not an array reads as an empty path.
    static std::vector<PathEntry> readPaths(const ValueArray& pathsArray);
    // GetPathsArray.
    static ValueArray writePaths(const std::vector<PathEntry>& paths);

private:
    static PathNode readNode(const Dict& nodeDict);
    static PathVector readVector(const Dict& vectorDict);
    static Dict writeNode(const PathNode& node);
    static Dict writeVector(const PathVector& vector);
};
