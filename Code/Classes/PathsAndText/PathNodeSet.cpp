/*
 * Edits the nodes of a set of paths through one selection: a path, a node and the grabbed point of
 * that node. The two handles of a selected node live in different places, its outgoing one in its
 * own control 1 and its incoming one in control 2 of the predecessor, here called the brother, so
 * most edits touch both nodes. SelectNode() keeps the three indices and mHasBrother in step. Edits
 * of the last node of a closed path end by carrying it over to node 0, without which the path
 * would come apart.
 */
#include "PathsAndText/PathNodeSet.h"

#include "Objects/InspectorTag.h"

#include <cmath>

namespace {
float nodeDistance(const PathVector& a, const PathVector& b)
{
    const float dx = a[0] - b[0], dy = a[1] - b[1], dz = a[2] - b[2];
    return std::sqrt(dx * dx + dy * dy + dz * dz);
}

// point + length x the unit direction from point to towards; a handle on its point stays there.
PathVector alongFrom(const PathVector& point, const PathVector& towards, float length)
{
    const float d = nodeDistance(point, towards);
    if (d == 0.0f)
        return point;
    PathVector result;
    for (int i = 0; i < 3; ++i)
        result[i] = point[i] + length * (towards[i] - point[i]) / d;
    return result;
}

void add(PathVector& v, const PathVector& w)
{
    for (int i = 0; i < 3; ++i)
        v[i] += w[i];
}

// Rounds towards zero, not to the nearest ten: 27 gives 20 and -27 gives -20.
float snappedToTens(float value)
{
    return std::trunc(value / 10.0f) * 10.0f;
}
} // namespace

// Replaces the nodes alone. Selection and closed flag stay, so the old indices may lie beyond the
// new nodes until the next SelectNode(); validSelection() is what keeps the accessors from
// following them.
void PathNodeSet::setPaths(std::vector<PathEntry> paths)
{
    mPaths = std::move(paths);
}

void PathNodeSet::releasePaths()
{
    mPaths.clear();
}

bool PathNodeSet::validSelection() const
{
    return mSelectedPathIndex >= 0 && mSelectedPathIndex < int(mPaths.size()) && mSelectedNodeIndex >= 0 &&
           mSelectedNodeIndex < mPaths[mSelectedPathIndex].nodeCount();
}

bool PathNodeSet::isClosedPath(int path) const
{
    return mClosed && path >= 0 && path < int(mPaths.size()) && mPaths[path].nodeCount() >= 2;
}

PathNode* PathNodeSet::selectedNode()
{
    return validSelection() ? &mPaths[mSelectedPathIndex].nodes[mSelectedNodeIndex] : nullptr;
}

const PathNode* PathNodeSet::selectedNode() const
{
    return const_cast<PathNodeSet*>(this)->selectedNode();
}

// mHasBrother implies a node index of at least 1, so the index below cannot become -1.
PathNode* PathNodeSet::selectedBrotherNode()
{
    return validSelection() && mHasBrother ? &mPaths[mSelectedPathIndex].nodes[mSelectedNodeIndex - 1]
                                           : nullptr;
}

const PathNode* PathNodeSet::selectedBrotherNode() const
{
    return const_cast<PathNodeSet*>(this)->selectedBrotherNode();
}

// Takes over a selection, or clears it when an argument is negative or out of range. The undo
// indices are written just for a node index of 0 or more, so SelectNode(-1, -1, -1) clears the
// selection and still leaves the last chosen node on record there. On a closed path node 0 is
// exchanged for the last node before anything is stored.
void PathNodeSet::SelectNode(int node, int path, int point)
{
    if (node >= 0) {
        if (path < 0 || path >= int(mPaths.size()) || node >= mPaths[path].nodeCount())
            node = path = -1;
        else if (node == 0 && isClosedPath(path))
            node = mPaths[path].nodeCount() - 1;
        mSelectedPathIndexByUndo = path;
        mSelectedNodeIndexByUndo = node;
    }
    if (node < 0 || path < 0 || point < 0)
        node = path = point = -1;
    mSelectedNodeIndex = node;
    mSelectedPathIndex = path;
    mSelectedPointIndex = point;
    mHasBrother = path >= 0 && node >= 1;
}

// Moves the selection by step nodes and crosses to the neighbouring path at either end, round the
// list: with three paths, one step back from node 0 of path 0 goes to path (0 + 3 - 1) % 3 = 2, at
// its last node. When that path is empty its last index is -1, which clears the selection.
void PathNodeSet::SelectNextPrevNode(int step)
{
    if (mPaths.empty())
        return;
    const int count = int(mPaths.size());
    int path = mSelectedPathIndex >= 0 && mSelectedPathIndex < count ? mSelectedPathIndex : 0;
    int node = mSelectedNodeIndex + step;
    if (node < 0) {
        path = (path + count - 1) % count;
        node = mPaths[path].nodeCount() - 1;
    } else if (node >= mPaths[path].nodeCount()) {
        path = (path + 1) % count;
        node = 0;
    }
    SelectNode(node, path, kNodePoint);
}

void PathNodeSet::DeleteSelectedNode()
{
    if (!validSelection())
        return;
    const int path = mSelectedPathIndex, node = mSelectedNodeIndex;
    std::vector<PathNode>& nodes = mPaths[path].nodes;
    if (nodes.size() == 1) {
        nodes.clear();
        if (mPaths.size() == 1) {
            releasePaths();
            SelectNode(-1, -1, -1);
            return;
        }
        // The emptied path keeps its entry, so the indices of the other paths do not shift.
        const int previous = path > 0 ? path - 1 : int(mPaths.size()) - 1;
        SelectNode(mPaths[previous].nodeCount() - 1, previous, kNodePoint);
        return;
    }
    const bool closingNode = isClosedPath(path) && node == int(nodes.size()) - 1;
    const int before = node > 0 ? node - 1 : (isClosedPath(path) ? int(nodes.size()) - 1 : -1);
    // With nodes A B C A, deleting the closing A leaves B C B. C's control 2 led into A; it takes
    // A's control 2, which led into B, because C's segment now ends at B.
    if (closingNode && nodes.size() > 2) {
        // The last node of a closed path is its first one too: both go, and the path closes on the next.
        nodes[before].control2 = nodes.front().control2;
        nodes.pop_back();
        nodes.erase(nodes.begin());
        nodes.push_back(nodes.front());
        SelectNode(int(nodes.size()) - 1, path, kNodePoint);
        return;
    }
    // The deleted node's control 2 leads into its successor, so the predecessor, whose segment now
    // ends there, must take it over before the erase.
    if (before >= 0)
        nodes[before].control2 = nodes[node].control2;
    nodes.erase(nodes.begin() + node);
    // After the erase the same index holds the successor; past the end, the new last node is
    // chosen instead.
    if (node >= int(nodes.size()))
        SelectNode(int(nodes.size()) - 1, path, kNodePoint);
    else
        SelectNode(node, path, mSelectedPointIndex);
}

// Closing adds no node: the last node of each path is moved onto the first, and both its handles
// move by the same offset, so their lengths and directions survive. Opening just clears the flag
// and leaves the nodes where they are.
bool PathNodeSet::ClosePath(bool close)
{
    mClosed = close;
    if (!close)
        return false;
    bool moved = false;
    for (PathEntry& path : mPaths) {
        if (path.nodeCount() < 2)
            continue;
        PathNode& last = path.nodes.back();
        PathVector offset;
        for (int i = 0; i < 3; ++i)
            offset[i] = path.nodes.front().point[i] - last.point[i];
        last.point = path.nodes.front().point;
        add(last.control1, offset);
        add(path.nodes[path.nodes.size() - 2].control2, offset);
        moved = true;
    }
    if (!moved)
        return false;
    // mClosed is already set here; a selection resting on node 0 must move to the last node, since
    // copying between the two runs from last to first.
    if (validSelection() && mSelectedNodeIndex == 0)
        SelectNode(mPaths[mSelectedPathIndex].nodeCount() - 1, mSelectedPathIndex, kNodePoint);
    return true;
}

// Added nodes are default ones at the origin. Shrinking does not adjust the selection, which may
// then lie past the end and counts as invalid.
void PathNodeSet::ReallocNodesInPath(int count)
{
    if (mSelectedPathIndex >= 0 && mSelectedPathIndex < int(mPaths.size()) && count >= 0)
        mPaths[mSelectedPathIndex].nodes.resize(count);
}

// Collapses a handle onto its node: which 1 is the node's own control 1, 2 the predecessor's
// control 2. Any other value, or 2 without a predecessor, changes nothing and answers false.
bool PathNodeSet::ZeroOutControlPointPath(int which)
{
    PathNode* node = selectedNode();
    if (!node)
        return false;
    if (which == 1)
        node->control1 = node->point;
    else if (which == 2 && mHasBrother)
        selectedBrotherNode()->control2 = node->point;
    else
        return false;
    copyLastNodeToFirst(mSelectedPathIndex);
    CalculateDistanceControlPoints();
    return true;
}

// Puts other on the far side of point from from, at the given length: point (0, 0, 0), from (3, 4,
// 0) and length 10 give (-6, -8, 0). When from lies on point there is no direction to mirror, and
// dividing by the zero distance would spoil the coordinates, so other goes onto point.
void PathNodeSet::putOpposite(PathVector& other, const PathVector& point, const PathVector& from,
                              float length)
{
    const float d = nodeDistance(point, from);
    if (d == 0.0f) {
        other = point;
        return;
    }
    for (int i = 0; i < 3; ++i)
        other[i] = point[i] - length * (from[i] - point[i]) / d;
}

// The argument names the handle that was just set; the opposite one is turned into line with it
// and keeps its own length.
void PathNodeSet::SetOtherControlPointPosition(int which)
{
    PathNode* node = selectedNode();
    if (!node)
        return;
    PathNode* brother = selectedBrotherNode();
    if (which == 1 && brother)
        putOpposite(brother->control2, node->point, node->control1, nodeDistance(brother->control2, node->point));
    else if (which == 2 && brother)
        putOpposite(node->control1, node->point, brother->control2, nodeDistance(node->control1, node->point));
}

void PathNodeSet::SetDistanceCtr1(float length)
{
    if (PathNode* node = selectedNode())
        node->control1 = alongFrom(node->point, node->control1, length);
}

void PathNodeSet::SetDistanceCtr2(float length)
{
    if (PathNode* brother = selectedBrotherNode())
        brother->control2 = alongFrom(selectedNode()->point, brother->control2, length);
}

// Refreshes the handle lengths that nodeTagValue() shows. SelectNode() and dragPoints() do not do
// this, so current lengths after either of them take a call of this method.
void PathNodeSet::CalculateDistanceControlPoints()
{
    const PathNode* node = selectedNode();
    if (!node)
        return;
    mSelectedCtr1Dist = nodeDistance(node->control1, node->point);
    if (const PathNode* brother = selectedBrotherNode())
        mSelectedCtr2Dist = nodeDistance(brother->control2, node->point);
}

std::optional<float> PathNodeSet::nodeTagValue(int tag) const
{
    const PathNode* node = selectedNode();
    if (!node || tag < InspectorTag::kPathNodeFirst || tag > InspectorTag::kPathNodeLast)
        return std::nullopt;
    // The remainder picks x, y or z, which holds as long as the point, In and Out tags follow one
    // another in groups of three. In tags mean the node's control 1, Out tags the predecessor's
    // control 2.
    const int axis = (tag - InspectorTag::kPathNodeFirst) % 3;
    if (tag < InspectorTag::kPathNodeInX)
        return node->point[axis];
    if (tag < InspectorTag::kPathNodeOutX)
        return node->control1[axis];
    if (tag < InspectorTag::kPathNodeInLength) {
        const PathNode* brother = selectedBrotherNode();
        return brother ? brother->control2[axis] : 0.0f;
    }
    if (tag == InspectorTag::kPathNodeInLength)
        return mSelectedCtr1Dist;
    if (tag == InspectorTag::kPathNodeOutLength)
        return mSelectedCtr2Dist;
    return node->twist;
}

bool PathNodeSet::nodeTagEnabled(int tag) const
{
    if (!selectedNode())
        return false;
    if ((tag >= InspectorTag::kPathNodeOutX && tag < InspectorTag::kPathNodeInLength) ||
        tag == InspectorTag::kPathNodeOutLength)
        return mHasBrother;
    return tag >= InspectorTag::kPathNodeFirst && tag <= InspectorTag::kPathNodeLast;
}

// Carries both handles along by the same change, so the curve keeps its shape at the node. The
// node passed in must be the selected one, because the incoming handle is looked up through the
// selection.
void PathNodeSet::setNodeCoordinate(PathNode& node, int axis, float value)
{
    const float delta = value - node.point[axis];
    node.point[axis] = value;
    node.control1[axis] += delta;
    if (PathNode* brother = selectedBrotherNode())
        brother->control2[axis] += delta;
}

bool PathNodeSet::setNodeTag(int tag, float value, bool lockControls, bool shift)
{
    PathNode* node = selectedNode();
    if (!node || tag < InspectorTag::kPathNodeFirst || tag > InspectorTag::kPathNodeLast)
        return false;
    const int axis = (tag - InspectorTag::kPathNodeFirst) % 3;
    if (tag < InspectorTag::kPathNodeInX) {
        setNodeCoordinate(*node, axis, value);
    } else if (tag < InspectorTag::kPathNodeOutX) {
        node->control1[axis] = value;
        if (lockControls)
            SetOtherControlPointPosition(1);
    } else if (tag < InspectorTag::kPathNodeInLength) {
        if (PathNode* brother = selectedBrotherNode()) {
            brother->control2[axis] = value;
            if (lockControls)
                SetOtherControlPointPosition(2);
        }
    } else if (tag == InspectorTag::kPathNodeInLength || tag == InspectorTag::kPathNodeOutLength) {
        const bool first = tag == InspectorTag::kPathNodeInLength;
        // With locked controls either length tag sets both handles to the same length.
        if (first || lockControls)
            SetDistanceCtr1(value);
        if (!first || lockControls)
            SetDistanceCtr2(value);
    } else if (shift) {
        // The change is cut to whole degrees: typing 12.7 over 10 adds 2 everywhere, and the
        // selected node ends at 12.
        const float change = std::trunc(value - node->twist);
        for (PathEntry& path : mPaths)
            for (PathNode& each : path.nodes)
                each.twist += change;
    } else {
        node->twist = value;
    }
    copyLastNodeToFirst(mSelectedPathIndex);
    CalculateDistanceControlPoints();
    return true;
}

// Does nothing unless the closing node is the selected one. Control 2 is left out on purpose: node
// 0's shapes its own segment to node 1, while the last node starts no segment.
void PathNodeSet::copyLastNodeToFirst(int path)
{
    if (!isClosedPath(path) || mSelectedNodeIndex != mPaths[path].nodeCount() - 1)
        return;
    PathNode& first = mPaths[path].nodes.front();
    const PathNode& last = mPaths[path].nodes.back();
    first.point = last.point;
    first.control1 = last.control1;
    first.twist = last.twist;
}

int PathNodeSet::targetPathForAppend() const
{
    if (mSelectedPathIndex >= 0 && mSelectedPathIndex < int(mPaths.size()))
        return mSelectedPathIndex;
    return int(mPaths.size()) - 1;
}

const PathNode* PathNodeSet::appendTargetLastNode() const
{
    const int path = targetPathForAppend();
    return path >= 0 && !mPaths[path].nodes.empty() ? &mPaths[path].nodes.back() : nullptr;
}

// The new node starts with its handles on its point and the twist of the node before it. That
// earlier node's control 2 also goes to the new point, being the new node's incoming handle. On a
// closed path node 0 follows to the new point, since the appended node is now the closing one.
void PathNodeSet::appendNode(const PathVector& localPoint)
{
    if (mPaths.empty()) {
        mPaths.emplace_back();
        mSelectedPathIndex = 0;
    }
    const int path = targetPathForAppend();
    std::vector<PathNode>& nodes = mPaths[path].nodes;
    PathNode node;
    node.point = node.control1 = node.control2 = localPoint;
    if (!nodes.empty()) {
        node.twist = nodes.back().twist;
        nodes.back().control2 = localPoint;
    }
    nodes.push_back(node);
    if (isClosedPath(path)) {
        nodes.front().point = nodes.back().point;
        nodes.front().control1 = nodes.back().control1;
    }
    // Selecting control 1 with mAddingPoint set lets a following dragPoints() pull both handles
    // out at equal lengths.
    SelectNode(int(nodes.size()) - 1, path, kControl1);
    mAddingPoint = true;
}

bool PathNodeSet::insertNode(const PathVector& point, int path, int node)
{
    if (path < 0 || path >= int(mPaths.size()) || node < 0 || node >= mPaths[path].nodeCount())
        return false;
    std::vector<PathNode>& nodes = mPaths[path].nodes;
    PathNode inserted;
    inserted.point = inserted.control1 = point;
    // The old control 2 leads into the successor, so it passes to the inserted node; it has to be
    // read before the next line overwrites it.
    inserted.control2 = nodes[node].control2;
    nodes[node].control2 = point;
    nodes.insert(nodes.begin() + node + 1, inserted);
    if (isClosedPath(path)) {
        nodes.front().point = nodes.back().point;
        nodes.front().control1 = nodes.back().control1;
    }
    SelectNode(node + 1, path, kControl1);
    mAddingPoint = true;
    return true;
}

// A node at x = 50 gets handles at 60 and 40; while they lay on the point, their distance of 0
// gave no direction to scale or mirror.
void PathNodeSet::spreadNewHandles()
{
    if (PathNode* node = selectedNode())
        node->control1[0] += 10.0f;
    if (PathNode* brother = selectedBrotherNode())
        brother->control2[0] -= 10.0f;
}

void PathNodeSet::dragPoints(PathVector v, const DragModifiers& modifiers)
{
    PathNode* node = selectedNode();
    if (!node)
        return;
    PathNode* brother = selectedBrotherNode();
    // This check must precede the reference below, which binds to the predecessor's control 2 for
    // the incoming handle.
    if (mSelectedPointIndex == kIncomingControl && !brother)
        return;
    PathVector& grabbed = mSelectedPointIndex == kNodePoint  ? node->point
                          : mSelectedPointIndex == kControl1 ? node->control1
                                                             : brother->control2;
    // Snapping applies to the resulting position, not to the increment: a coordinate of 13 dragged
    // by 9 reaches 22, snaps to 20, and v becomes 7. An axis that is not dragged snaps as well.
    if (modifiers.snapToTens)
        for (int i = 0; i < 3; ++i)
            v[i] = snappedToTens(grabbed[i] + v[i]) - grabbed[i];
    // A node being added behaves as if equalHandles were held; keepOtherHandle still wins over
    // both.
    const bool equal = modifiers.equalHandles || mAddingPoint;
    if (mSelectedPointIndex == kNodePoint) {
        add(node->point, v);
        add(node->control1, v);
        if (brother)
            add(brother->control2, v);
    } else if (mSelectedPointIndex == kControl1) {
        add(node->control1, v);
        if (brother && !modifiers.keepOtherHandle)
            putOpposite(brother->control2, node->point, node->control1,
                        equal ? nodeDistance(node->control1, node->point)
                              : nodeDistance(brother->control2, node->point));
    } else {
        add(brother->control2, v);
        if (!modifiers.keepOtherHandle)
            putOpposite(node->control1, node->point, brother->control2,
                        equal ? nodeDistance(brother->control2, node->point)
                              : nodeDistance(node->control1, node->point));
    }
    // Twist needs no copy here, as a drag leaves it alone.
    if (isClosedPath(mSelectedPathIndex) &&
        mSelectedNodeIndex == mPaths[mSelectedPathIndex].nodeCount() - 1) {
        mPaths[mSelectedPathIndex].nodes.front().point = node->point;
        mPaths[mSelectedPathIndex].nodes.front().control1 = node->control1;
    }
}
