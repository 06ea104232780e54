#pragma once

#include <array>
#include <vector>

using PathVector = std::array<float, 3>;

// Node coordinates and twists stay within this: lengths, curve derivatives and squared distances of larger
// ones overflow single precision, and the tables and frames derived from them would go non-finite.
inline constexpr float kMaxPathCoordinate = 1e12f;

// One node of a path. Segment i of a path runs from node i to node i + 1 through node i's two controls, so
// a node's incoming control is control 2 of its predecessor. Length, tangent and reached record are derived
// by each rebuild and never stored.
struct PathNode
{
    PathVector point{};
    PathVector control1{};
    PathVector control2{};
    // The polyline length from the start of the first path to this node, over all paths in order.
    double length = 0.0;
    PathVector tangent{};
    // Twist of the profile and of followers at this node, in degrees.
    float twist = 0.0f;
    // The first time-code record that lies beyond this node's segment.
    int reachedRecord = 0;
};

// One path: a chain of nodes (none after deletions is allowed) and its cumulative length at its end.
struct PathEntry
{
    std::vector<PathNode> nodes;
    double pathLength = 0.0;

    int nodeCount() const { return static_cast<int>(nodes.size()); }
};

// One record of the tables a rebuild derives from the nodes.
struct PathSample
{
    PathVector point{};
    PathVector tangent{};
    PathVector frameTangent{};
    PathVector frameNormal{};
    PathVector frameBinormal{};
    // Cumulative along all paths.
    double length = 0.0;
    // Set on the record after which the next record lies on another path.
    bool breakFlag = false;
    int nodeIndex = 0;
    int pathIndex = 0;
    // Degrees in the time-code table; the extra turn in radians in the fine link table.
    float twist = 0.0f;
};
