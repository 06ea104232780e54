/*
 * Checks the edits made to a set of paths: selecting, deleting, dragging, appending, inserting and
 * closing, and reading or setting node values by tag. Most tests build a set, select a node and
 * then call an edit that acts on that selection, so the order of the two calls matters. A node
 * holds its outgoing handle in its own control1, while the handle arriving at it is control2 of
 * the node before, so one edit often has to be checked on two nodes. On a closed path the last
 * node lies on the first, and edits of the shared node must show up in both.
 */
#include "PathsAndText/PathNodeSet.h"
#include "Objects/InspectorTag.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {
PathNode setNode(PathVector point, PathVector control1, PathVector control2, float twist = 0.0f)
{
    PathNode n;
    n.point = point;
    n.control1 = control1;
    n.control2 = control2;
    n.twist = twist;
    return n;
}

// Handles and twists differ from node to node, so a check can tell which node a value came from
// after the others have shifted.
PathNodeSet threeNodes()
{
    PathNodeSet set;
    set.setPaths(
        {PathEntry{{setNode({0, 0, 0}, {1, 1, 0}, {2, 2, 0}, 5), setNode({10, 0, 0}, {11, 1, 0}, {12, 2, 0}, 6),
                    setNode({20, 0, 0}, {21, 1, 0}, {22, 2, 0}, 7)},
                   0.0}});
    return set;
}

// Closing moves the fourth corner onto the first instead of adding a fifth node, so the closed set
// has nodes at (0,0), (10,0), (10,10) and (0,0) again.
PathNodeSet squareNodeSet(bool closed)
{
    PathNodeSet set;
    std::vector<PathNode> nodes;
    for (PathVector p : {PathVector{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {0, 10, 0}})
        nodes.push_back(setNode(p, p, p));
    set.setPaths({PathEntry{nodes, 0.0}});
    set.ClosePath(closed);
    return set;
}

float length(const PathVector& a, const PathVector& b)
{
    return std::hypot(a[0] - b[0], a[1] - b[1], a[2] - b[2]);
}
} // namespace

TEST(PathNodeSetTest, DeletingAMiddleNodeKeepsTheFarHandle)
{
    PathNodeSet set = threeNodes();
    set.SelectNode(1, 0, 0);
    set.DeleteSelectedNode();
    const std::vector<PathNode>& nodes = set.paths()[0].nodes;
    ASSERT_EQ(nodes.size(), 2u);
    EXPECT_EQ(nodes[0].control1, (PathVector{1, 1, 0}));
    // The deleted node's control2, (12,2,0), shapes the arrival at the node after it, so it passes
    // to node 0, while node 0 keeps its own control1. The joined segment thus has the handles at
    // its two remaining ends.
    EXPECT_EQ(nodes[0].control2, (PathVector{12, 2, 0}));
    EXPECT_EQ(nodes[0].twist, 5.0f);
    EXPECT_EQ(nodes[1].twist, 7.0f);
    // Index 1 now means the former third node, the one with twist 7.
    EXPECT_EQ(set.selectedNodeIndex(), 1);

    set.SelectNode(1, 0, 0);
    set.DeleteSelectedNode();
    EXPECT_EQ(set.selectedNodeIndex(), 0);
    set.DeleteSelectedNode();
    // Deleting the only node removes its path entry as well, so paths() is read afresh: the nodes
    // reference taken above no longer has a vector behind it.
    EXPECT_TRUE(set.paths().empty());
    EXPECT_EQ(set.selectedNodeIndex(), -1);
    EXPECT_EQ(set.selectedPathIndex(), -1);
}

TEST(PathNodeSetTest, ClosedPathSelectionWrapsAndCopiesTheLastNode)
{
    PathNodeSet set = squareNodeSet(true);
    EXPECT_EQ(set.paths()[0].nodes[3].point, (PathVector{0, 0, 0}));
    set.SelectNode(0, 0, 0);
    // Nodes 0 and 3 are one place on the closed path, and the selection names it by the last
    // index. Stepping on from 3 therefore stays at 3, and stepping back from 1 gives 3, not 0.
    EXPECT_EQ(set.selectedNodeIndex(), 3);
    set.setNodeTag(InspectorTag::kPathNodeFirst, 5.0f, false, false);
    EXPECT_EQ(set.paths()[0].nodes[0].point[0], 5.0f);

    set.SelectNode(3, 0, 0);
    set.SelectNextPrevNode(+1);
    EXPECT_EQ(set.selectedNodeIndex(), 3);
    set.SelectNode(1, 0, 0);
    set.SelectNextPrevNode(-1);
    EXPECT_EQ(set.selectedNodeIndex(), 3);

    // On an open path the two ends are separate nodes, so stepping past one end goes to the other.
    PathNodeSet open = squareNodeSet(false);
    open.SelectNode(3, 0, 0);
    open.SelectNextPrevNode(+1);
    EXPECT_EQ(open.selectedNodeIndex(), 0);
    open.SelectNextPrevNode(-1);
    EXPECT_EQ(open.selectedNodeIndex(), 3);
}

TEST(PathNodeSetTest, OpeningMovesNothingAndClosingMovesTheLastNode)
{
    PathNodeSet set = squareNodeSet(false);
    set.ClosePath(false);
    EXPECT_EQ(set.paths()[0].nodes[3].point, (PathVector{0, 10, 0}));
    set.ClosePath(true);
    EXPECT_EQ(set.paths()[0].nodes[3].point, (PathVector{0, 0, 0}));
    // The handle arriving at the last node travels with it: the node moves by (0,-10,0), which
    // takes control2 of node 2 from (10,10,0) to (10,0,0).
    EXPECT_EQ(set.paths()[0].nodes[2].control2, (PathVector{10, 0, 0}));
}

TEST(PathNodeSetTest, NodeTags)
{
    PathNodeSet set = threeNodes();
    set.SelectNode(1, 0, 0);
    set.paths()[0].nodes[1].twist = 10.6f;
    set.setNodeTag(InspectorTag::kPathNodeLast, 30.0f, false, true);
    // With the last argument true the change is measured from the selected node's rounded value
    // and added to the other node too: 30 - 11 = 19, so 5 becomes 24 and 10.6 becomes 29.6,
    // keeping its fraction.
    EXPECT_FLOAT_EQ(set.paths()[0].nodes[0].twist, 24.0f);
    EXPECT_FLOAT_EQ(set.paths()[0].nodes[1].twist, 29.6f);

    set.setNodeTag(InspectorTag::kPathNodeFirst + 1, 4.0f, false, false);
    // Moving the point by 4 in y carries both of its handles along: its own control1 from y 1 to
    // 5, and control2 of node 0 from y 2 to 6.
    EXPECT_EQ(set.paths()[0].nodes[1].control1, (PathVector{11, 5, 0}));
    EXPECT_EQ(set.paths()[0].nodes[0].control2, (PathVector{2, 6, 0}));

    // The In tags address the node's own control1 and the Out tags control2 of the node before it.
    // With the third argument true, one length is given to both.
    set.setNodeTag(InspectorTag::kPathNodeInLength, 40.0f, true, false);
    const PathNode& n = set.paths()[0].nodes[1];
    EXPECT_NEAR(length(n.control1, n.point), 40.0f, 1e-4f);
    EXPECT_NEAR(length(set.paths()[0].nodes[0].control2, n.point), 40.0f, 1e-4f);
    EXPECT_NEAR(*set.nodeTagValue(InspectorTag::kPathNodeOutLength), 40.0f, 1e-4f);

    set.SelectNode(0, 0, 0);
    // The first node of an open path has no node before it to hold an arriving handle, so the tag
    // is disabled and reads 0.
    EXPECT_FALSE(set.nodeTagEnabled(InspectorTag::kPathNodeOutX));
    EXPECT_EQ(*set.nodeTagValue(InspectorTag::kPathNodeOutX), 0.0f);
    set.SelectNode(-1, -1, -1);
    EXPECT_FALSE(set.setNodeTag(InspectorTag::kPathNodeFirst, 1.0f, false, false));
}

TEST(PathNodeSetTest, DragsSnapMirrorAndKeepHandles)
{
    PathNodeSet set;
    set.setPaths({PathEntry{
        {setNode({0, 0, 0}, {0, 0, 0}, {13, 17, 0}), setNode({13, 27, 0}, {23, 27, 0}, {13, 27, 0})}, 0.0}});
    set.SelectNode(1, 0, PathNodeSet::kNodePoint);
    set.dragPoints({0.5f, 0.2f, 0.0f}, {.snapToTens = true});
    // Snapping drops the remainder toward zero: 13 + 0.5 gives 10, and 27 + 0.2 gives 20, not the
    // nearer 30. The handles keep their offsets of (10,0) and (0,-10) from the node.
    EXPECT_EQ(set.paths()[0].nodes[1].point, (PathVector{10, 20, 0}));
    EXPECT_EQ(set.paths()[0].nodes[1].control1, (PathVector{20, 20, 0}));
    EXPECT_EQ(set.paths()[0].nodes[0].control2, (PathVector{10, 10, 0}));

    // Control 1 puts the incoming control opposite, at the incoming control's own distance.
    set.SelectNode(1, 0, PathNodeSet::kControl1);
    // Measured before the drag, which rewrites this handle; the length is 10.
    const float incoming = length(set.paths()[0].nodes[0].control2, set.paths()[0].nodes[1].point);
    set.dragPoints({0, 10, 0}, {});
    // Being a reference, n shows the node's current state after each later drag as well.
    const PathNode& n = set.paths()[0].nodes[1];
    EXPECT_NEAR(length(set.paths()[0].nodes[0].control2, n.point), incoming, 1e-4f);
    EXPECT_NEAR(set.paths()[0].nodes[0].control2[0] - n.point[0],
                -(n.control1[0] - n.point[0]) * incoming / length(n.control1, n.point), 1e-4f);

    // A copy, since a reference would follow the handle and the comparison could not fail.
    const PathVector kept = set.paths()[0].nodes[0].control2;
    set.dragPoints({3, 0, 0}, {.keepOtherHandle = true});
    EXPECT_EQ(set.paths()[0].nodes[0].control2, kept);

    set.setAddingPoint(true);
    set.dragPoints({1, 0, 0}, {});
    // While a point is being added, the opposite handle takes the dragged handle's length instead
    // of keeping its own.
    EXPECT_NEAR(length(set.paths()[0].nodes[0].control2, n.point), length(n.control1, n.point), 1e-4f);

    PathNodeSet negative;
    negative.setPaths({PathEntry{{setNode({-13, 27, 0}, {-13, 27, 0}, {-13, 27, 0})}, 0.0}});
    negative.SelectNode(0, 0, PathNodeSet::kNodePoint);
    negative.dragPoints({0.1f, 0.1f, 0}, {.snapToTens = true});
    // Toward zero holds below zero too: -13 + 0.1 snaps to -10, where rounding down would give
    // -20.
    EXPECT_EQ(negative.paths()[0].nodes[0].point, (PathVector{-10, 20, 0}));
}

TEST(PathNodeSetTest, PenAppendsAndInserts)
{
    PathNodeSet set;
    set.appendNode({0, 0, 0});
    set.appendNode({30, 0, 0});
    ASSERT_EQ(set.paths().size(), 1u);
    ASSERT_EQ(set.paths()[0].nodes.size(), 2u);
    EXPECT_EQ(set.paths()[0].nodes[0].control2, (PathVector{30, 0, 0}));
    EXPECT_EQ(set.selectedNodeIndex(), 1);
    // Appending leaves control1 of the new node selected with adding switched on, so a drag that
    // follows pulls out both handles at equal length.
    EXPECT_EQ(set.selectedPointIndex(), PathNodeSet::kControl1);
    EXPECT_TRUE(set.addingPoint());

    set.paths()[0].nodes[0].twist = 12.0f;
    set.paths()[0].nodes[1].twist = 34.0f;
    ASSERT_TRUE(set.insertNode({15, 0, 0}, 0, 0));
    const std::vector<PathNode>& nodes = set.paths()[0].nodes;
    ASSERT_EQ(nodes.size(), 3u);
    EXPECT_EQ(nodes[1].point, (PathVector{15, 0, 0}));
    // The new node takes over the handle that arrived at the old next node, and node 0 gets one
    // lying on the new point. The neighbours keep their twists.
    EXPECT_EQ(nodes[1].control2, (PathVector{30, 0, 0}));
    EXPECT_EQ(nodes[0].control2, (PathVector{15, 0, 0}));
    EXPECT_EQ(nodes[0].twist, 12.0f);
    EXPECT_EQ(nodes[2].twist, 34.0f);
    EXPECT_EQ(set.selectedNodeIndex(), 1);
    // An index of 3 is past the last node as well as the last path, so the call reports failure.
    EXPECT_FALSE(set.insertNode({0, 0, 0}, 3, 0));
}

// The last node of a closed path is its first one too: deleting it takes the point away and the path stays
// closed on the next node, so a later edit of the last node moves no node it does not lie on.
TEST(PathNodeSetTest, DeletingTheClosingNodeKeepsThePathClosed)
{
    PathNodeSet set = squareNodeSet(true);
    // This handle arrives at node 1, which becomes the closing point after the deletion, so it can
    // be followed to its new place on the node before the end.
    set.paths()[0].nodes[0].control2 = {9, 1, 0};
    set.SelectNode(3, 0, 0);
    set.DeleteSelectedNode();
    const std::vector<PathNode>& nodes = set.paths()[0].nodes;
    ASSERT_EQ(nodes.size(), 3u);
    EXPECT_EQ(nodes[0].point, (PathVector{10, 0, 0}));
    EXPECT_EQ(nodes[1].point, (PathVector{10, 10, 0}));
    EXPECT_EQ(nodes[1].control2, (PathVector{9, 1, 0}));
    EXPECT_EQ(nodes[2].point, nodes[0].point);
    EXPECT_EQ(set.selectedNodeIndex(), 2);

    set.setNodeTag(InspectorTag::kPathNodeFirst, 20.0f, false, false);
    // The x value reaches both ends of the closed path, and the middle node stays put.
    EXPECT_EQ(nodes[0].point, (PathVector{20, 0, 0}));
    EXPECT_EQ(nodes[1].point, (PathVector{10, 10, 0}));

    set.DeleteSelectedNode();
    ASSERT_EQ(nodes.size(), 2u);
    EXPECT_EQ(nodes[0].point, (PathVector{10, 10, 0}));
    EXPECT_EQ(nodes[1].point, nodes[0].point);
    set.DeleteSelectedNode();
    ASSERT_EQ(nodes.size(), 1u);
    // Two nodes on one point are left before this deletion. It takes one of them and keeps the
    // path.
    EXPECT_EQ(nodes[0].point, (PathVector{10, 10, 0}));
}

// A handle put on its node reads 0 long at once; on the last node of a closed path it is the first node's
// outgoing handle too, which draws the first segment.
TEST(PathNodeSetTest, PuttingAHandleOnItsNodeReachesTheFirstNodeOfAClosedPath)
{
    PathNodeSet set = squareNodeSet(true);
    set.SelectNode(3, 0, 0);
    // Both handles are first moved off the node, so that the zero lengths below can only come from
    // the calls under test.
    set.setNodeTag(InspectorTag::kPathNodeInX, 4.0f, false, false);
    set.setNodeTag(InspectorTag::kPathNodeOutX + 1, 3.0f, false, false);
    ASSERT_EQ(set.paths()[0].nodes[0].control1, (PathVector{4, 0, 0}));
    ASSERT_NE(*set.nodeTagValue(InspectorTag::kPathNodeOutLength), 0.0f);

    // Argument 1 puts control1 on the node, in both nodes that share the place; argument 2 does so
    // for the arriving handle, stored in node 2.
    EXPECT_TRUE(set.ZeroOutControlPointPath(1));
    EXPECT_EQ(set.paths()[0].nodes[3].control1, (PathVector{0, 0, 0}));
    EXPECT_EQ(set.paths()[0].nodes[0].control1, (PathVector{0, 0, 0}));
    EXPECT_EQ(*set.nodeTagValue(InspectorTag::kPathNodeInLength), 0.0f);

    EXPECT_TRUE(set.ZeroOutControlPointPath(2));
    EXPECT_EQ(set.paths()[0].nodes[2].control2, (PathVector{0, 0, 0}));
    EXPECT_EQ(*set.nodeTagValue(InspectorTag::kPathNodeOutLength), 0.0f);
}
