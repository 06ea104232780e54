/*
 * Compares pictures of the whole inspector window with stored PNG files, one for each pane or kind
 * of sprite covered. Each test loads or sets its content, selects a sprite or a tab where needed,
 * then calls picture() and hands the image to the comparison. The fixture fixes the style and the
 * window size beforehand, since both change the pixels. A change to a layout, caption or value
 * format in the inspector therefore shows up here as a mismatch.
 */
#include "ImageComparison.h"
#include "Inspector/StagePane.h"
#include "InspectorFixture.h"
#include "PathsAndText/ZTGLPath.h"
#include "WidgetTestEnvironment.h"
#include "TestDataPaths.h"

#include <QStyle>
#include <QStyleFactory>
#include <QTest>

namespace {

auto* const gGeometryPaneGoldenEnvironment = ::testing::AddGlobalTestEnvironment(new WidgetTestEnvironment);

// The inspector window drawn with the Fusion style and the application font, so that the picture depends
// on the inspector alone.
class GeometryPaneGoldenGLTest : public InspectorFixture
{
protected:
    // The base class has to run first because it creates the inspector whose window is styled
    // here.
    void SetUp() override
    {
        InspectorFixture::SetUp();
        style.reset(QStyleFactory::create("Fusion"));
        inspector->window().setStyle(style.get());
        // QWidget::setStyle() does not reach the children of a widget, so each one gets the style
        // itself. Widgets created after this loop keep the application's style.
        for (QWidget* child : inspector->window().findChildren<QWidget*>())
            child->setStyle(style.get());
        // A fixed size keeps the picture's dimensions equal to those of the stored images.
        inspector->window().resize(300, 900);
    }
    // Widgets do not own a style set with setStyle() and still refer to it while they are
    // destroyed. The base class therefore deletes the inspector first, and the style goes last.
    void TearDown() override
    {
        InspectorFixture::TearDown();
        style.reset();
    }

    // Must be called after the test has set its content, as it shows the window and grabs it at
    // once.
    QImage picture()
    {
        inspector->window().show();
        // EXPECT is used because the fatal ASSERT macros return without a value, which a function
        // returning QImage cannot do.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&inspector->window()));
        // A grabbed pixmap's format depends on the platform; converting gives the comparison one
        // known pixel layout.
        return inspector->window().grab().toImage().convertToFormat(QImage::Format_ARGB32);
    }

    std::unique_ptr<QStyle> style;
};

} // namespace

TEST_F(GeometryPaneGoldenGLTest, ACubeShowsItsPlacementSizeAndTiming)
{
    // The values differ from one another on most axes, so that a field showing a neighbour's value
    // would alter the picture. The sprite starts at 30 and lasts 240.
    load({item("Cube", kCastKindCube, "ZTGLCube",
               timeDict({{0, 12},
                         {1, -30},
                         {2, 5},
                         {4, 45},
                         {6, 100},
                         {7, 80},
                         {8, 60},
                         {12, 50},
                         {13, 50},
                         {14, 50},
                         {15, 75},
                         {16, 255}}),
               30, 240)});
    // Frame 60 lies inside the cube's span of 30 to 270, so the inspector has values to show. At
    // frame 0, where the fixture puts the clock, the cube would not have begun.
    gPlayBackTime = 60;
    select({{0}});
    EXPECT_TRUE(
        ImageComparison::imageMatchesFile(picture(), ORVANTI_FIXTURES_DIR "/inspector/geometry_cube.png", 8));
}

TEST_F(GeometryPaneGoldenGLTest, ACameraShowsEyeTargetLensAndViewport)
{
    load({item(
        "Camera", kCastKindCamera, "ZTGLCamera",
        timeDict({{17, 0}, {18, 150}, {19, 900}, {20, 0}, {21, 20}, {22, 0}, {23, 45}, {24, 100}, {68, 5}}),
        0, 300)});
    select({{0}});
    EXPECT_TRUE(ImageComparison::imageMatchesFile(picture(),
                                                  ORVANTI_FIXTURES_DIR "/inspector/geometry_camera.png", 8));
}

TEST_F(GeometryPaneGoldenGLTest, ALightShowsItsLinksKindAndColours)
{
    // Three of the colours are told apart by their values: 20 in 34 to 36, then 100, 80, 0 in 38
    // to 40, then 100 throughout 42 to 44.
    load({item("Lamp", kCastKindLight, "ZTGLLight",
               timeDict({{25, 0},
                         {26, 100},
                         {27, 50},
                         {31, 360},
                         {34, 20},
                         {35, 20},
                         {36, 20},
                         {37, 100},
                         {38, 100},
                         {39, 80},
                         {40, 0},
                         {41, 100},
                         {42, 100},
                         {43, 100},
                         {44, 100},
                         {45, 100}}),
               0, 300)});
    select({{0}});
    EXPECT_TRUE(ImageComparison::imageMatchesFile(picture(),
                                                  ORVANTI_FIXTURES_DIR "/inspector/geometry_light.png", 8));
}

TEST_F(GeometryPaneGoldenGLTest, TheStagePaneShowsSizeBackgroundAndRendering)
{
    // No document is loaded: the stage fields are filled directly through the pane's setters.
    inspector->SelectTabViewWithTag(ZTInspector::kStagePane);
    inspector->stagePane().SetStageWidthField(640);
    inspector->stagePane().SetStageHeightField(480);
    inspector->stagePane().SetAnimationDurationField(300);
    EXPECT_TRUE(
        ImageComparison::imageMatchesFile(picture(), ORVANTI_FIXTURES_DIR "/inspector/stage_pane.png", 8));
}

TEST_F(GeometryPaneGoldenGLTest, TheParametersPaneShowsAPathsSelectedNode)
{
    auto xyz = [](float x, float y) { return Dict{{"x", x}, {"y", y}, {"z", 0.0f}}; };
    // Two nodes on the line y = x / 2, from (0, 0) to (80, 40), all with z 0.
    ValueArray nodes{Dict{{"po", xyz(0, 0)}, {"c1", xyz(20, 10)}, {"c2", xyz(60, 30)}, {"le", 0.0f}},
                     Dict{{"po", xyz(80, 40)}, {"c1", xyz(100, 50)}, {"c2", xyz(80, 40)}, {"le", 0.0f}}};
    Dict sprite = SpriteFixtures::spriteDict(
        "ZTGLPath", 0, 300,
        timeDict(
            {{6, 100}, {7, 100}, {8, 100}, {12, 50}, {13, 50}, {14, 50}, {15, 100}, {71, 100}, {72, 20}}));
    Dict cast = sprite.getDict("castDict");
    // Wrapping the nodes in one Value makes them a single element of the outer array: one path
    // with two nodes, not two paths. The edited cast is then set back into the sprite, which has
    // to happen before load().
    cast.set("mPathsArray", ValueArray{Value(nodes)});
    cast.set("mPathProfileKind", 1);
    sprite.set("castDict", cast);
    load({SpriteFixtures::spriteItem("Road", kCastKindPath, sprite)});
    select({{0}});
    inspector->SelectTabViewWithTag(ZTInspector::kParametersPane);
    // The node is selected on the live cast, after loading, because the dictionary carries no
    // selection. The dynamic_cast relies on the item's class being "ZTGLPath"; otherwise it gives
    // null.
    dynamic_cast<ZTGLPath*>(node({0})->sprite()->gCastOfSprite())->SelectNode(1, 0, 0);
    EXPECT_TRUE(ImageComparison::imageMatchesFile(picture(),
                                                  ORVANTI_FIXTURES_DIR "/inspector/parameters_path.png", 8));
}

TEST_F(GeometryPaneGoldenGLTest, TheAlignmentPaneShowsItsCommands)
{
    // Two sprites are selected because alignment works on several at once.
    load({cube("Left", -100), cube("Right", 100)});
    select({{0}, {1}});
    inspector->SelectTabViewWithTag(ZTInspector::kAlignmentPane);
    EXPECT_TRUE(ImageComparison::imageMatchesFile(picture(),
                                                  ORVANTI_FIXTURES_DIR "/inspector/alignment_pane.png", 8));
}

TEST_F(GeometryPaneGoldenGLTest, TheScriptPaneShowsAScriptsEventAndAction)
{
    // The item has no time values, so the pane shows a script in its starting state.
    load({item("Script", kCastKindScript, "ZTGLScript")});
    select({{0}});
    inspector->SelectTabViewWithTag(ZTInspector::kScriptPane);
    EXPECT_TRUE(
        ImageComparison::imageMatchesFile(picture(), ORVANTI_FIXTURES_DIR "/inspector/script_pane.png", 8));
}
