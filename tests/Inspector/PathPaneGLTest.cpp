/*
 * Drives the inspector's path controls as a user would and checks that the path's nodes, the
 * values shown and the undo stack agree. Each test loads sprites built from hand-written node
 * lists, selects them, then clicks, types or calls a pane command and reads the nodes back from
 * the path itself. A sprite has to be selected before one of its nodes is, because the node
 * controls describe a node of the selected path. Alerts and file panels are answered by a scripted
 * service that must be installed before the test body runs and removed before the fixture dies.
 */
#include "Animation/ZTSprite.h"
#include "Inspector/ObjectOptionsPane.h"
#include "Inspector/PathPane.h"
#include "Inspector/PathPaneCommands.h"
#include "InspectorFixture.h"
#include "Objects/FrameDrawingGlobals.h"
#include "PathsAndText/ZTGLPath.h"
#include "ScriptedAlertService.h"
#include "WidgetTestEnvironment.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

namespace Tag = InspectorTag;

namespace {

// AddGlobalTestEnvironment takes ownership, so nothing here deletes the object. The variable
// exists so that the registration runs during static initialization, before the tests start.
auto* const gPathPaneEnvironment = ::testing::AddGlobalTestEnvironment(new WidgetTestEnvironment);

// All three vectors are absolute positions, not offsets from the node. control1 is the handle
// leaving this node, while control2 is the handle arriving at the next one: a control2 at x 40
// followed by a node at x 50 gives that next node an incoming handle 10 long.
Dict nodeDict(PathVector point, PathVector control1, PathVector control2, float twist = 0)
{
    auto xyz = [](const PathVector& v) { return Dict{{"x", v[0]}, {"y", v[1]}, {"z", v[2]}}; };
    return Dict{
        {"po", xyz(point)}, {"c1", xyz(control1)}, {"c2", xyz(control2)}, {"le", 0.0f}, {"an", twist}};
}

// Three nodes along x with handles 10 long on each side.
ValueArray threeNodes()
{
    // No node follows the last one, so its control2 simply lies on its own point at x 100.
    return {nodeDict({0, 0, 0}, {10, 0, 0}, {40, 0, 0}), nodeDict({50, 0, 0}, {60, 0, 0}, {90, 0, 0}, 5),
            nodeDict({100, 0, 0}, {110, 0, 0}, {100, 0, 0})};
}

class PathPaneGLTest : public InspectorFixture
{
protected:
    void SetUp() override
    {
        InspectorFixture::SetUp();
        // Installed after the base set-up and before the test body, so that panels and alerts
        // raised by a command get scripted answers instead of waiting for a person.
        AlertService::setInstance(&alerts);
    }
    void TearDown() override
    {
        // The service is a member of this fixture and dies with it, so the global pointer must be
        // cleared first or it would dangle into the next test.
        AlertService::setInstance(nullptr);
        InspectorFixture::TearDown();
    }

    // Builds a path sprite that holds exactly one path. The width is kept as a time parameter,
    // which the profile test reads back as kStripWidth.
    static Dict pathItem(const QString& name, const ValueArray& nodes, float width = 0)
    {
        Dict sprite = SpriteFixtures::spriteDict("ZTGLPath", 0, 100,
                                                 timeDict({{6, 100},
                                                           {7, 100},
                                                           {8, 100},
                                                           {12, 50},
                                                           {13, 50},
                                                           {14, 50},
                                                           {15, 100},
                                                           {71, 100},
                                                           {72, width}}));
        Dict cast = sprite.getDict("castDict");
        // The outer array lists paths and the inner one lists nodes, hence the extra wrapping.
        // Passing the nodes directly would make each node look like a path.
        cast.set("mPathsArray", ValueArray{Value(nodes)});
        sprite.set("castDict", cast);
        return SpriteFixtures::spriteItem(name, kCastKindPath, sprite);
    }
    ZTGLPath* path(int position) const
    {
        // The cast yields null for a sprite of another kind, so callers may pass only positions
        // that were loaded with pathItem.
        return dynamic_cast<ZTGLPath*>(node({position})->sprite()->gCastOfSprite());
    }
    PathPane& pane() const { return inspector->pathPane(); }
    PathVector pointOf(int position, int nodeIndex) const
    {
        return path(position)->paths()[0].nodes[nodeIndex].point;
    }

    ScriptedAlertService alerts;
};

} // namespace

TEST_F(PathPaneGLTest, TheNodeControlsFollowTheSelectedNode)
{
    load({pathItem("Road", threeNodes()), cube("Box")});
    select({{0}});
    ASSERT_FALSE(pane().isHidden());
    // Selecting the sprite does not select a node, so the label starts empty and the node controls
    // start disabled.
    EXPECT_EQ(pane().nodeLabel()->text(), QString());
    for (int tag = Tag::kPathNodeFirst; tag <= Tag::kPathNodeLast; ++tag)
        EXPECT_FALSE(pane().control(tag)->isEnabled()) << tag;

    // Chosen on the stage or by the arrows, the inspector shows which node and its values.
    struct Case
    {
        // Counted from zero, while the label counts from one: node 1 reads "Selected node 2 of 3".
        int node;
        QString label;
        bool incoming;
        float x;
    };
    // Node 0 has to come last, because the step back after the loop starts from it.
    const Case cases[] = {{1, "Selected node 2 of 3", true, 50}, {0, "Selected node 1 of 3", false, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.node);
        path(0)->SelectNode(c.node, 0, 0);
        EXPECT_EQ(pane().nodeLabel()->text(), c.label);
        EXPECT_TRUE(pane().control(Tag::kPathNodeFirst)->isEnabled());
        EXPECT_FLOAT_EQ(pane().control(Tag::kPathNodeFirst)->floatValue(), c.x);
        // Despite its name this control shows the distance from the node to control1: 60 - 50 for
        // node 1 and 10 - 0 for node 0. That is why the value is 10 even for the first node, which
        // has nothing before it.
        EXPECT_FLOAT_EQ(pane().control(Tag::kPathNodeInLength)->floatValue(), 10.0f);
        // These controls are enabled for node 1 and disabled for node 0, since an open path has no
        // node before its first.
        for (int tag : {8006, 8007, 8008, 8010})
            EXPECT_EQ(pane().control(tag)->isEnabled(), c.incoming) << tag;
    }
    pane().button("previousNode")->click();
    EXPECT_EQ(pane().nodeLabel()->text(), "Selected node 3 of 3")
        << "stepping back from the first node wraps";
    EXPECT_FLOAT_EQ(pane().control(Tag::kPathNodeFirst)->floatValue(), 100.0f);

    select({{1}});
    EXPECT_TRUE(pane().isHidden());
}

TEST_F(PathPaneGLTest, TypingANodeValueMovesTheNodeAsOneUndoStep)
{
    load({pathItem("Road", threeNodes())});
    select({{0}});
    path(0)->SelectNode(1, 0, 0);
    // The coordinate tags follow one another in axis order, so one past the x control is y.
    ZTInspectorField* field = pane().control(Tag::kPathNodeFirst + 1)->field();
    // Selecting the old text makes the typed digits replace it; Return then commits the value.
    field->selectAll();
    QTest::keyClicks(field, "20");
    QTest::keyClick(field, Qt::Key_Return);
    EXPECT_EQ(pointOf(0, 1), (PathVector{50, 20, 0}));
    EXPECT_EQ(path(0)->paths()[0].nodes[1].control1, (PathVector{60, 20, 0}))
        << "the handles go with the node";
    // The handle's controls show absolute coordinates. As an offset from the node its y would
    // still read 0.
    EXPECT_FLOAT_EQ(pane().control(Tag::kPathNodeInX + 1)->floatValue(), 20.0f);
    EXPECT_EQ(undoManager.undoActionName(), "Set Point Y");
    ASSERT_TRUE(undoManager.undo());
    EXPECT_EQ(pointOf(0, 1), (PathVector{50, 0, 0}));
}

TEST_F(PathPaneGLTest, TheLockKeepsBothHandlesAtTheTypedLength)
{
    load({pathItem("Road", threeNodes())});
    select({{0}});
    path(0)->SelectNode(1, 0, 0);
    ASSERT_TRUE(pane().lockButton()->isChecked()) << "the fixture's preference locks the handles";
    // The order matters. The locked pass leaves both handles 40 long, and the unlocked pass then
    // types 25 and expects the incoming handle to stay at 40.
    for (bool locked : {true, false}) {
        SCOPED_TRACE(locked);
        if (pane().lockButton()->isChecked() != locked)
            pane().lockButton()->click();
        // The toggle has to reach both the global flag and the stored preference.
        EXPECT_EQ(gLockPathControlPoints, locked);
        EXPECT_EQ(preferences.getBool("LockPathControlPoints"), locked);
        ZTInspectorField* field = pane().control(Tag::kPathNodeInLength)->field();
        field->selectAll();
        QTest::keyClicks(field, locked ? "40" : "25");
        QTest::keyClick(field, Qt::Key_Return);
        const PathNode& node = path(0)->paths()[0].nodes[1];
        const PathNode& before = path(0)->paths()[0].nodes[0];
        EXPECT_NEAR(node.control1[0] - node.point[0], locked ? 40.0f : 25.0f, 1e-4f);
        // The incoming handle is stored as control2 of the node before. Locked typing moves it
        // from x 40 to x 10, and 50 - 10 gives 40.
        EXPECT_NEAR(node.point[0] - before.control2[0], 40.0f, 1e-4f) << "the incoming handle";
        EXPECT_FLOAT_EQ(pane().control(Tag::kPathNodeOutLength)->floatValue(), 40.0f);
    }
}

TEST_F(PathPaneGLTest, CloseAndProfileNameTheirStepsAndOpenTheDrawingParameters)
{
    // The widths 0 and 30 differ so that the profile step can show which of them it fills in.
    load({pathItem("Road", threeNodes()), pathItem("Lane", threeNodes(), 30)});
    select({{0}, {1}});
    PathPaneCommands::ChooseClose3DPath(true);
    EXPECT_TRUE(path(0)->mPathClosed());
    EXPECT_TRUE(path(1)->mPathClosed());
    EXPECT_EQ(pointOf(0, 2), (PathVector{0, 0, 0})) << "the last node moves onto the first";
    EXPECT_EQ(undoManager.undoActionName(), "Close Paths");
    select({{0}});
    PathPaneCommands::ChooseClose3DPath(false);
    EXPECT_EQ(undoManager.undoActionName(), "Open Path");
    // The path is already open here. If this call recorded a step, the undo below would take back
    // that step and leave the path open.
    PathPaneCommands::ChooseClose3DPath(false);
    ASSERT_TRUE(undoManager.undo());
    EXPECT_TRUE(path(0)->mPathClosed());
    EXPECT_EQ(undoManager.undoActionName(), "Close Paths") << "opening an open path records nothing";
    // Opens the first path again; the second one stays closed.
    ASSERT_TRUE(undoManager.redo());

    // A first profile on a path drawn 0 wide also makes it 100 wide, as a second step of the same name.
    inspector->EnableOutlets();
    EXPECT_FALSE(inspector->parameterControl(ZTGLPath::kStripWidth)->isEnabled());
    select({{0}, {1}});
    pane().profilePopUp()->setCurrentIndex(pane().profilePopUp()->findData(int(ZTGLPath::kProfilePipe)));
    // setCurrentIndex does not emit activated, which Qt sends for a user's choice, so the signal
    // is emitted by hand.
    Q_EMIT pane().profilePopUp()->activated(pane().profilePopUp()->currentIndex());
    EXPECT_EQ(path(0)->GetPathProfile(), ZTGLPath::kProfilePipe);
    EXPECT_FLOAT_EQ(node({0})->sprite()->GetTimeParameter(ZTGLPath::kStripWidth), 100.0f);
    // A width that is already set is kept: 30 stays 30, while 0 became 100.
    EXPECT_FLOAT_EQ(node({1})->sprite()->GetTimeParameter(ZTGLPath::kStripWidth), 30.0f);
    EXPECT_EQ(undoManager.undoActionName(), "Set Path Profile Pipe");
    EXPECT_TRUE(inspector->parameterControl(ZTGLPath::kStripWidth)->isEnabled());
    // The first undo takes back the width and leaves the profile; the second takes back the
    // profile.
    ASSERT_TRUE(undoManager.undo());
    EXPECT_FLOAT_EQ(node({0})->sprite()->GetTimeParameter(ZTGLPath::kStripWidth), 0.0f);
    EXPECT_EQ(path(0)->GetPathProfile(), ZTGLPath::kProfilePipe);
    EXPECT_EQ(undoManager.undoActionName(), "Set Path Profile Pipe");
    ASSERT_TRUE(undoManager.undo());
    EXPECT_EQ(path(0)->GetPathProfile(), ZTGLPath::kProfileNone);

    // A path that already has a profile only changes it.
    PathPaneCommands::ChoosePathProfile(ZTGLPath::kProfilePipe);
    // The width is already 100 by now, so this change is a single step and one undo returns to the
    // pipe.
    PathPaneCommands::ChoosePathProfile(ZTGLPath::kProfileStrip);
    EXPECT_EQ(undoManager.undoActionName(), "Set Path Profile Strip");
    ASSERT_TRUE(undoManager.undo());
    EXPECT_EQ(path(0)->GetPathProfile(), ZTGLPath::kProfilePipe);
    EXPECT_FLOAT_EQ(node({0})->sprite()->GetTimeParameter(ZTGLPath::kStripWidth), 100.0f);
    EXPECT_EQ(undoManager.undoActionName(), "Set Path Profile Pipe");
}

TEST_F(PathPaneGLTest, HandlesGoOntoTheirNodeAndALockedPathIsLeftAlone)
{
    load({pathItem("Road", threeNodes())});
    select({{0}});
    path(0)->SelectNode(1, 0, 0);
    struct Case
    {
        const char* button;
        Qt::KeyboardModifiers modifiers;
        bool outgoingOnNode;
        bool incomingOnNode;
    };
    // With Alt held, one button puts both handles on the node.
    const Case cases[] = {{"zeroOutHandle", {}, true, false},
                          {"zeroInHandle", {}, false, true},
                          {"zeroOutHandle", Qt::AltModifier, true, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        // Every case starts from fresh nodes, as handles moved by the case before would hide a
        // button that does nothing.
        path(0)->SetPathsArray(ValueArray{Value(threeNodes())});
        path(0)->SelectNode(1, 0, 0);
        QTest::mouseClick(pane().button(c.button), Qt::LeftButton, c.modifiers);
        ASSERT_EQ(path(0)->paths().size(), 1u);
        // Putting a handle on its node must not remove or merge nodes.
        ASSERT_EQ(path(0)->paths()[0].nodeCount(), 3);
        const PathNode& node = path(0)->paths()[0].nodes[1];
        EXPECT_EQ(node.control1 == node.point, c.outgoingOnNode);
        EXPECT_EQ(path(0)->paths()[0].nodes[0].control2 == node.point, c.incomingOnNode);
        EXPECT_EQ(undoManager.undoActionName(), "Put Handle on Node");
    }
    ASSERT_TRUE(undoManager.undo());
    EXPECT_EQ(path(0)->paths()[0].nodes[1].control1, (PathVector{60, 0, 0}));

    node({0})->sprite()->SetLocked(true);
    inspector->EnableOutlets();
    EXPECT_FALSE(pane().closedBox()->isEnabled());
    EXPECT_FALSE(pane().control(Tag::kPathNodeFirst)->isEnabled());
    // Called directly, past the disabled check box, to show that the command itself refuses a
    // locked path.
    PathPaneCommands::ChooseClose3DPath(true);
    EXPECT_FALSE(path(0)->mPathClosed());
}

TEST_F(PathPaneGLTest, AnSVGFileReplacesThePathsAndAFileWithoutOutlinesChangesNothing)
{
    QTemporaryDir folder;
    auto write = [&folder](const QString& name, const QByteArray& text) {
        QFile file(folder.filePath(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
        // The file closes when the lambda returns, so its text is on disk before an import reads
        // it.
        return file.fileName();
    };
    // Four corners and the closing point make 5 nodes. The outline spans 0 to 10 on both axes, so
    // centring moves its first corner to (-5, -5) and the flip gives (-5, 5).
    const QString square = write("Square.svg", R"(<svg height="100px" width="100px">
        <path d="M 0 0 h 10 v 10 H 0 z" fill="#FF8000"/></svg>)");
    const QString empty = write("Empty.svg", R"(<svg height="100px"><text>no shapes</text></svg>)");
    load({pathItem("Road", threeNodes())});
    select({{0}});

    // Queued before the click, because the click itself asks for the file.
    alerts.answerPanel(ScriptedAlertService::PanelKind::Open, square);
    QTest::mouseClick(pane().button("importSVG"), Qt::LeftButton);
    ASSERT_EQ(path(0)->paths().size(), 1u);
    EXPECT_EQ(path(0)->paths()[0].nodeCount(), 5);
    EXPECT_EQ(pointOf(0, 0), (PathVector{-5, 5, 0})) << "centred, y flipped";
    EXPECT_EQ(undoManager.undoActionName(), "Import Path Square");
    EXPECT_EQ(alerts.panels().back().extensions, (QStringList{"svg", "SVG"}));

    const ValueArray imported = path(0)->GetPathsArray();
    alerts.answerAlert(0);
    EXPECT_FALSE(PathPaneCommands::ImportSVGPath(empty));
    EXPECT_EQ(path(0)->GetPathsArray(), imported);
    ASSERT_EQ(alerts.alerts().size(), 1u);
    EXPECT_TRUE(alerts.alerts()[0].title.contains("Empty.svg"));
    EXPECT_EQ(alerts.beepCount(), 1);
    // The failed import adds no undo step, so the next undo goes straight back to the three
    // original nodes.
    EXPECT_EQ(undoManager.undoActionName(), "Import Path Square");
    ASSERT_TRUE(undoManager.undo());
    EXPECT_EQ(path(0)->paths()[0].nodeCount(), 3);
}
