/*
 * Starts the program's main object with a real stage and real window layouts, then checks how the
 * stage window arranges its parts: one window or several, one view or four, and full screen.
 * Commands go in through the main object, the layouts or the menu router, and the results are read
 * from widgets and from globals such as g4Views and gFullScreen. Those globals outlive a test, so
 * the fixture resets them when it goes. Sizes, windows and drawing contexts may settle only as
 * events are processed, so many checks first turn the event loop or wait for a condition.
 */
#include "Application/WindowLayouts.h"
#include "EventLoopWait.h"

#include "Animation/PlaybackClockGlobals.h"
#include "Application/ApplicationMenus.h"
#include "Application/CommandRouter.h"
#include "Application/DocumentFormat.h"
#include "Application/FullScreenEventRouter.h"
#include "Application/MenuItemTag.h"
#include "Application/OVBackStageView.h"
#include "Application/OVStageAndSpritesSplitView.h"
#include "Application/OVStageSplitView.h"
#include "Application/StageDocumentParts.h"
#include "Application/StageWindow.h"
#include "Application/ZTMain.h"
#include "DocumentTestDoubles.h"
#include "Objects/FrameDrawingGlobals.h"
#include "Platform/Geometry/GeometryStrings.h"
#include "Platform/PropertyList/PropertyListCodec.h"
#include "Stage/FullScreenStageSurface.h"
#include "Stage/RenderTickSource.h"
#include "Stage/StageCommands.h"
#include "Stage/StageKeyTargets.h"
#include "Stage/StageViewGlobals.h"
#include "Stage/TransportBar.h"
#include "Stage/ZTBigWindow.h"
#include "Stage/ZTGLManager.h"
#include "Stage/ZTGLView.h"
#include "Stage/ZTStageArea.h"
#include "Timeline/OVSpritesSplitView.h"
#include "Timeline/ZTSpritesView.h"
#include "Timeline/ZTSpritesWindow.h"
#include "WidgetTestEnvironment.h"

#include <gtest/gtest.h>

#include <limits>

#include <QApplication>
#include <QDir>
#include <QMouseEvent>
#include <QScreen>

namespace {

// Registered during static initialisation, before RUN_ALL_TESTS, and owned by GoogleTest from then
// on.
auto* const gWindowLayoutsEnvironment = ::testing::AddGlobalTestEnvironment(new WidgetTestEnvironment);

// Render ticks that never come: the tests draw the views themselves.
class NoTicks : public RenderTickSource
{
public:
    // The callback is dropped and only the state is kept, so code that asks whether ticks are
    // running still gets a consistent answer.
    void start(Tick) override { mRunning = true; }
    void stop() override { mRunning = false; }
    bool isRunning() const override { return mRunning; }

private:
    bool mRunning = false;
};

// The share of a view's pixels that have the stage's clear colour.
double backgroundShare(ZTGLView& view)
{
    // Drawn explicitly, since no tick will do it, so that the grabbed image shows the present
    // state.
    view.drawRect();
    const QImage image = view.grabFramebuffer().convertToFormat(QImage::Format_RGB32);
    const QColor clear = QColor::fromRgbF(gBackColor[0], gBackColor[1], gBackColor[2]);
    int matching = 0;
    int total = 0;
    // Every fourth pixel in both directions is enough for a share: a view of 400 x 300 gives 100 *
    // 75 = 7500 samples.
    for (int y = 0; y < image.height(); y += 4) {
        for (int x = 0; x < image.width(); x += 4, ++total) {
            const QColor pixel = image.pixelColor(x, y);
            // Two steps of 255 per channel are allowed for rounding while drawing and reading
            // back.
            if (std::abs(pixel.red() - clear.red()) <= 2 && std::abs(pixel.green() - clear.green()) <= 2 &&
                std::abs(pixel.blue() - clear.blue()) <= 2)
                ++matching;
        }
    }
    // An image without pixels gives 0 instead of a division by zero, and so fails a check for a
    // minimum share.
    return total ? double(matching) / total : 0.0;
}

// Turns nested settings into text, so that one comparison covers them whole and a failure prints
// both sides.
std::string xmlOf(const ValueArray& array)
{
    return PropertyListCodec::toXml(Value(array)).toStdString();
}

// The program's start-up with the live stage and the window layouts, as OVApp assembles them.
class WindowLayoutsTest : public ::testing::Test
{
protected:
    // Puts the program together in the order its start-up needs: the parts are filled in before
    // ZTMain is built from them, and the hooks are registered before the two launch calls at the
    // end.
    WindowLayoutsTest() : layouts(window), stage(window)
    {
        gIsPlaying = false;
        // A colour far from black and white, so that a view that was not drawn is unlikely to pass
        // for one showing the stage.
        gBackColor = {0.2f, 0.4f, 0.6f, 1.0f};
        window.setLayouts(&layouts);
        world.parts.stage = &window;
        stage.installInto(world.parts);
        world.parts.viewLayout = &layouts;
        main = std::make_unique<ZTMain>(world.preferences, world.parts, world.temporaryFolders);
        window.setController(main.get());
        stage.registerHooks(*main);
        // Runs during the launch, not here, so stage.manager() is first asked for when the layout
        // hooks are called.
        main->addHook(ZTMain::LaunchPoint::Layout, [this](Dict&) {
            stage.manager()->setTickSourceFactory([] { return std::make_unique<NoTicks>(); });
        });
        layouts.registerHooks(*main, world.preferences);
        main->setLayoutCommands(&layouts);
        main->awakeFromNib();
        main->applicationDidFinishLaunching();
        window.show();
    }

    // The program is told to end while its window, layouts and stage still exist. The globals are
    // then cleared for the next test; its launch sets gStageWindowOneWindow again from the
    // preferences, where one window is the default.
    ~WindowLayoutsTest() override
    {
        main->applicationWillTerminate();
        gFullScreen = false;
        gStageWindowOneWindow = false;
        g4Views = false;
    }

    QWidget* stageArea() const { return stage.manager()->stageArea(); }

    // Slots without a view are null and are left out, so the count is 1 with one view and 4 with
    // four.
    std::vector<ZTGLView*> shownViews() const
    {
        std::vector<ZTGLView*> views;
        for (ZTGLView* view : gGLViews)
            if (view)
                views.push_back(view);
        return views;
    }

    void expectEveryViewRenders(const QString& layout)
    {
        QCoreApplication::processEvents();
        for (ZTGLView* view : shownViews()) {
            // A view can be drawn and measured only once it is visible and has its context and a
            // real width. A failed ASSERT leaves this helper, not the test that called it.
            ASSERT_TRUE(EventLoopWait::until([view] {
                return view->isVisible() && view->context() && view->width() > 20;
            })) << qPrintable(layout);
            // The stage's clear colour need not fill the view, since other things are drawn over
            // it; 0.3 only tells a drawn stage from a blank or foreign picture.
            EXPECT_GT(backgroundShare(*view), 0.3) << qPrintable(layout) << ": a view shows no stage";
        }
    }

    // The order matters: layouts and stage are built from the window, so it comes before them, and
    // main comes last so that it is destroyed first, while the parts it uses still exist.
    DocumentWorld world;
    StageWindow window;
    WindowLayouts layouts;
    StageDocumentParts stage;
    std::unique_ptr<ZTMain> main;
};

TEST_F(WindowLayoutsTest, EveryCombinationShowsTheStageAndEveryViewRenders)
{
    // The preferences' defaults: one window, one view.
    EXPECT_TRUE(gStageWindowOneWindow);
    EXPECT_FALSE(g4Views);
    // When this variable names a folder, a picture of each combination is saved there. Unset, it
    // has no effect; the folder must exist, as saving does not create it.
    const QString shots = qEnvironmentVariable("ORVANTI_LAYOUT_SCREENSHOTS");
    // The order also tests the switch between window modes with four views open: the one-window
    // pass ends with four, and the next pass leaves the one window before it goes back to one
    // view.
    for (const bool oneWindow : {true, false}) {
        for (const bool fourViews : {false, true}) {
            // An argument of 1 or 0 names the wanted state, whereas a call without one switches to
            // the other state.
            main->ChooseOneWindow(oneWindow ? 1 : 0);
            main->Choose4Views(fourViews ? 1 : 0);
            const QString name = QString("%1-%2").arg(oneWindow ? "one-window" : "separate-windows",
                                                      fourViews ? "four-views" : "one-view");
            ASSERT_EQ(gStageWindowOneWindow, oneWindow);
            ASSERT_EQ(g4Views, fourViews);
            EXPECT_EQ(shownViews().size(), fourViews ? 4u : 1u);
            // In one window the stage area lies inside the back stage view and the transport bar
            // in the split view. Apart, the stage area itself is the window's content and the
            // transport bar moves to the timeline's window.
            if (oneWindow) {
                EXPECT_EQ(window.content(), layouts.splitViewMain()) << qPrintable(name);
                EXPECT_TRUE(layouts.backStageView()->isAncestorOf(stageArea())) << qPrintable(name);
                EXPECT_TRUE(layouts.splitViewStageSprites()->isAncestorOf(stage.transport()));
            } else {
                EXPECT_EQ(window.content(), stageArea()) << qPrintable(name);
                EXPECT_TRUE(layouts.timelineWindow()->isAncestorOf(stage.transport()));
            }
            expectEveryViewRenders(name);
            if (!shots.isEmpty())
                window.grab().save(QDir(shots).filePath(name + ".png"));
        }
    }
}

TEST_F(WindowLayoutsTest, SwitchesFollowTheWantedStateAndFullScreenBlocksFourViews)
{
    QWidget* content = window.content();
    main->ChooseOneWindow(1);
    EXPECT_EQ(window.content(), content) << "the state asked for is the current one";

    // Only the flag is set, without entering full screen, since the flag alone must block the
    // switch.
    gFullScreen = true;
    main->Choose4Views();
    EXPECT_FALSE(g4Views);
    gFullScreen = false;

    // The call without an argument switches four views on; asking for 1 again must not switch them
    // back off.
    main->Choose4Views();
    ASSERT_TRUE(g4Views);
    main->Choose4Views(1);
    EXPECT_TRUE(g4Views);
}

TEST_F(WindowLayoutsTest, WorkingViewCyclesThroughTheFourViews)
{
    main->SetNextWorkingView(1);
    EXPECT_EQ(gWorkingView, glView) << "one view: nothing to cycle";

    main->Choose4Views(1);
    // Four views start with the first as the working view. A step back from it wraps to the last,
    // a step on wraps to the first again, and two more reach the third.
    ASSERT_EQ(gWorkingView, gGLViews[0]);
    main->SetNextWorkingView(-1);
    EXPECT_EQ(gWorkingView, gGLViews[3]);
    main->SetNextWorkingView(1);
    EXPECT_EQ(gWorkingView, gGLViews[0]);
    main->SetNextWorkingView(1);
    main->SetNextWorkingView(1);
    EXPECT_EQ(gWorkingView, gGLViews[2]);
}

TEST_F(WindowLayoutsTest, InspectorColumnOpensAndClosesAndGroupingRestoresTheGroupedSize)
{
    window.setContentSize(QSize(900, 700));
    QCoreApplication::processEvents();
    // A column 1 wide counts as closed, so the toggle opens it fully, while one 10 wide counts as
    // open and is closed. A nearly closed column thus needs no second command.
    layouts.splitViewMain()->setInspectorWidth(1);
    main->ToggleInspectorSplitView();
    EXPECT_EQ(layouts.splitViewMain()->inspectorWidth(), OVStageSplitView::kInspectorWidth);
    layouts.splitViewMain()->setInspectorWidth(10);
    main->ToggleInspectorSplitView();
    EXPECT_EQ(layouts.splitViewMain()->inspectorWidth(), 0);

    // Leaving the one window stores its content size, and coming back restores it, whatever size
    // the separate stage window had in between.
    const QSize grouped = window.contentSize();
    main->ChooseOneWindow();
    EXPECT_EQ(layouts.mOldStageWinGroupedSize(), grouped);
    main->ChooseOneWindow();
    QCoreApplication::processEvents();
    EXPECT_EQ(window.contentSize(), grouped);
}

TEST_F(WindowLayoutsTest, ShiftHeldWhileResizingKeepsTheStageAspect)
{
    Qt::KeyboardModifiers held = Qt::NoModifier;
    // The window asks this function for the keys held, so the test can press Shift by changing a
    // variable.
    window.setModifiersQuery([&held] { return held; });
    window.setContentSize(QSize(800, 600));
    ASSERT_TRUE(EventLoopWait::until([this] { return window.contentSize() == QSize(800, 600); }));
    // The ratio is height by width: 600 / 800 = 0.75.
    ASSERT_FLOAT_EQ(window.gLastAspectRatio(), 0.75f);

    held = Qt::ShiftModifier;
    // With Shift held the width is taken as asked and the height follows the ratio: 1000 * 0.75 =
    // 750 instead of 500. The correction may come after the resize, hence the wait.
    window.setContentSize(QSize(1000, 500));
    EXPECT_TRUE(EventLoopWait::until([this] { return window.contentSize() == QSize(1000, 750); }))
        << window.contentSize().width() << " x " << window.contentSize().height();
    EXPECT_FLOAT_EQ(window.gLastAspectRatio(), 0.75f);

    // Without Shift the size is taken as it is, and its ratio, 500 / 1000 = 0.5, becomes the new
    // one to keep.
    held = Qt::NoModifier;
    window.setContentSize(QSize(1000, 500));
    ASSERT_TRUE(EventLoopWait::until([this] { return window.contentSize() == QSize(1000, 500); }));
    EXPECT_FLOAT_EQ(window.gLastAspectRatio(), 0.5f);
}

// The tool buttons and the views' cursors follow the stage commands; a layout switch that chooses the arrow
// must go through them, and a view made while the pen is chosen shows the pen at once.
TEST_F(WindowLayoutsTest, FourViewsChooseTheArrowForTheButtonsAndCursorsAndNewViewsShowThePen)
{
    StageCommands commands;
    int shownTool = -1;
    commands.setToolButtonsHandler([&shownTool](int tool) { shownTool = tool; });
    // The commands object is local but is registered in a shared place, so it has to be taken out
    // again before the test ends, or a dangling pointer would stay behind.
    StageKeyTargets::current().setStageCommands(&commands);
    const Qt::CursorShape pen = stage.manager()->mCursorPen().shape();
    // If the pen's cursor were the arrow, the comparisons below could not tell the two tools
    // apart.
    ASSERT_NE(pen, Qt::ArrowCursor);

    commands.SetSelector(StageCommands::kPenTool);
    EXPECT_EQ(glView->cursor().shape(), pen);
    main->Choose4Views(1);
    EXPECT_EQ(gSelector, StageCommands::kArrowTool);
    EXPECT_EQ(shownTool, StageCommands::kArrowTool);
    for (ZTGLView* view : shownViews())
        EXPECT_EQ(view->cursor().shape(), Qt::ArrowCursor);

    commands.SetSelector(StageCommands::kPenTool);
    {
        // This view belongs to no layout and gets no command after it is made, so its cursor can
        // only come from the tool chosen at that time. The block ends its life before the tool
        // changes.
        ZTGLView later;
        EXPECT_EQ(later.cursor().shape(), pen);
    }
    commands.SetSelector(StageCommands::kArrowTool);
    StageKeyTargets::current().setStageCommands(nullptr);
}

TEST_F(WindowLayoutsTest, StageWindowCommandsShowTheStageAndStageOnlyClosesTheOtherWindows)
{
    window.hide();
    gFullScreen = true;
    main->OpenStageWindow();
    EXPECT_FALSE(window.isVisible()) << "nothing in full screen";
    gFullScreen = false;
    main->OpenStageWindow();
    EXPECT_TRUE(window.isVisible());

    main->ChooseOneWindow(0);
    layouts.OpenSpritesWindow();
    ASSERT_TRUE(layouts.timelineWindow()->isVisible());
    // The column is opened although the windows are separate, so that the command is seen to close
    // it as well as the timeline's window.
    layouts.splitViewMain()->setInspectorWidth(OVStageSplitView::kInspectorWidth);
    window.hide();
    main->OpenStageWindowOnly();
    EXPECT_TRUE(window.isVisible());
    EXPECT_FALSE(layouts.timelineWindow()->isVisible());
    EXPECT_EQ(layouts.splitViewMain()->inspectorWidth(), 0);
}

TEST_F(WindowLayoutsTest, TheLaunchLeavesTheStageWindowsPlaceToTheWindowManager)
{
    ASSERT_TRUE(gStageWindowOneWindow);
    // Qt sets this attribute when a widget is given a position by a call such as move(), so
    // finding it unset after the launch shows that the start-up placed nothing itself.
    EXPECT_FALSE(window.testAttribute(Qt::WA_Moved))
        << "a position given before the window shows pins its title bar above the screen";
}

TEST_F(WindowLayoutsTest, PaneSizesAndBackStageColourGoToThePreferences)
{
    window.setContentSize(QSize(900, 700));
    // The height of 180 fits and comes back unchanged. The 400 asked for the inspector is cut to
    // its fixed greatest width.
    Dict sizes{{"spritesSplitViewHeight", 180.0}, {"inspectorSplitViewWidth", 400.0}};
    layouts.SetSplitViews(sizes);
    layouts.backStageView()->SetFillColor(QColor::fromRgbF(1.0f, 0.5f, 0.0f));

    Dict written;
    layouts.writePreferences(written);
    EXPECT_EQ(written.getInt("spritesSplitViewHeight"), 180);
    EXPECT_EQ(written.getInt("inspectorSplitViewWidth"), OVStageSplitView::kInspectorWidth)
        << "the inspector column is never wider than 252";
    EXPECT_TRUE(written.getBool("stageWindowOneWindow"));
    const RGBAColor colour = GeometryStrings::colorFromString(written.getString("backStageColor"));
    // The colour goes through text on its way to the preferences, so a small rounding difference
    // is allowed.
    EXPECT_NEAR(colour.r, 1.0f, 1e-3);
    EXPECT_NEAR(colour.g, 0.5f, 1e-3);
    EXPECT_NEAR(colour.b, 0.0f, 1e-3);
}

// A stage larger than the screen (from a document or the preferences) does not take the window past the
// screen's edges, where it could be neither moved nor resized: the whole window lies in the screen's room,
// wherever it stood before.
TEST_F(WindowLayoutsTest, TheStageWindowStaysWithinTheScreen)
{
    // The available geometry leaves out room taken by panels or a task bar, so it can be smaller
    // than the screen.
    const QRect room = window.screen()->availableGeometry();
    for (const bool oneWindow : {true, false}) {
        layouts.ChooseOneWindow(oneWindow ? 1 : 0);
        // Low and to the right, where a window of the screen's size reaches past the bottom and right edges.
        window.move(room.center());
        // The window system may move the window later than the call, so growing it before it has
        // arrived would not test the low right position.
        ASSERT_TRUE(EventLoopWait::until([&] { return window.frameGeometry().topLeft() == room.center(); }));
        window.setContentSize(QSize(16000, 12000));
        // The frame is compared, not the content, as the title bar must lie on the screen too.
        EXPECT_TRUE(EventLoopWait::until([&] { return room.contains(window.frameGeometry()); }))
            << oneWindow << ": the window lies at " << window.frameGeometry().x() << ", "
            << window.frameGeometry().y() << ", " << window.frameGeometry().width() << " x "
            << window.frameGeometry().height();
        // Keeping within the screen must not be reached by shrinking the stage to nothing.
        EXPECT_GT(window.contentSize().height(), 0) << oneWindow;
    }
}

// The timeline's outline takes the width the preferences keep, and a width the user leaves is kept.
TEST_F(WindowLayoutsTest, TheTimelineOutlineWidthIsRestoredAndKept)
{
    window.setContentSize(QSize(900, 700));
    auto* outline = stage.timeline()->findChild<OVSpritesSplitView*>();
    ASSERT_NE(outline, nullptr);
    layouts.SetSplitViews(Dict{{"spritesLeftSplitViewWidth", 150.0}});
    QCoreApplication::processEvents();
    // The outline is the splitter's first pane. With value(0) an empty list gives 0 and a failed
    // comparison, not an access out of range.
    EXPECT_EQ(outline->sizes().value(0), 150);
    Dict written;
    layouts.writePreferences(written);
    EXPECT_EQ(written.getInt("spritesLeftSplitViewWidth"), 150);

    // 1e300 fits no int, and converting such a double to one is undefined in C++, so the size has
    // to be limited while it is still a double.
    layouts.SetSplitViews(Dict{{"spritesLeftSplitViewWidth", 1e300}});
    layouts.writePreferences(written);
    EXPECT_LE(written.getInt("spritesLeftSplitViewWidth"), 16384);
}

// Pane sizes come from a file anyone may edit: sizes no screen has, or no number at all, leave a usable
// layout, and leaving the one window in four views still gives the stage a real size.
TEST_F(WindowLayoutsTest, AbsurdPaneSizesFromThePreferencesLeaveAUsableLayout)
{
    // Comparisons with a NaN are false, so a limit written as two plain comparisons would let it
    // through.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // The values near 2147483000 do fit an int, but lie only 647 from its end, so adding the size
    // of another pane could overflow. The others fit no int at all.
    for (const double extent : {1e300, -1e300, -2147483000.0, 2147483000.0, nan}) {
        // Set anew in each pass, because the check against 700 further down depends on starting
        // from this height.
        window.setContentSize(QSize(900, 700));
        layouts.Choose4Views(1);
        layouts.SetSplitViews(Dict{{"spritesSplitViewHeight", extent}, {"inspectorSplitViewWidth", extent}});
        Dict written;
        layouts.writePreferences(written);
        EXPECT_GE(written.getInt("spritesSplitViewHeight"), 0) << extent;
        EXPECT_LE(written.getInt("spritesSplitViewHeight"), 16384) << extent;
        EXPECT_GE(written.getInt("inspectorSplitViewWidth"), 0) << extent;
        EXPECT_LE(written.getInt("inspectorSplitViewWidth"), OVStageSplitView::kInspectorWidth) << extent;

        // Leaving the one window while four views are shown and the panes are at their limits is
        // the case where the stage could end up with no height.
        layouts.ChooseOneWindow(0);
        EXPECT_GT(window.contentSize().height(), 0) << extent;
        EXPECT_LE(window.contentSize().height(), 700) << extent;
        // Back to one window and one view, so that the next value starts from the same layout.
        layouts.ChooseOneWindow(1);
        layouts.Choose4Views(0);
    }
}

TEST_F(WindowLayoutsTest, DocumentWithFourViewsReopensInThemAndWritesTheSameSettingsBack)
{
    const QString file = world.path("Layout/N.ovx");
    ASSERT_TRUE(QDir().mkpath(world.path("Layout")));
    ASSERT_TRUE(main->scene().SaveFileTo(file));
    // The file is first saved by the program and then edited, so that apart from the changed
    // settings it is a complete document.
    Dict document = PropertyListCodec::readFile(file, nullptr).value().dict();
    ValueArray dicts;
    // Four different cameras make a swapped or repeated slot visible, and the grid is off only for
    // camera 3, so a second setting has to follow its slot too.
    for (const int camera : {1, 3, 5, 7}) {
        // Starting from the settings of a live view gives each dictionary its full set of keys,
        // which the comparison as text below needs.
        Dict dict = glView->GetCamerasDict();
        dict.set("mCurrentCamera", camera);
        dict.set("mGridOn", camera != 3 ? 1 : 0);
        dicts.emplace_back(dict);
    }
    document.set(DocumentFormat::k4Views, 1);
    document.set(DocumentFormat::k4ViewsDicts, dicts);
    ASSERT_TRUE(PropertyListCodec::writeFile(file, document, PropertyListCodec::Format::Xml, nullptr));

    ASSERT_TRUE(main->scene().OpenFile(file));
    ASSERT_TRUE(g4Views);
    for (size_t slot = 0; slot < 4; ++slot)
        EXPECT_EQ(gGLViews[slot]->mCurrentCamera(), dicts[slot].dict().getInt("mCurrentCamera"));
    // Collected while the four views are shown, so this checks the whole way from file to views
    // and back.
    const Dict written = main->scene().GetCurrentFileMainDict();
    EXPECT_EQ(written.getInt(DocumentFormat::k4Views), 1);
    EXPECT_EQ(xmlOf(written.getArray(DocumentFormat::k4ViewsDicts)), xmlOf(dicts));

    // A document of one view read while four are shown keeps its own settings, not the shown ones.
    document.set(DocumentFormat::k4Views, 0);
    ASSERT_TRUE(PropertyListCodec::writeFile(file, document, PropertyListCodec::Format::Xml, nullptr));
    ASSERT_TRUE(main->scene().OpenFile(file));
    EXPECT_FALSE(g4Views);
    // The four dictionaries are still in the document although one view is shown: they are carried
    // along and not dropped.
    EXPECT_EQ(xmlOf(main->scene().GetCurrentFileMainDict().getArray(DocumentFormat::k4ViewsDicts)),
              xmlOf(dicts));
}

// Starting playback gives the keys to the timeline's bars; a key released there still reaches the stage,
// where the scripts of an interactive playback wait for it.
TEST_F(WindowLayoutsTest, WhilePlayingAKeyReleasedInTheTimelineReachesTheScripts)
{
    ASSERT_TRUE(gStageWindowOneWindow);
    // The same call starts and stops playback, so the one at the end of the test stops it again.
    stage.clock().PlayStopMovie();
    ASSERT_TRUE(gIsPlaying);
    auto* bars = window.findChild<ZTSpritesView*>();
    ASSERT_NE(bars, nullptr);
    // Sent straight to the bars, so the result does not depend on which widget has the keyboard
    // focus.
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_X, Qt::NoModifier, QStringLiteral("x"));
    QCoreApplication::sendEvent(bars, &release);
    EXPECT_EQ(gScriptKeyCharacter, 'x');
    stage.clock().PlayStopMovie();
}

// ---- Full screen ----

// Records the mouse presses a widget receives, and where.
class PressRecorder : public QObject
{
public:
    std::vector<QPointF> presses;
    // Returning false lets the event go on to the widget, so recording does not change what
    // happens to a press.
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::MouseButtonPress)
            presses.push_back(static_cast<QMouseEvent*>(event)->position());
        return false;
    }
};

TEST_F(WindowLayoutsTest, FullScreenClicksReachTheMainViewAndCommandKeysStayOnTheStage)
{
    // The window is looked up through a function because the router is made before full screen is
    // entered.
    FullScreenEventRouter router(*main, [this] { return stage.manager()->fullScreenWindow(); });
    // A filter on the application sees events before the widgets they are sent to, which lets the
    // router redirect them.
    qApp->installEventFilter(&router);
    ASSERT_TRUE(EventLoopWait::until([] { return glView->context() != nullptr; }));
    ASSERT_TRUE(stage.manager()->GoFullScreen());
    ZTBigWindow* big = stage.manager()->fullScreenWindow();
    FullScreenStageSurface* surface = big->surface();
    // The click can be carried over to the main view only when the picture has its place on the
    // surface, so the test waits for a rectangle that is not empty.
    ASSERT_TRUE(EventLoopWait::until([surface] { return !surface->letterbox().isEmpty(); }));

    PressRecorder onView;
    PressRecorder onSurface;
    glView->installEventFilter(&onView);
    surface->installEventFilter(&onSurface);
    // QRect's own centre is rounded to whole pixels, 49 for a width of 100, while QRectF gives 50.
    const QPointF centre = QRectF(surface->rect()).center();
    QMouseEvent press(QEvent::MouseButtonPress, centre, surface->mapToGlobal(centre), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(surface, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, centre, surface->mapToGlobal(centre), Qt::LeftButton,
                        Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(surface, &release);

    ASSERT_EQ(onView.presses.size(), 1u) << "the click reaches the main view once";
    // Surface and view may differ in size, but the centre of one is the centre of the other, so
    // the expected point needs no scale. The 1.5 pixels allow for rounding.
    EXPECT_NEAR(onView.presses[0].x(), glView->width() / 2.0, 1.5);
    EXPECT_NEAR(onView.presses[0].y(), glView->height() / 2.0, 1.5);
    EXPECT_EQ(onSurface.presses.size(), 1u) << "and also takes its normal way";

    // A time away from the start makes the jump to 0 visible; the other arrow key then goes to the
    // end time.
    gPlayBackTime = 50;
    QKeyEvent commandLeft(QEvent::KeyPress, Qt::Key_Left, Qt::ControlModifier);
    QCoreApplication::sendEvent(big, &commandLeft);
    EXPECT_EQ(gPlayBackTime, 0);
    QKeyEvent commandRight(QEvent::KeyPress, Qt::Key_Right, Qt::ControlModifier);
    QCoreApplication::sendEvent(big, &commandRight);
    EXPECT_EQ(gPlayBackTime, gEndTime);
    QKeyEvent commandQ(QEvent::KeyPress, Qt::Key_Q, Qt::ControlModifier);
    QCoreApplication::sendEvent(big, &commandQ);
    EXPECT_TRUE(gFullScreen) << "other command keys are dropped";

    // Aimed at the ordinary window's content, not at the full-screen window, so it can end full
    // screen only if the router passes it on.
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QCoreApplication::sendEvent(window.content(), &escape);
    EXPECT_FALSE(gFullScreen) << "plain keys reach the full-screen stage wherever they were aimed";
    glView->removeEventFilter(&onView);
    qApp->removeEventFilter(&router);
}

} // namespace

// View > Inspector is checked while the inspector is on screen and shows or hides it, as its column in one
// window and as its own window otherwise; View > Timeline brings the timeline back in either layout.
TEST_F(WindowLayoutsTest, InspectorAndTimelineItemsFollowAndChangeWhatIsOnScreen)
{
    layouts.attachInspector(*new QWidget);
    CommandRouter& router = window.menus()->router();
    // A command that reports no check state counts as unchecked.
    const auto inspectorChecked = [&router] {
        return router.validateCommand(MenuItemTag::kInspectorDrawer).checked.value_or(false);
    };
    ASSERT_TRUE(gStageWindowOneWindow);
    window.setContentSize(QSize(900, 700));
    QCoreApplication::processEvents();
    layouts.splitViewMain()->setInspectorWidth(0);
    EXPECT_FALSE(inspectorChecked());
    EXPECT_FALSE(router.validateCommand(MenuItemTag::kInspectorWindow).enabled) << "a column, not a window";
    ASSERT_TRUE(router.performCommand(MenuItemTag::kInspectorDrawer));
    EXPECT_EQ(layouts.splitViewMain()->inspectorWidth(), OVStageSplitView::kInspectorWidth);
    EXPECT_TRUE(inspectorChecked());

    // A height of 0 is a timeline pane closed by its divider. The menu item stays enabled then,
    // and has to give the pane a usable height again.
    layouts.splitViewStageSprites()->setTimelineHeight(0);
    ASSERT_TRUE(router.validateCommand(MenuItemTag::kShowTimeline).enabled);
    ASSERT_TRUE(router.performCommand(MenuItemTag::kShowTimeline));
    EXPECT_GT(layouts.splitViewStageSprites()->timelineHeight(), 100) << "the closed pane opens again";

    // The inspector was open as a column, so after the switch it must appear as a window of its
    // own, and the same menu item now hides and shows that window.
    main->ChooseOneWindow(0);
    ASSERT_TRUE(EventLoopWait::until([&] { return inspectorChecked(); })) << "the inspector's window shows";
    EXPECT_TRUE(router.validateCommand(MenuItemTag::kInspectorWindow).enabled);
    ASSERT_TRUE(router.performCommand(MenuItemTag::kInspectorDrawer));
    EXPECT_FALSE(inspectorChecked()) << "hidden";
    ASSERT_TRUE(router.performCommand(MenuItemTag::kInspectorDrawer));
    EXPECT_TRUE(inspectorChecked()) << "shown again";

    layouts.timelineWindow()->hide();
    ASSERT_TRUE(router.performCommand(MenuItemTag::kShowTimeline));
    EXPECT_TRUE(layouts.timelineWindow()->isVisible());
}
