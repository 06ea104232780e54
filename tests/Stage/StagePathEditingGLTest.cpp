/*
 * Drives the pen and arrow tools with mouse clicks and drags on a stage view and checks what lands
 * in the path's node data. A test loads a path sprite through loadPath, puts a tool in the global
 * gSelector, sends input at points that front() converts from stage to view coordinates, then
 * reads back the nodes, the selected node index and the undo action name. The last test reads
 * drawn pixels instead. Tool, playback time, stage point and working view are globals shared with
 * the view, so they have to be set before the input that depends on them.
 */
#include "PathsAndText/ZTGLPath.h"
#include "Platform/System/ModifierKeys.h"
#include "StageViewFixture.h"
#include "WidgetTestEnvironment.h"

#include <cmath>

namespace {

// Runs during static initialisation, so the environment is registered before gtest starts the
// tests; gtest takes ownership of the pointer.
auto* const gStagePathEditingEnvironment = ::testing::AddGlobalTestEnvironment(new WidgetTestEnvironment);

// Handles are absolute positions, not offsets, so giving c1 and c2 the point itself makes a node
// with no handle pulled out.
Dict nodeDict(float x, float y, float z)
{
    const Dict point{{"x", x}, {"y", y}, {"z", z}};
    return Dict{{"po", point}, {"c1", point}, {"c2", point}, {"le", 0.0f}};
}

// The pen and arrow tools on a real stage view: the path is drawn at its default placement (sizes 100, so
// node coordinates are stage coordinates) and seen by the front view camera at zoom 1.
class StagePathEditingGLTest : public StageViewFixture
{
protected:
    void SetUp() override
    {
        StageViewFixture::SetUp();
        closeEventGroups = false;
        // Lies between the 0 and 100 that the path sprites are built with.
        gPlayBackTime = 10;
        // The depth the pen's stage point keeps in the front view.
        gStageMousePoint[0] = gStageMousePoint[1] = gStageMousePoint[2] = 0.0f;
    }

    // `placement` replaces default values by parameter index (position 0-2, rotation 3-5).
    ZTGLPath* loadPath(ValueArray nodes, std::initializer_list<std::pair<int, float>> placement = {})
    {
        Dict values =
            timeDict({{6, 100}, {7, 100}, {8, 100}, {12, 50}, {13, 50}, {14, 50}, {15, 100}, {71, 100}});
        // Runs after the defaults are in place, so an entry here wins: {{0, 7}, {1, 3}} moves the
        // path to (7, 3) and leaves sizes and rotation alone.
        for (const auto& [parameter, value] : placement)
            values.set(AnimatableParameterTable::TimeKeyFromIndex(parameter), value);
        Dict sprite = SpriteFixtures::spriteDict("ZTGLPath", 0, 100, std::move(values));
        Dict cast = sprite.getDict("castDict");
        // With no nodes the key stays unset, and the first pen click has to create the path as
        // well as its node.
        if (!nodes.empty())
            cast.set("mPathsArray", ValueArray{Value(std::move(nodes))});
        sprite.set("castDict", cast);
        load({SpriteFixtures::spriteItem("path", kCastKindPath, sprite)});
        // The tools edit the selected path, so without this a pen click would ask for a new one.
        selectOnly({this->sprite({0})});
        return dynamic_cast<ZTGLPath*>(this->sprite({0})->gCastOfSprite());
    }

    // Indexes without a bounds check, so the first path and the node must exist before the call.
    static PathVector pointOf(const ZTGLPath* path, int node) { return path->paths()[0].nodes[node].point; }
};

TEST_F(StagePathEditingGLTest, PenClicksAddNodesAndEachClickUndoes)
{
    ZTGLPath* path = loadPath({});
    ASSERT_TRUE(path);
    gSelector = StagePathEditing::kPenTool;
    click(front(0, 0));
    click(front(60, 40));
    ASSERT_EQ(path->paths().size(), 1u);
    ASSERT_EQ(path->paths()[0].nodes.size(), 2u);
    EXPECT_NEAR(pointOf(path, 1)[0], 60.0f, 1.0f);
    EXPECT_NEAR(pointOf(path, 1)[1], 40.0f, 1.0f);
    EXPECT_EQ(undoManager.undoActionName(), "Add Path Point");

    // Shift keeps only the dominant axis of the move from the last node.
    click(front(100, 45), Qt::ShiftModifier);
    EXPECT_NEAR(pointOf(path, 2)[0], 100.0f, 1.0f);
    // From (60, 40) to (100, 45) the move is 40 across and 5 up, so x is kept and y must equal the
    // previous node's 40 exactly, with no rounding from the mouse position.
    EXPECT_EQ(pointOf(path, 2)[1], pointOf(path, 1)[1]);

    // One undo takes back just the third click, from 3 nodes to 2, which shows that clicks are not
    // grouped into one step.
    ASSERT_TRUE(undoManager.undo());
    EXPECT_EQ(path->paths()[0].nodes.size(), 2u);
    ASSERT_TRUE(undoManager.redo());
    EXPECT_EQ(path->paths()[0].nodes.size(), 3u);
}

// The first press in another view only makes it the working view: it neither adds a node nor drops the
// selected one.
TEST_F(StagePathEditingGLTest, APressThatOnlyActivatesTheViewLeavesThePathAlone)
{
    ZTGLPath* path = loadPath({nodeDict(0, 0, 0), nodeDict(50, 0, 0)});
    ASSERT_TRUE(path);
    gSelector = StagePathEditing::kArrowTool;
    // Selects node 1 first, so that the presses below have a selection they could wrongly drop.
    click(front(50, 0));
    ASSERT_EQ(path->nodes().selectedNodeIndex(), 1);
    for (int tool : {StagePathEditing::kArrowTool, StagePathEditing::kPenTool}) {
        SCOPED_TRACE(tool);
        gSelector = tool;
        // Cleared on each pass, because the press of the previous pass has already made this the
        // working view.
        gWorkingView = nullptr;
        click(front(-120, 90));
        EXPECT_EQ(path->paths()[0].nodes.size(), 2u);
        EXPECT_EQ(path->nodes().selectedNodeIndex(), 1);
    }
    // The tool is still the pen from the last pass, so the same click that did nothing there now
    // adds the third node.
    click(front(-120, 90));
    EXPECT_EQ(path->paths()[0].nodes.size(), 3u) << "the view is the working view now";
}

// A path moved and turned on the stage: the pen snaps with Command and keeps one axis with Shift in stage
// coordinates, the ones the user sees, and stores the node in the path's own.
TEST_F(StagePathEditingGLTest, PenSnappingAndShiftActOnTheStagePoint)
{
    struct Case
    {
        const char* what;
        std::initializer_list<std::pair<int, float>> placement;
        Qt::KeyboardModifiers modifiers;
        QPointF clicked;
        PathVector local;
    };
    // The last node is at the stage origin, so Shift turns the click (30, 5) into (30, 0). Seen
    // from a path turned by 45 degrees, that is 30 / sqrt(2), about 21.2, along each axis.
    const float turned = 30.0f / std::sqrt(2.0f);
    // In the first case (43, 28) snaps down to (40, 20) on the stage, and taking off the placement
    // (7, 3) gives (33, 17). Snapping in path coordinates would start from (36, 25) and give (30,
    // 20).
    const Case cases[] = {
        {"moved, Command", {{0, 7}, {1, 3}}, ModifierKeys::kCommand, QPointF(43, 28), PathVector{33, 17, 0}},
        {"turned 45 degrees, Shift", {{5, 45}}, Qt::ShiftModifier, QPointF(30, 5), PathVector{turned, -turned, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ZTGLPath* path = loadPath({nodeDict(0, 0, 0)}, c.placement);
        ASSERT_TRUE(path);
        gSelector = StagePathEditing::kPenTool;
        click(front(float(c.clicked.x()), float(c.clicked.y())), c.modifiers);
        ASSERT_EQ(path->paths()[0].nodes.size(), 2u);
        const PathVector added = pointOf(path, 1);
        EXPECT_NEAR(added[0], c.local[0], 0.6f);
        // Compares sizes only, which leaves the sign of the turn's y open.
        EXPECT_NEAR(std::abs(added[1]), std::abs(c.local[1]), 0.6f);
        EXPECT_NEAR(added[2], c.local[2], 0.01f);
    }
}

// The program makes and selects the new path; here it is a path already in the document.
TEST_F(StagePathEditingGLTest, APenPressWithoutASelectedPathMakesOneAndAddsTheFirstNode)
{
    Dict values =
        timeDict({{6, 100}, {7, 100}, {8, 100}, {12, 50}, {13, 50}, {14, 50}, {15, 100}, {71, 100}});
    // The box becomes sprite 0 and the path sprite 1; the box lies well away from the points
    // clicked below.
    load({rectangle("box", -150, 100, 0, 20),
          SpriteFixtures::spriteItem("path", kCastKindPath,
                                     SpriteFixtures::spriteDict("ZTGLPath", 0, 100, std::move(values)))});
    int made = 0;
    clicks.newPath = [this, &made] {
        ++made;
        // Selecting the path here is what lets the second click go straight to it without another
        // call.
        selectOnly({sprite({1})});
        return sprite({1});
    };
    auto* path = dynamic_cast<ZTGLPath*>(sprite({1})->gCastOfSprite());
    ASSERT_TRUE(path);
    gSelector = StagePathEditing::kPenTool;
    // Covers both ways of having no path selected: another kind of object is selected, or nothing
    // is.
    for (bool boxSelected : {true, false}) {
        SCOPED_TRACE(boxSelected);
        made = 0;
        // Empties the path left by the previous pass, so the node counts start from zero again.
        path->SetPathsArray(ValueArray{});
        if (boxSelected)
            selectOnly({sprite({0})});
        else
            selectOnly({});
        click(front(40, 30));
        EXPECT_EQ(made, 1);
        ASSERT_EQ(path->paths().size(), 1u);
        ASSERT_EQ(path->paths()[0].nodes.size(), 1u);
        EXPECT_NEAR(pointOf(path, 0)[0], 40.0f, 1.0f);
        EXPECT_NEAR(pointOf(path, 0)[1], 30.0f, 1.0f);
        click(front(80, 30));
        EXPECT_EQ(made, 1) << "the selected path takes the next click";
        EXPECT_EQ(path->paths()[0].nodes.size(), 2u);
    }
}

TEST_F(StagePathEditingGLTest, ArrowDragsSnapWithCommandAndUndo)
{
    ZTGLPath* path = loadPath({nodeDict(-60, 0, 0), nodeDict(13, 27, 0)});
    ASSERT_TRUE(path);
    gSelector = StagePathEditing::kArrowTool;
    // Drag offsets are in view pixels with y pointing down, so (2, -1) takes (13, 27) to (15, 28),
    // which snaps down to (10, 20).
    dragBy(front(13, 27), QPointF(2, -1), ModifierKeys::kCommand);
    EXPECT_EQ(pointOf(path, 1), (PathVector{10, 20, 0}));
    EXPECT_EQ(undoManager.undoActionName(), "Change Path Point");
    // Starts from the snapped position, since that is where the node is now.
    dragBy(front(10, 20), QPointF(20, 0));
    EXPECT_NEAR(pointOf(path, 1)[0], 30.0f, 0.5f);

    // Each drag is one step: the first undo returns to (10, 20), the second to the loaded (13,
    // 27).
    ASSERT_TRUE(undoManager.undo());
    EXPECT_EQ(pointOf(path, 1), (PathVector{10, 20, 0}));
    ASSERT_TRUE(undoManager.undo());
    EXPECT_EQ(pointOf(path, 1), (PathVector{13, 27, 0}));
    ASSERT_TRUE(undoManager.redo());
    EXPECT_EQ(pointOf(path, 1), (PathVector{10, 20, 0}));
}

TEST_F(StagePathEditingGLTest, PenDragPullsMirroredHandlesAndAClickOnThePathInserts)
{
    ZTGLPath* path = loadPath({nodeDict(-100, 0, 0)});
    gSelector = StagePathEditing::kPenTool;
    dragBy(front(100, 0), QPointF(0, -30));
    ASSERT_EQ(path->paths()[0].nodes.size(), 2u);
    const PathNode& last = path->paths()[0].nodes[1];
    // The handle arriving at a node is stored in the node before it, so the partner of node 1's
    // control1 is control2 of node 0.
    const PathVector incoming = path->paths()[0].nodes[0].control2;
    EXPECT_GT(last.control1[1], 10.0f);
    // Both handles are compared as offsets from the node: if control1 is (0, 30) away, the
    // incoming one must be (0, -30) away.
    EXPECT_NEAR(incoming[0] - last.point[0], -(last.control1[0] - last.point[0]), 0.01f);
    EXPECT_NEAR(incoming[1] - last.point[1], -(last.control1[1] - last.point[1]), 0.01f);

    // Takes a point from the path's own sample table, because the pulled handles bend the curve
    // away from the straight line between the nodes.
    const PathSample& middle = path->tables().timeCode()[50];
    click(front(middle.point[0], middle.point[1]));
    EXPECT_EQ(path->paths()[0].nodes.size(), 3u);
    // Index 1 shows that the new node went between the two others; an appended one would be 2.
    EXPECT_EQ(path->nodes().selectedNodeIndex(), 1);
}

TEST_F(StagePathEditingGLTest, ArrowMissOnThePathSelectsAsAnywhereElse)
{
    ZTGLPath* path = loadPath({nodeDict(0, 0, 0), nodeDict(50, 0, 0)});
    gSelector = StagePathEditing::kArrowTool;
    click(front(50, 0));
    EXPECT_EQ(path->nodes().selectedNodeIndex(), 1);
    click(front(-150, 120));
    EXPECT_EQ(path->nodes().selectedNodeIndex(), -1);
    // Selecting and deselecting a node must leave no undo step.
    EXPECT_FALSE(undoManager.canUndo());
}

TEST_F(StagePathEditingGLTest, ADraggedHandleMirrorsTheOtherUnlessControlIsHeld)
{
    struct Case
    {
        Qt::KeyboardModifiers modifiers;
        bool mirrored;
    };
    for (const Case& c : {Case{Qt::NoModifier, true}, Case{ModifierKeys::kControl, false}}) {
        SCOPED_TRACE(c.mirrored);
        const Dict point{{"x", 0.0f}, {"y", 0.0f}, {"z", 0.0f}};
        Dict smooth{
            {"po", point}, {"c1", Dict{{"x", 20.0f}, {"y", 0.0f}, {"z", 0.0f}}}, {"c2", point}, {"le", 0.0f}};
        Dict first = nodeDict(-100, 0, 0);
        // This is node 1's incoming handle, 20 long and opposite its outgoing one at (20, 0, 0).
        first.set("c2", Dict{{"x", -20.0f}, {"y", 0.0f}, {"z", 0.0f}});
        ZTGLPath* path = loadPath({first, smooth});
        gSelector = StagePathEditing::kArrowTool;
        click(front(0, 0));
        ASSERT_EQ(path->nodes().selectedNodeIndex(), 1);
        dragBy(front(20, 0), QPointF(0, -20), c.modifiers);
        const PathNode& node = path->paths()[0].nodes[1];
        EXPECT_NEAR(node.control1[1], 20.0f, 0.5f);
        const PathVector incoming = path->paths()[0].nodes[0].control2;
        if (c.mirrored) {
            // The drag takes the outgoing handle to (20, 20). The incoming one turns to the
            // opposite direction but keeps its length of 20, so each coordinate is -20 / sqrt(2),
            // about -14.1.
            EXPECT_NEAR(incoming[0], -20.0f / std::sqrt(2.0f), 0.3f) << "opposite, at its own length";
            EXPECT_NEAR(incoming[1], -20.0f / std::sqrt(2.0f), 0.3f);
        } else {
            EXPECT_EQ(incoming, (PathVector{-20, 0, 0}));
        }
        EXPECT_EQ(undoManager.undoActionName(), "Change Path Point");
        ASSERT_TRUE(undoManager.undo());
        EXPECT_EQ(path->paths()[0].nodes[1].control1, (PathVector{20, 0, 0}));
    }
}

// Option moves the grabbed point in depth only in a free (perspective) view; the front view ignores it.
TEST_F(StagePathEditingGLTest, OptionDragsInDepthOnlyInAPerspectiveView)
{
    struct Case
    {
        int camera;
        bool depthOnly;
    };
    for (const Case& c : {Case{0, false}, Case{7, true}}) {
        SCOPED_TRACE(c.camera);
        ZTGLPath* path = loadPath({nodeDict(0, 0, 0)});
        // The front camera is set to zoom 1 so that 30 pixels equal 30 stage units; the
        // perspective camera keeps its own zoom.
        useCamera(c.camera, c.camera == 0 ? 1.0f : view()->camera(c.camera).zo);
        gSelector = StagePathEditing::kPenTool;
        const QPointF at = front(40, 0) + QPointF(0, 20);
        dragBy(at, QPointF(0, -30), ModifierKeys::kOption);
        ASSERT_EQ(path->paths()[0].nodes.size(), 2u);
        const PathNode& added = path->paths()[0].nodes[1];
        const PathVector pulled = added.control1;
        if (c.depthOnly) {
            // A depth drag leaves the handle 10 to the side of the node in x and level with it in
            // y, so only z follows the mouse.
            EXPECT_NEAR(pulled[0], added.point[0] + 10.0f, 0.01f);
            EXPECT_NEAR(pulled[1], added.point[1], 0.01f);
            EXPECT_GT(std::abs(pulled[2] - added.point[2]), 1.0f);
        } else {
            EXPECT_EQ(pulled[2], added.point[2]);
            EXPECT_NEAR(pulled[1] - added.point[1], 30.0f, 1.0f);
        }
        // Adding the node and pulling its handle form one step, so a single undo goes from 2 nodes
        // to 1.
        EXPECT_EQ(undoManager.undoActionName(), "Add Path Point");
        ASSERT_TRUE(undoManager.undo());
        EXPECT_EQ(path->paths()[0].nodes.size(), 1u);
        ASSERT_TRUE(undoManager.redo());
        EXPECT_EQ(path->paths()[0].nodes.size(), 2u);
    }
}

// The pen shows where a click would add a node: a red guide runs from the point under the mouse back to the
// x = 0 plane, along the mouse's row.
TEST_F(StagePathEditingGLTest, ThePenShowsACrossWhereANodeWouldGoInAPerspectiveView)
{
    struct Case
    {
        int tool;
        int camera;
        bool cross;
    };
    const Case cases[] = {{StagePathEditing::kPenTool, 7, true},
                          {StagePathEditing::kArrowTool, 7, false},
                          {StagePathEditing::kPenTool, 0, false}};
    // Loaded once for the three cases, since moving the mouse without a button adds no node.
    loadPath({nodeDict(0, 0, 0)});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.camera * 10 + c.tool);
        gSelector = c.tool;
        useCamera(c.camera, view()->camera(c.camera).zo);
        const QPointF mouse = front(120, 60);
        send(QEvent::MouseMove, mouse, Qt::NoButton, Qt::NoButton);
        const QImage drawn = view()->grabFramebuffer();
        int red = 0;
        // Scans the mouse's row between the view's centre and the mouse, leaving a gap at both
        // ends for what is drawn there. With the mouse 120 to the right, about 90 pixels are
        // looked at, and more than 40 must be red.
        for (int x = kWidth / 2 + 10; x < int(mouse.x()) - 20; ++x) {
            const QColor pixel = drawn.pixelColor(x, int(mouse.y()));
            if (pixel.red() > 120 && pixel.green() < 80 && pixel.blue() < 80)
                ++red;
        }
        if (c.cross)
            EXPECT_GT(red, 40);
        else
            EXPECT_EQ(red, 0);
    }
}

} // namespace
