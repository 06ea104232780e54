/*
 * Exercises the inspector's other panes: surfaces, static lights, object options and alignment,
 * and the tab change caused by dragging files over them. Layout tests show the window at its
 * detached width and measure the widgets, which works only once the window is exposed and pending
 * events have run. The editing tests load a document, change a selection through a pane's method
 * or widget and then check each sprite, the undo name and the values after undo. One test replaces
 * the global object services and has to put the fixture's own back.
 */
#include "Animation/SpriteTreeObjectServices.h"
#include "Animation/ZTSprite.h"
#include "Inspector/AlignmentPane.h"
#include "Inspector/OVTextureRowController.h"
#include "Inspector/ObjectOptionsPane.h"
#include "Inspector/SurfacesPane.h"
#include "InspectorFixture.h"
#include "Objects/ZTStaticLights.h"
#include "WidgetTestEnvironment.h"

#include <QCheckBox>
#include <QDragEnterEvent>
#include <QLabel>
#include <QMimeData>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QTest>
#include <QUrl>

#include <optional>

namespace Tag = InspectorTag;

namespace {

auto* const gInspectorPanesEnvironment = ::testing::AddGlobalTestEnvironment(new WidgetTestEnvironment);

// Media kinds by extension, as the application's lists answer them.
class ExtensionServices : public SpriteTreeObjectServices
{
public:
    using SpriteTreeObjectServices::SpriteTreeObjectServices;
    // Goes by the ending alone and never opens the file, so the paths in the tests need not exist.
    // The comparison is case-sensitive.
    int WhichFileKind(const QString& path) const override
    {
        if (path.endsWith(".png"))
            return kImageFile;
        if (path.endsWith(".mov"))
            return kMovieFile;
        return path.endsWith(".aif") ? kSoundFile : kUnknownFile;
    }
};

class InspectorPanesGLTest : public InspectorFixture
{
protected:
    ZTSprite* sprite(std::initializer_list<int> position) const { return node(position)->sprite(); }
    QString undoName() const { return undoManager.undoActionName(); }
    // A real drag of files entering the pane area; answers whether it was accepted as a drop.
    bool dragOverPanes(const QStringList& files)
    {
        QMimeData mime;
        QList<QUrl> urls;
        for (const QString& file : files)
            urls.push_back(QUrl::fromLocalFile(file));
        mime.setUrls(urls);
        QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &mime, Qt::LeftButton, {});
        QCoreApplication::sendEvent(inspector->window().tabView(), &enter);
        return enter.isAccepted();
    }
};

// The first shown widget under `top` that reaches past the right edge of the scrolled area holding it (a
// row wider than its list hides its end even where the list scrolls sideways); null when every one fits.
QWidget* cutOffOnTheRight(QWidget* top)
{
    // findChildren() searches the whole subtree. Widgets not visible, such as those on unselected
    // pages, are skipped because their geometry need not be laid out; scroll bars lie outside the
    // viewport by design.
    for (QWidget* widget : top->findChildren<QWidget*>()) {
        if (!widget->isVisible() || widget->inherits("QScrollBar"))
            continue;
        // Climbs until `up` is the viewport of a scroll area, recognised by its parent being that
        // area. A widget with no scroll area above it runs out of parents and is not judged.
        for (QWidget* up = widget->parentWidget(); up; up = up->parentWidget()) {
            auto* area = qobject_cast<QAbstractScrollArea*>(up->parentWidget());
            if (!area || area->viewport() != up)
                continue;
            const QRect shown(widget->mapTo(up, QPoint(0, 0)), widget->size());
            // QRect::right() is the last column covered, left + width - 1. In a viewport 300 wide,
            // a widget 300 wide at x 0 ends at 299 and fits; at x 1 it ends at 300 and is cut off.
            if (shown.right() >= up->width())
                return widget;
            // The nearest scroll area decides; outer ones are not looked at for this widget.
            break;
        }
    }
    return nullptr;
}

} // namespace

TEST_F(InspectorPanesGLTest, SurfaceRowsAndStaticLightsFitTheDockedInspectorsWidth)
{
    load({cube("a")});
    select({{0}});
    inspector->EnableOutlets();
    // A local that the static lights pane goes on editing, which is why the inspector is destroyed
    // at the end of the test while the lights still exist.
    ZTStaticLights lights;
    lights.SetDefaultLights(Dict{});
    inspector->setStaticLights(lights);
    InspectorWindow& window = inspector->window();
    window.resize(InspectorWindow::kDetachedWidth, 700);
    window.show();
    // Without a shown window every child would count as not visible and the search would find
    // nothing, so the test would pass for the wrong reason.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    for (const int pane : {ZTInspector::kSurfacesPane, ZTInspector::kStaticLightsPane}) {
        inspector->SelectTabViewWithTag(pane);
        // Lets the layout of the newly selected pane settle before its widgets are measured.
        QCoreApplication::processEvents();
        const QWidget* cut = cutOffOnTheRight(window.tabView()->currentWidget());
        EXPECT_EQ(cut, nullptr) << "pane " << pane << ": " << (cut ? qPrintable(cut->objectName()) : "")
                                << " " << (cut ? cut->metaObject()->className() : "");
    }
    inspector.reset(); // before the lights its pane edits
}

// The narrow value strips of a surface row write their captions whole, in smaller type if need be.
TEST_F(InspectorPanesGLTest, SurfaceRowCaptionsAreWholeAtTheDockedInspectorsWidth)
{
    load({cube("a")});
    select({{0}});
    inspector->EnableOutlets();
    InspectorWindow& window = inspector->window();
    window.resize(InspectorWindow::kDetachedWidth, 700);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    inspector->SelectTabViewWithTag(ZTInspector::kSurfacesPane);
    QCoreApplication::processEvents();
    OVTextureRowController* row = inspector->surfacesPane().rowController(0);
    ASSERT_NE(row, nullptr);
    for (const int tag : {Tag::kReflection, Tag::kSpecular, Tag::kShininess}) {
        ASSERT_NE(row->control(tag), nullptr) << tag;
        // shownTitle() is what is actually drawn at this width, title() the full caption; they
        // differ when the text has been shortened.
        EXPECT_EQ(row->control(tag)->shownTitle(), row->control(tag)->title()) << tag;
    }
}

TEST_F(InspectorPanesGLTest, RenderSwitchesAreNamedByTheNewStateWhateverTheCount)
{
    load({cube("a"), cube("b"), cube("c"), item("cam", kCastKindCamera, "ZTGLCamera")});
    // The camera is left out here and selected alone at the end, where the switch and the slices
    // control must be disabled.
    select({{0}, {1}, {2}});
    QCheckBox* wire = inspector->objectOptionsPane().renderSwitch(Tag::kWireFrame);
    ASSERT_TRUE(wire->isEnabled());
    EXPECT_FALSE(wire->isChecked());
    wire->click();
    for (int index : {0, 1, 2})
        EXPECT_TRUE(sprite({index})->gCastOfSprite()->wireFrame());
    // Three cubes are changed, yet the name has no count or plural: it tells the new state.
    EXPECT_EQ(undoName(), "Set Wire Frame On");
    ASSERT_TRUE(undoManager.undo());
    EXPECT_FALSE(sprite({1})->gCastOfSprite()->wireFrame());

    // Switching off has its own wording for this switch, "Hide ..." instead of "Set ... Off".
    ObjectOptionsPane::ChooseRenderSwitch(Tag::kShowInternalFaces, false);
    EXPECT_EQ(undoName(), "Hide Internal Faces");
    EXPECT_TRUE(inspector->objectOptionsPane().control(Tag::kRadius)->isEnabled()) << "a cube has a radius";

    select({{3}});
    EXPECT_FALSE(inspector->objectOptionsPane().renderSwitch(Tag::kSmoothSurface)->isEnabled());
    EXPECT_FALSE(inspector->objectOptionsPane().control(Tag::kSlices)->isEnabled());
}

TEST_F(InspectorPanesGLTest, AlignmentIsOneStepAndNothingWithALockedHalf)
{
    load({cube("a", 0), cube("b", 100)});
    select({{0}, {1}});
    ASSERT_TRUE(inspector->alignmentPane().positionsButton()->isEnabled());
    // Mode 1 brings the cubes at X 0 and 100 together at 50, halfway between them. Both move, so
    // one undo must restore both.
    inspector->alignmentPane().ChooseAlignPositions(1);
    EXPECT_EQ(sprite({0})->GetTimeParameter(Tag::kPosX), 50.0f);
    EXPECT_EQ(sprite({1})->GetTimeParameter(Tag::kPosX), 50.0f);
    EXPECT_EQ(control(Tag::kPosX)->floatValue(), 50.0f) << "the inspector shows the new value";
    EXPECT_EQ(undoName(), "Align Positions");
    ASSERT_TRUE(undoManager.undo());
    EXPECT_EQ(sprite({1})->GetTimeParameter(Tag::kPosX), 100.0f);

    // With the alignment already undone the undo stack is empty, so canUndo() being false shows
    // that the anchors command recorded nothing. The anchor keeps the 50 that cube() gave it.
    node({1})->SetLocked(true);
    inspector->alignmentPane().ChooseAlignAnchors(0);
    EXPECT_EQ(sprite({0})->GetTimeParameter(Tag::kAnchorX), 50.0f);
    EXPECT_FALSE(undoManager.canUndo()) << "one locked of two: nothing happens";
}

// Aligning minimum X sides of two cubes at X 200 and 300 (size 100, anchor 50) puts both at 200, whatever
// else is selected: a sprite away from the current frame, a camera or a light (none has a side to read, and a
// write would shift the sprite's whole curve by the new position), or a sprite inside a folder of the list
// (it moves with the folder, in the folder's coordinates).
TEST_F(InspectorPanesGLTest, AlignmentLeavesOutWhatHasNoSideAtTheFrame)
{
    // A folder at X 250 with a cube at 300 inside. The child's 300 is in the folder's coordinates,
    // so it must not be compared with the cubes outside.
    const Dict nest = SpriteFixtures::groupItem(
        "nest", SpriteFixtures::groupSpriteDict(0, 100, timeDict({{0, 250}, {6, 100}, {12, 50}})),
        {cube("inner", 300)});
    // Each case adds one sprite that alignment must ignore. otherX is empty for the camera and the
    // light, whose items set no X to compare; frame is where the extra sprite can be read.
    const struct
    {
        const char* name;
        Dict third;
        // Selected besides the two cubes: the third sprite or its child, whose X stays put at the frame.
        bool child;
        std::optional<float> otherX;
        int frame;
    } cases[] = {
        {"away from the frame", cube("later", 500, 200, 100), false, 500.0f, 250},
        {"camera", item("cam", kCastKindCamera, "ZTGLCamera"), false, std::nullopt, 0},
        {"light", item("lamp", kCastKindLight, "ZTGLLight"), false, std::nullopt, 0},
        {"inside a folder of the list", nest, true, 300.0f, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The clock is put to 0 before loading so that cubes "a" and "b" are present, while
        // "later", which starts at 200, is not.
        gPlayBackTime = 0;
        load({cube("a", 200), cube("b", 300), c.third});
        ZTTreeNode* other = c.child ? node({2, 0}) : node({2});
        // In the folder case both the folder and its child are selected. In the other cases
        // `other` is node 2 again, so that node is passed twice.
        tree->selection().SelectNodes({node({0}), node({1}), node({2}), other});
        // Mode 0 uses the minimum sides. With equal sizes and anchors the cube at 300 moves to 200
        // and the one at 200 stays.
        inspector->alignmentPane().ChooseAlignPositions(0);
        EXPECT_EQ(sprite({0})->GetTimeParameter(Tag::kPosX), 200.0f);
        EXPECT_EQ(sprite({1})->GetTimeParameter(Tag::kPosX), 200.0f);
        // "later" spans 200 to 300, so its X can be read at 250 and must still be 500. The clock
        // then goes back to 0 for the next case.
        gPlayBackTime = c.frame;
        if (c.otherX)
            EXPECT_EQ(other->sprite()->GetTimeParameter(Tag::kPosX), *c.otherX);
        gPlayBackTime = 0;
    }
}

TEST_F(InspectorPanesGLTest, OneImageOrMovieDraggedOverThePanesShowsTheSurfaces)
{
    ExtensionServices kinds(*tree);
    // Installs a local object in a global place; the last line of the test puts the fixture's
    // services back before `kinds` is destroyed.
    ObjectServices::install(&kinds);
    inspector->SelectTabViewWithTag(ZTInspector::kGeometryPane);
    EXPECT_FALSE(dragOverPanes({"/tmp/a.png", "/tmp/b.png"})) << "two files";
    EXPECT_EQ(inspector->SelectedTabViewTag(), ZTInspector::kGeometryPane);
    EXPECT_FALSE(dragOverPanes({"/tmp/song.aif"}));
    EXPECT_EQ(inspector->SelectedTabViewTag(), ZTInspector::kGeometryPane);
    // The drag is refused as a drop, yet the surfaces tab comes forward, so that the user can go
    // on to a row there. Two files, or a sound, leave the tab as it was.
    EXPECT_FALSE(dragOverPanes({"/tmp/picture.png"})) << "the pane area itself takes no drop";
    EXPECT_EQ(inspector->SelectedTabViewTag(), ZTInspector::kSurfacesPane);

    // From the browser pane a movie does not switch tabs, although its kind would be accepted
    // elsewhere.
    inspector->SelectTabViewWithTag(ZTInspector::kBrowserPane);
    dragOverPanes({"/tmp/clip.mov"});
    EXPECT_EQ(inspector->SelectedTabViewTag(), ZTInspector::kBrowserPane);
    ObjectServices::install(services.get());
}

TEST_F(InspectorPanesGLTest, KindParametersShowForTheirKindAndEditTheSelectionInOneStep)
{
    // The two spheres hold different angles, 300 and 200, so that a relative edit can be told from
    // one that writes the same value to both.
    load({item("ball", kCastKindSphere, "ZTGLSphere", timeDict({{47, 300}, {6, 100}})),
          item("other", kCastKindSphere, "ZTGLSphere", timeDict({{47, 200}, {6, 100}})), cube("box")});
    const ObjectOptionsPane& options = inspector->objectOptionsPane();
    select({{0}, {1}});
    OVSlider* angle = options.control(47);
    ASSERT_NE(angle, nullptr);
    EXPECT_FALSE(angle->row()->isHidden());
    EXPECT_TRUE(options.control(58)->row()->isHidden()) << "a star's parameter";
    EXPECT_TRUE(angle->isEnabled());
    EXPECT_EQ(angle->floatValue(), 300.0f);
    EXPECT_EQ(options.parameterCaption(47)->text(), "Sphere Horizontal Angle");
    EXPECT_FALSE(options.parameterCaption(47)->isHidden());
    EXPECT_TRUE(options.control(64)->row()->isHidden()) << "a counter's own value";

    // The distance is added to each sprite's own value: 300 - 12 = 288 and 200 - 12 = 188.
    drag(angle, -12);
    EXPECT_EQ(sprite({0})->GetTimeParameter(47), 288.0f);
    EXPECT_EQ(sprite({1})->GetTimeParameter(47), 188.0f) << "relative, as every parameter";
    EXPECT_EQ(undoName(), "Set Sphere Horizontal Angle");
    // 288 + 200 would be 488, so the value is held at the upper limit of 360.
    drag(angle, 200);
    EXPECT_EQ(sprite({0})->GetTimeParameter(47), 360.0f) << "the press limits of 47";

    // The same slider is kept and its row hidden for a cube, so the pointer taken earlier stays
    // valid.
    select({{2}});
    EXPECT_TRUE(angle->row()->isHidden());
    EXPECT_TRUE(options.parameterCaption(47)->isHidden());
}

// Slices and radius reach the sprites inside a selected folder: undo puts theirs back too.
TEST_F(InspectorPanesGLTest, ARadiusTypedWithAFolderSelectedIsUndoneInsideTheFolder)
{
    load({SpriteFixtures::groupItem("folder", SpriteFixtures::groupSpriteDict(0, 100), {cube("inside")}),
          cube("box")});
    // The box comes first to make it the sprite shown, as the next line checks; its radius control
    // is then enabled although a folder is also selected.
    select({{1}, {0}});
    ASSERT_EQ(gSpritesSelectedSprite, sprite({1}));
    // The cube in the folder is not selected itself. Its radius is noted apart because the edit
    // reaches it through the folder.
    const float inside = sprite({0, 0})->gCastOfSprite()->GetRadius();
    const float box = sprite({1})->gCastOfSprite()->GetRadius();
    OVSlider* radius = inspector->objectOptionsPane().control(Tag::kRadius);
    ASSERT_TRUE(radius->isEnabled());
    radius->field()->selectAll();
    QTest::keyClicks(radius->field(), "7");
    QTest::keyClick(radius->field(), Qt::Key_Return);
    // Closes the typing event so that the undo below takes back the radius change as one step.
    endEvent();
    ASSERT_EQ(sprite({1})->gCastOfSprite()->GetRadius(), 7.0f);
    ASSERT_EQ(sprite({0, 0})->gCastOfSprite()->GetRadius(), 7.0f);

    ASSERT_TRUE(undoManager.undo());
    EXPECT_EQ(sprite({1})->gCastOfSprite()->GetRadius(), box);
    EXPECT_EQ(sprite({0, 0})->gCastOfSprite()->GetRadius(), inside);
    // Redo has to reach into the folder as well, not just the sprite shown.
    ASSERT_TRUE(undoManager.redo());
    EXPECT_EQ(sprite({0, 0})->gCastOfSprite()->GetRadius(), 7.0f);
}
