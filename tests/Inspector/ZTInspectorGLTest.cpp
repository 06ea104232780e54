/*
 * Drives a complete inspector with documents made in memory and checks what a user would see:
 * header, pane buttons, fields, key frame buttons and torn-off panes. A test typically loads
 * sprites, selects some by row path, moves the playback time, and then reads the widgets or the
 * sprites' own parameters. Much of the state is shared through globals such as gPlayBackTime and
 * through the preferences, so the order of those steps matters. Preferences also carry state from
 * one inspector to the next, which the torn-off pane tests use to stand in for a later run.
 */
#include "Animation/KeyFrameEditor.h"
#include "Animation/SpriteKindIcons.h"
#include "ImageComparison.h"
#include "Inspector/InspectorPaneIcons.h"
#include "InspectorFixture.h"
#include "Objects/FrameDrawingGlobals.h"
#include "TestDataPaths.h"
#include "WidgetTestEnvironment.h"

#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QScreen>
#include <QScrollArea>
#include <QStackedWidget>
#include <QTest>
#include <QToolButton>

namespace Tag = InspectorTag;

namespace {

// The variable exists so that the call runs during static initialisation, before RUN_ALL_TESTS,
// which is when googletest needs an environment registered. Googletest takes ownership of the
// object and deletes it.
auto* const gInspectorEnvironment = ::testing::AddGlobalTestEnvironment(new WidgetTestEnvironment);

class ZTInspectorGLTest : public InspectorFixture
{
protected:
    int geometryItem() const { return inspector->geometryPane().tabGeometricView()->currentIndex(); }
    QToolButton* groupButton(int groupTag) const
    {
        // The buttons are indexed by distance from kGroupPosition, so a tag below it would wrap to
        // a huge size_t index.
        return inspector->geometryPane().groupButtons()[size_t(groupTag - Tag::kGroupPosition)];
    }
    // Buttons carry their picture's name in a dynamic property, so tests can compare names instead
    // of pixels. A button without the property gives an empty string.
    static QString image(const QWidget* button) { return button->property("image").toString(); }
    void setFrame(int frame)
    {
        // The update takes no time argument, so the global has to hold the new frame before the
        // call.
        gPlayBackTime = frame;
        inspector->ActiveParameterOutlets_UpdateToCurrentTime();
    }
};

} // namespace

TEST_F(ZTInspectorGLTest, StoredPanesAreClampedAndOnlyValidTornOffPanesOpen)
{
    // Out-of-range tags go to the nearest end: 12 becomes 8 and -3 becomes 0.
    inspector->InitVariables(Dict{{"inspectorSelectedTabViewTag", 12}});
    EXPECT_EQ(inspector->SelectedTabViewTag(), 8);
    inspector->InitVariables(Dict{{"inspectorSelectedTabViewTag", -3}});
    EXPECT_EQ(inspector->SelectedTabViewTag(), 0);
    EXPECT_EQ(inspector->window().spriteNameLabel()->text(), "Stage");

    // Of the three stored indexes only 3 opens: 9 lies past the last pane, 8, and pane 0 is
    // refused although it is a valid tab.
    inspector->SetInspectorDetachedWindowsPrefs(
        Dict{{"inspectorDetachedWindowsOpenIndexes", ValueArray{Value(0), Value(3), Value(9)}}});
    EXPECT_EQ(inspector->GetInspectorDetachedWindowsPrefs(), std::vector<int>{3});
    QWidget* torn = inspector->window().detachedWindow(3);
    ASSERT_NE(torn, nullptr);
    // Equal minimum and maximum widths fix the width while leaving the height free.
    EXPECT_EQ(torn->minimumWidth(), InspectorWindow::kDetachedWidth);
    EXPECT_EQ(torn->maximumWidth(), InspectorWindow::kDetachedWidth);
    inspector->window().PutTabViewInAWindow(3);
    EXPECT_EQ(inspector->window().detachedWindow(3), torn) << "a second tear-off only raises the window";

    Dict saved;
    inspector->writePreferences(saved);
    EXPECT_EQ(saved.getArray("inspectorDetachedWindowsOpenIndexes").size(), 1u);
    torn->close();
    EXPECT_FALSE(inspector->window().isDetached(3));
    // Each tab page checked here is a scroll area around its pane, so a returned pane must be the
    // scroll area's widget again, not merely exist.
    EXPECT_EQ(qobject_cast<QScrollArea*>(inspector->window().tabView()->widget(3))->widget(),
              inspector->window().pane(3))
        << "the pane is back in its page";
    // The same Dict is written a second time on purpose: with no pane torn off, the old key has to
    // be removed, not just left unwritten.
    inspector->writePreferences(saved);
    EXPECT_FALSE(saved.contains("inspectorDetachedWindowsOpenIndexes"));
    EXPECT_EQ(saved.getInt("inspectorSelectedTabViewTag"), 0);
}

// The header shows the selected sprite as its bar in the timeline does: its kind's texture and icon under the
// name, written in the bar's name colour. The pane buttons are pictures, the shown pane's lit, and the
// parameters button wears the selected sprite's kind: its timeline icon, or for a light, a camera and a
// script a picture of its own, unlike any pane's.
TEST_F(ZTInspectorGLTest, TheHeaderShowsTheSpriteAsItsBarAndThePaneButtonsArePictures)
{
    load({cube("box"), item("star", kCastKindStar, "ZTGLStar"), item("lamp", kCastKindLight, "ZTGLLight"),
          item("cam", kCastKindCamera, "ZTGLCamera"), item("run", kCastKindScript, "ZTGLScript")});
    InspectorWindow& window = inspector->window();
    // Renders a button's icon at its real size, because two QImages compare by content whereas
    // QIcons offer no such comparison.
    const auto picture = [&window](int pane) {
        return window.paneButton(pane)
            ->icon()
            .pixmap(QSize(InspectorPaneIcons::kWidth, InspectorPaneIcons::kHeight))
            .toImage();
    };
    // Fixes which button is lit before the pictures are taken, since the lit state changes a
    // picture.
    inspector->SelectTabViewWithTag(ZTInspector::kGeometryPane);
    std::vector<QImage> pictures;
    for (int pane = 0; pane < InspectorWindow::kPaneCount; ++pane) {
        EXPECT_TRUE(window.paneButton(pane)->text().isEmpty()) << pane;
        pictures.push_back(picture(pane));
        EXPECT_FALSE(pictures.back().isNull()) << pane;
        // Compares each new picture with all earlier ones, so every pair of panes is covered once.
        for (int other = 0; other < pane; ++other)
            EXPECT_NE(pictures[size_t(other)], pictures.back()) << other << " and " << pane << " look alike";
    }
    const QImage litGeometry = picture(ZTInspector::kGeometryPane);
    inspector->SelectTabViewWithTag(ZTInspector::kSurfacesPane);
    EXPECT_NE(picture(ZTInspector::kGeometryPane), litGeometry) << "only the shown pane's button is lit";

    // Must stay in the order of the load() call above, because the index serves both as the row to
    // select and as the kind expected there.
    const int kinds[] = {kCastKindCube, kCastKindStar, kCastKindLight, kCastKindCamera, kCastKindScript};
    for (int row = 0; row < int(std::size(kinds)); ++row) {
        const int kind = kinds[row];
        select({{row}});
        EXPECT_FALSE(window.spriteIconView()->pixmap().isNull()) << kind;
        EXPECT_FALSE(window.castIconView()->pixmap().isNull()) << kind;
        EXPECT_EQ(window.spriteNameLabel()->palette().color(QPalette::WindowText),
                  SpriteKindIcons::NameColorForSpriteKind(kind))
            << kind;
        // The kind's picture is appended after the pane pictures, so the loop below compares it
        // with every pane and with the kinds before it: the star's, for example, with the cube's
        // too.
        pictures.push_back(picture(ZTInspector::kParametersPane));
        for (size_t other = 0; other + 1 < pictures.size(); ++other)
            EXPECT_NE(pictures[other], pictures.back()) << "kind " << kind << " looks like picture " << other;
    }
    // Guards the colour check above, which would also pass if every kind had the same name colour.
    EXPECT_NE(SpriteKindIcons::NameColorForSpriteKind(kCastKindCube),
              SpriteKindIcons::NameColorForSpriteKind(kCastKindStar));

    tree->selection().Clear();
    EXPECT_TRUE(window.spriteIconView()->pixmap().isNull());
    // The vector's first entries are indexed by pane, and this one was taken with nothing selected
    // and the button unlit, as it is again now.
    EXPECT_EQ(picture(ZTInspector::kParametersPane), pictures[ZTInspector::kParametersPane])
        << "nothing selected: the button's own picture";
}

// A document's sprite name is shown as it stands, never as markup (an image tag would load the file it
// names), and its control characters are escaped.
TEST_F(ZTInspectorGLTest, TheHeaderShowsAHostileSpriteNameAsPlainVisibleText)
{
    // U+202E is the right-to-left override: left unescaped it would make the trailing "gnp" read
    // as "png".
    load({cube(QString("<img src=\"/etc/passwd\">\x1b[2J\n") + QChar(0x202E) + "gnp")});
    select({{0}});
    const QLabel* name = inspector->window().spriteNameLabel();
    // A QLabel defaults to Qt::AutoText, which would render this name as rich text.
    EXPECT_EQ(name->textFormat(), Qt::PlainText);
    EXPECT_EQ(name->text(), "<img src=\"/etc/passwd\">\\x1b[2J\\n\\u202egnp");
}

// The parameters button's own pictures of a camera, a light and a script, hidden (top) and shown (bottom).
TEST_F(ZTInspectorGLTest, CamerasLightsAndScriptsHaveParametersPicturesOfTheirOwn)
{
    load({item("cam", kCastKindCamera, "ZTGLCamera"), item("lamp", kCastKindLight, "ZTGLLight"),
          item("run", kCastKindScript, "ZTGLScript")});
    constexpr int kWidth = InspectorPaneIcons::kWidth;
    constexpr int kHeight = InspectorPaneIcons::kHeight;
    QImage sheet(3 * kWidth, 2 * kHeight, QImage::Format_ARGB32);
    // A new QImage has uninitialised pixels, and the icons may leave parts of their cells
    // transparent.
    sheet.fill(Qt::transparent);
    QPainter painter(&sheet);
    const int panes[] = {ZTInspector::kGeometryPane, ZTInspector::kParametersPane};
    for (int line = 0; line < 2; ++line) {
        // The geometry pane leaves the parameters button unlit for the top line; the parameters
        // pane lights it for the bottom one.
        inspector->SelectTabViewWithTag(panes[line]);
        for (int row = 0; row < 3; ++row) {
            select({{row}});
            painter.drawImage(row * kWidth, line * kHeight,
                              inspector->window()
                                  .paneButton(ZTInspector::kParametersPane)
                                  ->icon()
                                  .pixmap(QSize(kWidth, kHeight))
                                  .toImage());
        }
    }
    // The painter must let go of the image before the comparison reads it.
    painter.end();
    EXPECT_TRUE(ImageComparison::imageMatchesFile(
        sheet, ORVANTI_FIXTURES_DIR "/inspector/parameters_camera_light_script.png", 8));
}

// Follows one inspector through no selection, a cube, a camera and no selection again, so it also
// shows that nothing of the previous sprite's state lingers.
TEST_F(ZTInspectorGLTest, TheSelectionChoosesTheGeometryItemAndFillsItsControls)
{
    load({cube("box", 25), item("cam", kCastKindCamera, "ZTGLCamera")});
    EXPECT_EQ(inspector->window().spriteNameLabel()->text(), "Nothing Selected");
    EXPECT_FALSE(control(Tag::kPosX)->isEnabled());

    select({{0}});
    EXPECT_EQ(geometryItem(), GeometryPane::kOrdinaryItem);
    EXPECT_EQ(inspector->window().spriteNameLabel()->text(), "box");
    EXPECT_TRUE(control(Tag::kPosX)->isEnabled());
    EXPECT_EQ(control(Tag::kPosX)->field()->text(), "25");
    EXPECT_EQ(control(Tag::kStart)->field()->text(), "0");
    EXPECT_EQ(control(Tag::kDuration)->field()->text(), "100");
    EXPECT_EQ(gInspectorSpriteKind, kCastKindCube);

    select({{1}});
    EXPECT_EQ(geometryItem(), GeometryPane::kCameraItem);
    EXPECT_TRUE(control(Tag::kCameraDistance)->isEnabled());
    EXPECT_NEAR(control(Tag::kCameraDistance)->floatValue(),
                sprite({1})->GetTimeParameter(Tag::kCameraDistance), 0.01);
    EXPECT_FALSE(control(Tag::kCameraDistance)->field()->text().isEmpty());

    tree->selection().Clear();
    // With no sprite selected the global kind is -1, not the last sprite's kind.
    EXPECT_EQ(gInspectorSpriteKind, -1);
    EXPECT_FALSE(control(Tag::kCameraEyeX)->isEnabled());
}

TEST_F(ZTInspectorGLTest, OutsideTheSpriteTheControlsAreDisabledButKeepTheirValues)
{
    // The cube has position X 25 and runs for 100 frames from frame 50, so frame 10 lies before it
    // while 60 and 70 lie inside.
    load({cube("box", 25, 50, 100)});
    gPlayBackTime = 60;
    select({{0}});
    EXPECT_TRUE(control(Tag::kPosX)->isEnabled());
    setFrame(10);
    EXPECT_FALSE(control(Tag::kPosX)->isEnabled());
    setFrame(70);
    EXPECT_TRUE(control(Tag::kPosX)->isEnabled());
    EXPECT_EQ(control(Tag::kPosX)->field()->text(), "25");
    EXPECT_FALSE(control(Tag::kLinkOffset)->isEnabled()) << "the link offset needs a followed path";
}

// A key counts only on its exact frame, and the group button needs a key on X, Y and Z at that
// frame.
TEST_F(ZTInspectorGLTest, KeyFrameButtonsLightWhereKeysAreAndTheGroupOnlyWhenAllThreeHaveOne)
{
    load({cube("box")});
    select({{0}});
    KeyFrameEditor editor(*sprite({0}));
    editor.AddKeyFrameToAxisNoRefresh(Tag::kPosX, 0, 1);
    editor.AddKeyFrameToAxisNoRefresh(Tag::kPosX, 20, 2);
    editor.AddKeyFrameToAxisNoRefresh(Tag::kPosY, 20, 2);
    // The editor changes the sprite's curves behind the inspector's back, so the parameters are
    // rebuilt and the frame set again before the buttons are read.
    sprite({0})->MakeParametersCode();
    setFrame(20);
    EXPECT_TRUE(control(Tag::kPosX)->gKeyFrameState());
    EXPECT_TRUE(control(Tag::kPosY)->gKeyFrameState());
    EXPECT_FALSE(control(Tag::kPosZ)->gKeyFrameState());
    // At frame 20 X and Y have keys but Z has none, so the group stays off until the Z key is
    // added below.
    EXPECT_EQ(image(groupButton(Tag::kGroupPosition)), "icnKeyFrameInspectorOff");
    EXPECT_TRUE(inspector->IsKeyFrameOnNow(Tag::kPosY));

    editor.AddKeyFrameToAxisNoRefresh(Tag::kPosZ, 20, 2);
    sprite({0})->MakeParametersCode();
    setFrame(20);
    EXPECT_EQ(image(groupButton(Tag::kGroupPosition)), "icnKeyFrameInspectorOn");

    // One frame past the keys is enough to turn the buttons off, although the curves still have
    // values there.
    setFrame(21);
    EXPECT_FALSE(control(Tag::kPosX)->gKeyFrameState());
    EXPECT_EQ(image(groupButton(Tag::kGroupPosition)), "icnKeyFrameInspectorOff");
}

// No modifier adds a key, Alt with Meta removes it, and adding Control to those empties every
// curve. In Qt on macOS, Meta is the Control key and Control is Command. Each click acts on all
// selected sprites.
TEST_F(ZTInspectorGLTest, KeyFrameClicksFollowTheModifierTable)
{
    load({cube("a"), cube("b"), cube("c")});
    select({{0}, {1}, {2}});
    gPlayBackTime = 30;
    inspector->AddKeyFrame(Tag::kGroupPosition, Qt::NoModifier);
    for (int s = 0; s < 3; ++s)
        EXPECT_TRUE(sprite({s})->SeeIfPlayBackTimeIsKeyFrameForPos(Tag::kPosZ)) << s;
    EXPECT_EQ(undoManager.undoActionName(), "Add Key Frame");

    inspector->AddKeyFrame(Tag::kGroupPosition, Qt::AltModifier | Qt::MetaModifier);
    for (int s = 0; s < 3; ++s)
        EXPECT_FALSE(sprite({s})->SeeIfPlayBackTimeIsKeyFrameForPos(Tag::kPosX)) << "Control-Option removes";

    inspector->AddKeyFrame(Tag::kPosX, Qt::NoModifier);
    gPlayBackTime = 60;
    inspector->AddKeyFrame(Tag::kSizeX, Qt::NoModifier);
    // The click is on X position, yet the size curve keyed at frame 60 must be emptied as well.
    inspector->AddKeyFrame(Tag::kPosX, Qt::AltModifier | Qt::MetaModifier | Qt::ControlModifier);
    for (int s = 0; s < 3; ++s)
        EXPECT_TRUE(sprite({s})->axisEntry(Tag::kSizeX).isConstant()) << "every curve is emptied";

    gIsExporting = true;
    // The curves were just emptied, so a key at frame 60 could only come from this click, which
    // has to be ignored during an export.
    inspector->AddKeyFrame(Tag::kPosX, Qt::NoModifier);
    EXPECT_FALSE(sprite({0})->SeeIfPlayBackTimeIsKeyFrameForPos(Tag::kPosX));
    // The flag is global and would make later tests' clicks do nothing if left set.
    gIsExporting = false;
}

TEST_F(ZTInspectorGLTest, LocksAndShowPointTogglesLiveInThePreferences)
{
    inspector->ChooseLockSize(Tag::kSizeY);
    EXPECT_FALSE(preferences.getBool("LockSizeY"));
    // The picture suffix runs opposite to the preference: icn_chain_1 goes with false and
    // icn_chain_0 with true.
    EXPECT_EQ(image(inspector->geometryPane().lockButton(Tag::kSizeY)), "icn_chain_1");
    inspector->ChooseLockSize(Tag::kSizeY);
    EXPECT_TRUE(preferences.getBool("LockSizeY"));
    EXPECT_EQ(image(inspector->geometryPane().lockButton(Tag::kSizeY)), "icn_chain_0");

    preferences.set("showPathLinkPoint", true);
    // Tag 0 toggles nothing: it brings the global in line with the preference set by hand above.
    inspector->ChooseToggleShowPoints(0);
    EXPECT_TRUE(gShowPathLinkPoint);
    inspector->ChooseToggleShowPoints(Tag::kPathFirst);
    EXPECT_FALSE(gShowPathLinkPoint);
    // The default of true makes a missing key fail here, so the false must really have been
    // stored.
    EXPECT_FALSE(preferences.getBool("showPathLinkPoint", true));
    EXPECT_EQ(image(inspector->geometryPane().showPointButton(Tag::kPathFirst)), "icn_showLinkPoint_0");
    inspector->ChooseToggleShowPoints(Tag::kAnchorX);
    EXPECT_TRUE(gShowAnchorPoint);
    EXPECT_TRUE(preferences.getBool("showAnchorPoint"));
}

TEST_F(ZTInspectorGLTest, TimingFieldsShowSecondsWithTwoDecimals)
{
    gSpriteRulerUnits = 1;
    // At 60 frames a second, start 90 gives 1.50, the end at 90 + 30 = 120 gives 2.00, and the
    // duration of 30 gives 0.50.
    load({cube("box", 0, 90, 30)});
    select({{0}});
    EXPECT_EQ(control(Tag::kStart)->field()->text(), "1.50");
    EXPECT_EQ(control(Tag::kEnd)->field()->text(), "2.00");
    EXPECT_EQ(control(Tag::kDuration)->field()->text(), "0.50");
}

TEST_F(ZTInspectorGLTest, SizeCaptionSaysScaleForFolders)
{
    load({cube("box"), SpriteFixtures::groupItem("folder", SpriteFixtures::groupSpriteDict(0, 100))});
    select({{1}});
    EXPECT_EQ(inspector->geometryPane().sizeLabel()->text(), "Scale (%)");
    select({{0}});
    EXPECT_EQ(inspector->geometryPane().sizeLabel()->text(), "Size");
}

TEST_F(ZTInspectorGLTest, TabGoesFromPositionThroughTheGeometryFieldsToTheStart)
{
    QWidget* field = control(Tag::kPosX)->field();
    QStringList visited;
    for (int i = 0; i < 17; ++i) {
        field = field->nextInFocusChain();
        // The focus chain holds every widget, so others are skipped. It is circular and contains
        // the starting field, so this loop always ends.
        while (!qobject_cast<ZTInspectorField*>(field))
            field = field->nextInFocusChain();
        visited << field->objectName();
    }
    EXPECT_EQ(visited, QStringList({"field1", "field2", "field3", "field4", "field5", "field6", "field7",
                                    "field8", "field15", "field16", "field12", "field13", "field14", "field9",
                                    "field10", "field11", "field1101"}));
}

TEST_F(ZTInspectorGLTest, ATornOffPaneComesBackWhereItWasLeft)
{
    inspector->window().PutTabViewInAWindow(4);
    QWidget* torn = inspector->window().detachedWindow(4);
    ASSERT_NE(torn, nullptr);
    torn->move(300, 200);
    // The extra 100 must have no effect, because the width is fixed.
    torn->resize(InspectorWindow::kDetachedWidth + 100, 350);
    EXPECT_EQ(torn->width(), InspectorWindow::kDetachedWidth) << "only the height is the user's";
    torn->close();
    EXPECT_TRUE(preferences.contains(InspectorWindow::frameKey(4)));

    // Torn off again, here or in a later run with the same preferences.
    auto later = std::make_unique<ZTInspector>(&preferences);
    // A second inspector shares only the preferences with the first, so the position and height
    // can only come from the frame stored on close.
    later->window().PutTabViewInAWindow(4);
    torn = later->window().detachedWindow(4);
    ASSERT_NE(torn, nullptr);
    EXPECT_EQ(torn->pos(), QPoint(300, 200));
    EXPECT_EQ(torn->height(), 350);
}

TEST_F(ZTInspectorGLTest, PanesHiddenForAnExportLeaveTheButtonsUnderTheHeader)
{
    InspectorWindow& window = inspector->window();
    window.resize(window.width(), 720);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    QWidget* button = window.findChild<QWidget*>("paneButton0");
    ASSERT_NE(button, nullptr);
    const QPoint shown = button->mapTo(&window, QPoint(0, 0));
    EXPECT_LT(shown.y(), 100);

    inspector->SetTabViewEnabled(false);
    // Layout changes are applied through posted events, so positions are stale until these have
    // been processed.
    QApplication::processEvents();
    EXPECT_FALSE(window.tabView()->isVisible());
    EXPECT_EQ(button->mapTo(&window, QPoint(0, 0)), shown);

    inspector->SetTabViewEnabled(true);
    QApplication::processEvents();
    EXPECT_TRUE(window.tabView()->isVisible());
    EXPECT_EQ(button->mapTo(&window, QPoint(0, 0)), shown);
}

TEST_F(ZTInspectorGLTest, AClickOnThePaneBackgroundCommitsAHalfTypedNumber)
{
    load({cube("box", 25)});
    select({{0}});
    InspectorWindow& window = inspector->window();
    window.show();
    window.activateWindow();
    // Keyboard focus needs an active window; without it the typing and the hasFocus() check below
    // would mean nothing.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    ZTInspectorField* field = control(Tag::kPosX)->field();
    field->setFocus();
    // Selecting the old 25 makes the typed 40 replace it instead of being added to it.
    field->selectAll();
    QTest::keyClicks(field, "40");

    // A point of the pane where no control lies.
    QStackedWidget* panes = window.tabView();
    // Scans in steps of 4 pixels, from near the right edge leftwards, for a container: not a
    // label, taking no focus, with more than one child. If there is none, (-1, -1) stops the test
    // at the assertion below.
    const QPoint background = [&] {
        for (int y = 2; y < panes->height(); y += 4)
            for (int x = panes->width() - 30; x > 0; x -= 4)
                if (QWidget* under = panes->childAt(x, y); under && !qobject_cast<QLabel*>(under) &&
                                                           under->focusPolicy() == Qt::NoFocus &&
                                                           under->children().size() > 1)
                    return QPoint(x, y);
        return QPoint(-1, -1);
    }();
    ASSERT_GE(background.x(), 0);
    const int shown = panes->currentIndex();
    QTest::mouseClick(panes, Qt::LeftButton, {}, background);
    EXPECT_FALSE(field->hasFocus());
    EXPECT_EQ(sprite({0})->GetTimeParameter(Tag::kPosX), 40.0f);
    EXPECT_EQ(panes->currentIndex(), shown) << "a click on the background never switches panes";
    window.hide();
}

// The stored frame of a torn-off pane comes from the preferences: one left on a screen that is gone, or
// beyond what a window can take, puts the pane on the screen, no taller than it.
TEST_F(ZTInspectorGLTest, ATornOffPaneStoredOffTheScreensComesBackOnOne)
{
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    // The cases are position and height far beyond int, a place left of and above the screens, a
    // good place with a huge height, and a negative width with x out of range.
    for (const char* stored : {"{{1e30, 1e30}, {252, 1e30}}", "{{-40000, -40000}, {252, 300}}",
                               "{{30, 40}, {252, 900000}}", "{{-1e300, 5}, {-1e300, 300}}"}) {
        preferences.set(InspectorWindow::frameKey(4), QString::fromLatin1(stored));
        auto later = std::make_unique<ZTInspector>(&preferences);
        later->window().PutTabViewInAWindow(4);
        const QWidget* torn = later->window().detachedWindow(4);
        ASSERT_NE(torn, nullptr);
        // Only the top left corner has to lie on the screen; the height is checked separately.
        EXPECT_TRUE(screen.contains(torn->pos())) << stored;
        EXPECT_LE(torn->height(), screen.height()) << stored;
        EXPECT_GT(torn->height(), 0) << stored;
    }
}
