#pragma once

#include "PathsAndText/PathNode.h"

#include <optional>
#include <vector>

// The nodes of a path object with its selected node and the operations that change nodes: selection,
// deletion, closing, the inspector's node values (tags 8000-8011) and the stage's appending, inserting and
// dragging. Plain data, so every rule is tested without a window; the path object rebuilds its tables
// after each change.
//
// In a closed path of two or more nodes the last node lies on the first: the selection never rests on node
// 0 there, and edits of the last node's point, control 1 or twist are copied to node 0.
class PathNodeSet
{
public:
    enum PointIndex
    {
        kNone = -1,
        kNodePoint = 0,
        kControl1 = 1,
        kIncomingControl = 2
    };
    // What the modifier keys change while a point is dragged.
    struct DragModifiers
    {
        bool snapToTens = false;      // Command
        bool keepOtherHandle = false; // Control
        bool equalHandles = false;    // Option
    };

    std::vector<PathEntry>& paths() { return mPaths; }
    const std::vector<PathEntry>& paths() const { return mPaths; }
    void setPaths(std::vector<PathEntry> paths);
    void releasePaths();
    bool closed() const { return mClosed; }

    int selectedPathIndex() const { return mSelectedPathIndex; }
    int selectedNodeIndex() const { return mSelectedNodeIndex; }
    int selectedPointIndex() const { return mSelectedPointIndex; }
    int selectedNodeIndexByUndo() const { return mSelectedNodeIndexByUndo; }
    bool hasBrother() const { return mHasBrother; }
    // The selected node and its predecessor, null when there is none.
    PathNode* selectedNode();
    const PathNode* selectedNode() const;
    PathNode* selectedBrotherNode();
    const PathNode* selectedBrotherNode() const;
    bool addingPoint() const { return mAddingPoint; }
    void setAddingPoint(bool adding) { mAddingPoint = adding; }

    void SelectNode(int node, int path, int point);
    void SelectNextPrevNode(int step);
    void DeleteSelectedNode();
    // Answers whether nodes moved (closing a path with a segment).
    bool ClosePath(bool close);
    void ReallocNodesInPath(int count);
    bool ZeroOutControlPointPath(int which);
    void SetOtherControlPointPosition(int which);
    void SetDistanceCtr1(float distance);
    void SetDistanceCtr2(float distance);
    void CalculateDistanceControlPoints();
    float selectedCtr1Dist() const { return mSelectedCtr1Dist; }
    float selectedCtr2Dist() const { return mSelectedCtr2Dist; }

    // The value a node tag shows, nothing for a tag that is not one or without a node to show.
    std::optional<float> nodeTagValue(int tag) const;
    // Writes a node tag; answers whether a node was selected to take it. Shift on the twist adds the
    // whole-number change to every node of every path.
    bool setNodeTag(int tag, float value, bool lockControls, bool shift);
    // Whether the tag is one of the node's that the inspector may edit now.
    bool nodeTagEnabled(int tag) const;

    // The pen: a node at a local point appended to the selected path (the last path when none is
    // selected; a new one when there are none), selected at control 1.
    void appendNode(const PathVector& localPoint);
    // The last node of the target path of appendNode, for the Shift constraint; null when it has none.
    const PathNode* appendTargetLastNode() const;
    // The pen on the drawn path: a node at point P inserted after node `node`, splitting its segment.
    bool insertNode(const PathVector& point, int path, int node);
    // The drag of the grabbed point by a local increment.
    void dragPoints(PathVector increment, const DragModifiers& modifiers);
    // Pulls a just added node's handles apart so they have a direction.
    void spreadNewHandles();

private:
    bool validSelection() const;
    bool isClosedPath(int path) const;
    int targetPathForAppend() const;
    void copyLastNodeToFirst(int path);
    void putOpposite(PathVector& other, const PathVector& point, const PathVector& from, float distance);
    void setNodeCoordinate(PathNode& node, int axis, float value);

    std::vector<PathEntry> mPaths;
    bool mClosed = false;
    int mSelectedPathIndex = -1;
    int mSelectedNodeIndex = -1;
    int mSelectedPointIndex = -1;
    int mSelectedPathIndexByUndo = -1;
    int mSelectedNodeIndexByUndo = -1;
    bool mHasBrother = false;
    bool mAddingPoint = false;
    float mSelectedCtr1Dist = 0.0f;
    float mSelectedCtr2Dist = 0.0f;
};
