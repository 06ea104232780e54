/*
 * Turns stored arrays of node dictionaries into path entries and back, node by node and vector by
 * vector. Reading passes each number through boundedOrZero() and spends one node budget across all
 * paths, whereas writing copies the values as they are. Tangent and reached record are not
 * written, since a rebuild derives them.
 */
#include "PathsAndText/PathArchive.h"

#include <algorithm>
#include <cmath>

namespace {
// The finite test has to come first, because std::clamp hands a NaN back unchanged.
float boundedOrZero(float value)
{
    return std::isfinite(value) ? std::clamp(value, -kMaxPathCoordinate, kMaxPathCoordinate) : 0.0f;
}
} // namespace

std::vector<PathEntry> PathArchive::readPaths(const ValueArray& pathsArray)
{
    std::vector<PathEntry> paths;
    int nodesLeft = kMaxNodes;
    for (const Value& pathValue : pathsArray) {
        if (int(paths.size()) >= kMaxPaths)
            break;
        PathEntry& path = paths.emplace_back();
        if (!pathValue.isArray())
            continue;
        for (const Value& nodeValue : pathValue.array()) {
            // The budget is shared by all paths: once it is spent, the remaining arrays still
            // yield entries, though empty ones, so path indices hold up to kMaxPaths.
            if (nodesLeft-- <= 0)
                break;
            path.nodes.push_back(readNode(nodeValue.isDict() ? nodeValue.dict() : Dict()));
            // The first node's stored length stays out of the sum: stored lengths 5, 3, 4 give a
            // path length of 7.
            path.pathLength += path.nodes.size() == 1 ? 0.0 : path.nodes.back().length;
        }
        if (!path.nodes.empty())
            path.nodes.front().length = 0.0;
    }
    return paths;
}

PathNode PathArchive::readNode(const Dict& nodeDict)
{
    PathNode node;
    node.point = readVector(nodeDict.getDict("po"));
    node.control1 = readVector(nodeDict.getDict("c1"));
    node.control2 = readVector(nodeDict.getDict("c2"));
    node.length = boundedOrZero(nodeDict.getFloat("le"));
    node.twist = boundedOrZero(nodeDict.getFloat("an"));
    return node;
}

PathVector PathArchive::readVector(const Dict& vectorDict)
{
    return {boundedOrZero(vectorDict.getFloat("x")), boundedOrZero(vectorDict.getFloat("y")),
            boundedOrZero(vectorDict.getFloat("z"))};
}

ValueArray PathArchive::writePaths(const std::vector<PathEntry>& paths)
{
    ValueArray pathsArray;
    for (const PathEntry& path : paths) {
        ValueArray nodes;
        for (const PathNode& node : path.nodes)
            nodes.push_back(writeNode(node));
        pathsArray.push_back(std::move(nodes));
    }
    return pathsArray;
}

Dict PathArchive::writeNode(const PathNode& node)
{
    return Dict{{"po", writeVector(node.point)},
                {"c1", writeVector(node.control1)},
                {"c2", writeVector(node.control2)},
                {"le", static_cast<float>(node.length)},
                {"an", node.twist}};
}

Dict PathArchive::writeVector(const PathVector& vector)
{
    return Dict{{"x", vector[0]}, {"y", vector[1]}, {"z", vector[2]}};
}
