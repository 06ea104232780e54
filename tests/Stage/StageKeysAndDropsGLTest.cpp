/*
 * Drives a real stage view with synthetic key, mouse and drag events and checks what they do to
 * the selection, the sprites and the drawn picture. The fixture loads two rectangles and sets up a
 * camera under which stage points convert directly to widget points, so the tests can aim at a
 * sprite by its coordinates. Results are read from the globals that the view and the selection
 * share, from the undo manager, from the recorded imports and from pixels of a grabbed frame. The
 * frame drawing has to be installed before the view is made and must stay installed until the view
 * is gone.
 */
#include "Animation/SpriteFrameDrawing.h"
#include "Animation/SpriteTreeViews.h"
#include "Objects/AnimatableParameterTable.h"
#include "Objects/CastKind.h"
#include "Objects/FrameDrawingGlobals.h"
#include "Stage/StageKeyTargets.h"
#include "Stage/StageRubberBand.h"
#include "Stage/StageViewGlobals.h"
#include "Stage/ZTDragRect.h"
#include "Stage/ZTGLView.h"
#include "StageDropFixture.h"

#include <QColor>
#include <QDropEvent>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QMimeData>
#include <QMouseEvent>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>
#include <QVBoxLayout>
#include <QWindow>

#include <gtest/gtest.h>

#include <memory>

namespace {

// At one stage unit per pixel the view shows about -100 to 100 on both axes, enough for the two
// rectangles, which reach from -62 to 62.
constexpr int kViewSide = 200;

// A green picture of 8 x 8 pixels saved in `folder`, for drops of image files.
QString savedGreenPicture(const QTemporaryDir& folder)
{
    // An empty result means that the picture could not be saved, so callers assert on it. The file
    // lives only as long as the temporary folder.
    const QString path = folder.filePath("picture.png");
    QImage picture(8, 8, QImage::Format_ARGB32);
    picture.fill(Qt::green);
    return picture.save(path) ? path : QString();
}

// A rectangle of 24 x 24 stage units centred at (x, y).
Dict rectangleItem(const QString& name, float x, float y)
{
    // Pairs of a parameter index and its value. Indexes 0 and 1 hold the position, which the arrow
    // key test reads back through GetTimeParameter.
    const std::pair<int, float> values[] = {{0, x},   {1, y},   {2, 0},   {6, 24},   {7, 24},  {8, 24},
                                            {12, 50}, {13, 50}, {14, 50}, {15, 100}, {16, 255}};
    Dict timeDict;
    // The dict is keyed by the table's own key for each index, not by the index itself.
    for (const auto& [axis, value] : values)
        timeDict.set(AnimatableParameterTable::TimeKeyFromIndex(axis), value);
    Dict sprite{{"start", 0},
                {"duration", 100},
                {"gTimeDict", timeDict},
                {"castDict", Dict{{"className", "ZTGLImage"}}}};
    return Dict{{"kind", kCastKindRectangle}, {"name", name},    {"onOff", true},
                {"checkBoxEnabled", true},    {"locked", false}, {"isItemExpanded", true},
                {"spriteDict", sprite}};
}

// A group closed in the timeline, shown full size and opaque.
Dict closedGroupItem(const QString& name, std::initializer_list<Dict> children)
{
    const std::pair<int, float> values[] = {{6, 100}, {7, 100}, {8, 100},  {12, 50},
                                            {13, 50}, {14, 50}, {15, 100}, {16, 255}};
    Dict timeDict;
    for (const auto& [axis, value] : values)
        timeDict.set(AnimatableParameterTable::TimeKeyFromIndex(axis), value);
    Dict sprite = SpriteFixtures::groupSpriteDict(0, 100, timeDict);
    Dict item = SpriteFixtures::spriteItem(name, kCastKindGroup, sprite, children, true);
    // Set after the item is built, so that the group is closed whatever the fixture helper put
    // there.
    item.set("isItemExpanded", false);
    return item;
}

// The timeline outline's answers: it records the groups it is told to open.
class RecordingTreeViews : public SpriteTreeViews
{
public:
    // Only notes the name and leaves the node as it is, so a test can check which groups were
    // asked for and in what order.
    void ExpandItem(ZTTreeNode& node) override { expanded << node.name(); }
    QStringList expanded;
};

// A stage view over two rectangles, left (-50, 0) and right (50, 0), seen through an orthographic front
// camera at one stage unit per pixel, with the real frame drawing.
class StageKeysAndDropsGLTest : public StageDropFixture
{
protected:
    void SetUp() override
    {
        StageDropFixture::SetUp();
        // The order of the items gives the paths used by the tests: {0} is Left and {1} is Right.
        load({rectangleItem("Left", -50, 0), rectangleItem("Right", 50, 0)});
        StageFrameDrawing::install(&drawing);
        // Black makes the empty stage have a lightness of 0, so any lighter pixel must come from
        // something drawn.
        gBackColor = {0.0f, 0.0f, 0.0f, 1.0f};
        view = std::make_unique<ZTGLView>();
        view->setFixedSize(kViewSide, kViewSide);
        view->show();
        // A failed assertion here leaves SetUp; the test body is then skipped, but TearDown still
        // runs.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(view.get()));
        view->activateWindow();
        view->setFocus();
        gWorkingView = view.get();
        view->CameraSetView(0);
        // widgetPointOf depends on this scale of one pixel per unit. The front camera's default
        // zoom would put the rectangles elsewhere in the view.
        view->camera(0).zo = 1.0f;
        // Draws one frame with the final camera before the test sends its first event.
        view->grabFramebuffer();
    }
    void TearDown() override
    {
        // The view goes first, while the drawing it uses is still installed, and the base fixture
        // is torn down last, in the reverse order of SetUp.
        view.reset();
        StageFrameDrawing::install(nullptr);
        StageDropFixture::TearDown();
    }

    // Widget coordinates (y down) of a stage point seen by the front camera.
    static QPoint widgetPointOf(float x, float y)
    {
        // The stage's origin is the middle of the view and its y points up: (-80, 30) becomes (100
        // - 80, 100 - 30) = (20, 70). Fractions are cut off towards zero.
        return QPoint(kViewSide / 2 + int(x), kViewSide / 2 - int(y));
    }

    void sendMouse(QEvent::Type type, QPoint position, Qt::KeyboardModifiers modifiers)
    {
        // Qt reports the buttons still held after the event, so a release of the only button
        // carries none.
        const Qt::MouseButtons buttons = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
        QMouseEvent event(type, position, view->mapToGlobal(position), Qt::LeftButton, buttons, modifiers);
        // The press goes straight to the method that begins the band, so the test does not depend
        // on how the view picks an action for a press. Moves and the release take the normal way
        // through the widget's event handling.
        if (type == QEvent::MouseButtonPress)
            view->ZoomByArea(&event);
        else
            QApplication::sendEvent(view.get(), &event);
    }

    // Sends two moves, one halfway, so the band is resized while dragged and not only set once.
    // Pending events are processed at the end, before the caller looks at the selection.
    void rubberBand(QPoint from, QPoint to, Qt::KeyboardModifiers modifiers = Qt::ControlModifier)
    {
        sendMouse(QEvent::MouseButtonPress, from, modifiers);
        sendMouse(QEvent::MouseMove, (from + to) / 2, modifiers);
        sendMouse(QEvent::MouseMove, to, modifiers);
        sendMouse(QEvent::MouseButtonRelease, to, modifiers);
        QCoreApplication::processEvents();
    }

    // A drag that enters at a point, moves there and drops.
    bool dragAndDrop(const QMimeData& data, QPoint at, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        const Qt::DropActions actions = Qt::CopyAction | Qt::MoveAction | Qt::LinkAction;
        QDragEnterEvent enter(at, actions, &data, Qt::LeftButton, modifiers);
        QApplication::sendEvent(view.get(), &enter);
        // A widget that refuses the enter event gets no move or drop from Qt either, so the
        // sequence stops here and counts as refused.
        if (!enter.isAccepted())
            return false;
        QDragMoveEvent move(at, actions, &data, Qt::LeftButton, modifiers);
        QApplication::sendEvent(view.get(), &move);
        QDropEvent drop(at, actions, &data, Qt::LeftButton, modifiers);
        QApplication::sendEvent(view.get(), &drop);
        return drop.isAccepted();
    }

    // A drag that enters, moves and drops at a point of a top-level window, sent to its window as Qt sends
    // what the window system tells of a drag: the window finds the widget under the point that takes drops.
    static bool dropOnWindow(QWidget& topLevel, const QMimeData& data, QPoint at)
    {
        // The window handle exists only once the top-level widget has its native window, so the
        // widget must be shown first. The point is in that widget's coordinates, not in those of
        // the child meant to receive the drop.
        QWindow* window = topLevel.windowHandle();
        if (!window)
            return false;
        const Qt::DropActions actions = Qt::CopyAction | Qt::MoveAction | Qt::LinkAction;
        QDragEnterEvent enter(at, actions, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(window, &enter);
        if (!enter.isAccepted())
            return false;
        QDragMoveEvent move(at, actions, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(window, &move);
        QDropEvent drop(at, actions, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(window, &drop);
        return drop.isAccepted();
    }

    QStringList selectedNames() const
    {
        // Keeps the order of the selection list, so comparing the result with a list of names
        // checks the order too.
        QStringList names;
        for (ZTSprite* selected : gMultiSelectedSprites)
            names << selected->name();
        return names;
    }

    // The view draws through this object by way of the installed pointer. Being declared before
    // the view, it is also destroyed after it.
    SpriteFrameDrawing drawing;
    std::unique_ptr<ZTGLView> view;
};

} // namespace

TEST_F(StageKeysAndDropsGLTest, KeyTChoosesTheTopCameraAndShiftTOnlyRemembersTheKey)
{
    QTest::keyClick(view.get(), Qt::Key_T);
    EXPECT_EQ(view->mCurrentCamera(), 4);
    view->CameraSetView(0);
    // As a keyboard gives it: Shift makes the text a capital.
    QKeyEvent press(QEvent::KeyPress, Qt::Key_T, Qt::ShiftModifier, "T");
    QApplication::sendEvent(view.get(), &press);
    EXPECT_EQ(view->mCurrentCamera(), 0);
    EXPECT_EQ(gPressedKey, 'T');
    // Letting go of the key puts back 0xFF, the value that stands for no key pressed.
    QTest::keyRelease(view.get(), Qt::Key_T, Qt::ShiftModifier);
    EXPECT_EQ(gPressedKey, 0xFF);
}

TEST_F(StageKeysAndDropsGLTest, ACharacterBeyondLatin1IsNoKey)
{
    // The low byte of 0x447 is 0x47, the letter G, so simply cutting the character down to a byte
    // would report a key nobody pressed.
    QKeyEvent press(QEvent::KeyPress, Qt::Key_X, Qt::NoModifier, QString(QChar(0x447)));
    QApplication::sendEvent(view.get(), &press);
    EXPECT_EQ(gPressedKey, 0xFF);
}

TEST_F(StageKeysAndDropsGLTest, ArrowNudgesMoveTheSelectionWithOneUndoStepEach)
{
    select({node({0})});
    // With Shift an arrow moves by 10 units, from -50 to -40, and without it by 1. endEvent
    // follows each press so that the two nudges can be undone one at a time.
    QTest::keyClick(view.get(), Qt::Key_Right, Qt::ShiftModifier);
    endEvent();
    QTest::keyClick(view.get(), Qt::Key_Up);
    endEvent();
    EXPECT_FLOAT_EQ(sprite({0})->GetTimeParameter(0), -40.0f);
    EXPECT_FLOAT_EQ(sprite({0})->GetTimeParameter(1), 1.0f);
    // The latest nudge is undone first: y returns to 0 while x keeps its -40 until the second
    // undo.
    ASSERT_TRUE(undoManager.undo());
    EXPECT_FLOAT_EQ(sprite({0})->GetTimeParameter(1), 0.0f);
    EXPECT_FLOAT_EQ(sprite({0})->GetTimeParameter(0), -40.0f);
    ASSERT_TRUE(undoManager.undo());
    EXPECT_FLOAT_EQ(sprite({0})->GetTimeParameter(0), -50.0f);
}

TEST_F(StageKeysAndDropsGLTest, ARubberBandSelectsWhatIsDrawnInside)
{
    // The band covers x from -80 to -20 and so holds all of Left, which spans -62 to -38, and
    // nothing of Right, which begins at 38.
    rubberBand(widgetPointOf(-80, 30), widgetPointOf(-20, -30));
    EXPECT_EQ(selectedNames(), QStringList{"Left"});
    EXPECT_EQ(gCropMarker, nullptr);

    // Dragged from the lower right to the upper left, so the band must work from any corner. Shift
    // adds to the selection instead of replacing it.
    rubberBand(widgetPointOf(80, -30), widgetPointOf(20, 30), Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(selectedNames(), (QStringList{"Left", "Right"}));

    // The band stays above y = 60, while the rectangles end at 12.
    rubberBand(widgetPointOf(-90, 90), widgetPointOf(90, 60));
    EXPECT_EQ(selectedNames(), (QStringList{"Left", "Right"}))
        << "a band over empty stage keeps the selection";

    // Press and release at the same point make a band without size. The point lies in the middle
    // of Left, so the click clears the selection even on top of a sprite.
    rubberBand(widgetPointOf(-50, 0), widgetPointOf(-50, 0));
    EXPECT_TRUE(selectedNames().isEmpty()) << "a Command-click clears the selection";
}

TEST_F(StageKeysAndDropsGLTest, ARubberBandSelectsInRowOrderAndShowsTheRowsOfClosedGroups)
{
    RecordingTreeViews views;
    SpriteTreeViews::install(&views);
    // Declared after the views, so it runs before they are destroyed and the installed pointer
    // never outlives them, even when an assertion ends the test early.
    const auto uninstall = qScopeGuard([] { SpriteTreeViews::install(nullptr); });
    load({closedGroupItem("Closed", {rectangleItem("Inner", -50, 0)}), rectangleItem("Right", 50, 0)});
    // Right is selected first and Inner is added by the band, yet Inner comes first in the result:
    // rows decide the order, not the time of selection.
    select({node({1})});
    rubberBand(widgetPointOf(-80, 30), widgetPointOf(-20, -30), Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(selectedNames(), (QStringList{"Inner", "Right"}));
    EXPECT_EQ(gSpritesSelectedSprite, sprite({0, 0})) << "the first row is the selected sprite";
    EXPECT_EQ(views.expanded, QStringList{"Closed"});
}

// The release can go to a window that took the pointer during the drag: the band must not outlive it.
TEST_F(StageKeysAndDropsGLTest, ARubberBandWhoseReleaseWentElsewhereEndsAtTheNextMoveOrWhenItsViewHides)
{
    // No release is sent: the band is left open on purpose, with Left inside it.
    sendMouse(QEvent::MouseButtonPress, widgetPointOf(-80, 30), Qt::ControlModifier);
    sendMouse(QEvent::MouseMove, widgetPointOf(-20, -30), Qt::ControlModifier);
    const QPoint hover = widgetPointOf(50, 0);
    // A move with no button held is the sign that the release was missed.
    QMouseEvent move(QEvent::MouseMove, hover, view->mapToGlobal(hover), Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
    QApplication::sendEvent(view.get(), &move);
    EXPECT_EQ(gCropMarker, nullptr);
    // The pointer is now at the centre of Right, yet only Left is chosen: the band ends where it
    // was last dragged and does not stretch to the hover point.
    EXPECT_EQ(selectedNames(), QStringList{"Left"}) << "chosen as the release would have chosen";

    sendMouse(QEvent::MouseButtonPress, widgetPointOf(20, 30), Qt::ControlModifier);
    sendMouse(QEvent::MouseMove, widgetPointOf(80, -30), Qt::ControlModifier);
    // Hiding the view drops the band without choosing anything. It lay over Right, but the
    // selection stays at Left.
    view->hide();
    EXPECT_EQ(gCropMarker, nullptr);
    EXPECT_EQ(selectedNames(), QStringList{"Left"});
}

TEST_F(StageKeysAndDropsGLTest, ALockedSpriteInsideTheBandIsNotSelected)
{
    // The band below covers both rectangles, so the lock is all that keeps Right out.
    node({1})->SetLocked(true);
    rubberBand(widgetPointOf(-90, 30), widgetPointOf(90, -30));
    EXPECT_EQ(selectedNames(), QStringList{"Left"});
}

TEST_F(StageKeysAndDropsGLTest, TheMarkerIsDrawnOverTheViewWhileDragged)
{
    sendMouse(QEvent::MouseButtonPress, widgetPointOf(-90, 90), Qt::ControlModifier);
    sendMouse(QEvent::MouseMove, widgetPointOf(-10, 10), Qt::ControlModifier);
    ASSERT_NE(gCropMarker, nullptr);
    const QImage drawn = view->grabFramebuffer();
    // Both sample points lie on empty stage at y = 50, well above the rectangles, so the marker
    // alone can make one lighter than the other.
    const QColor inside = drawn.pixelColor(widgetPointOf(-50, 50));
    const QColor outside = drawn.pixelColor(widgetPointOf(50, 50));
    EXPECT_GT(inside.lightness(), outside.lightness());
    // Ends the drag, which also keeps the marker in its global from reaching the next test.
    sendMouse(QEvent::MouseButtonRelease, widgetPointOf(-10, 10), Qt::ControlModifier);
    EXPECT_EQ(gCropMarker, nullptr);
}

TEST_F(StageKeysAndDropsGLTest, AnImageDroppedOnAFaceOfTheSelectedObjectBecomesItsFirstTexture)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString imagePath = savedGreenPicture(folder);
    ASSERT_FALSE(imagePath.isEmpty());
    select({node({0})});

    QMimeData files;
    files.setUrls({QUrl::fromLocalFile(imagePath)});
    // The drop point is the centre of Left, the selected sprite. The image becomes texture 0 of
    // face 0 there, and nothing is imported as a new item.
    EXPECT_TRUE(dragAndDrop(files, widgetPointOf(-50, 0)));
    EXPECT_EQ(objectOf({0}).GetPathNameOfFaceOfTexture(0, 0), imagePath);
    EXPECT_TRUE(drops.imported.isEmpty());

    QMimeData color;
    // A colour takes the same way as the file but changes the colour of the face under the point.
    color.setColorData(QColor(Qt::red));
    EXPECT_TRUE(dragAndDrop(color, widgetPointOf(-50, 0)));
    EXPECT_EQ(objectOf({0}).GetColorFromFace(0), (RGBAColor{1, 0, 0, 1}));
}

// The view draws into a native window in a container, which is what lies under a drop: a file dropped on
// the program's window over the view reaches the view's drop handling with the point where it fell, and one
// dropped beside the view does not.
TEST_F(StageKeysAndDropsGLTest, FilesDroppedOnTheWindowReachTheViewThroughItsNativeWindow)
{
    QWidget host;
    auto* layout = new QVBoxLayout(&host);
    auto* label = new QLabel("beside the stage");
    label->setFixedHeight(40);
    layout->addWidget(label);
    // The layout makes the host the view's parent, and a widget deletes its children. Without the
    // guard below, the host and the fixture's unique_ptr would both delete the view.
    layout->addWidget(view.get());
    // The fixture owns the view: it leaves the host before the host goes.
    const auto giveBack = qScopeGuard([this] { view->setParent(nullptr); });
    host.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&host));
    // An exposed host does not yet mean that the view inside it can draw, so this waits up to five
    // seconds for it and then draws a frame at the new place.
    ASSERT_TRUE(QTest::qWaitFor([this] { return view->canShowFrame(); }, 5000));
    view->grabFramebuffer();

    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString imagePath = savedGreenPicture(folder);
    ASSERT_FALSE(imagePath.isEmpty());
    const QString songPath = folder.filePath("song.aif");
    QFile song(songPath);
    // An empty file is enough, since only its path is checked.
    ASSERT_TRUE(song.open(QIODevice::WriteOnly));
    song.close();
    QMimeData image;
    image.setUrls({QUrl::fromLocalFile(imagePath)});
    QMimeData sound;
    sound.setUrls({QUrl::fromLocalFile(songPath)});

    select({node({0})});
    // dropOnWindow takes host coordinates, so the view's point is moved by the view's place below
    // the label.
    EXPECT_TRUE(dropOnWindow(host, image, view->mapTo(&host, widgetPointOf(-50, 0))));
    EXPECT_EQ(objectOf({0}).GetPathNameOfFaceOfTexture(0, 0), imagePath);

    // The label takes no drops, so the drag is refused and no import is recorded.
    EXPECT_FALSE(dropOnWindow(host, sound, label->geometry().center()));
    EXPECT_TRUE(drops.imported.isEmpty());
    // Unlike the image, the sound file is handed on for import, although it falls on the centre of
    // a sprite.
    EXPECT_TRUE(dropOnWindow(host, sound, view->mapTo(&host, widgetPointOf(50, 0))));
    EXPECT_EQ(drops.imported, QStringList{songPath});
}

// The stage key ',' switches the stage between every sprite and the selected one alone.
TEST_F(StageKeysAndDropsGLTest, CommaShowsOnlyTheSelectedSpriteUntilPressedAgain)
{
    select({node({0})});
    // Grabs a fresh frame on each call, so it shows the state at that moment, and samples the
    // centre of the rectangle at x.
    const auto drawnAt = [this](float x) {
        return view->grabFramebuffer().pixelColor(widgetPointOf(x, 0)).lightness() > 0;
    };
    ASSERT_TRUE(drawnAt(-50));
    ASSERT_TRUE(drawnAt(50));

    QTest::keyClick(view.get(), Qt::Key_Comma, Qt::NoModifier);
    EXPECT_TRUE(gShowSelectedSpriteOnly);
    EXPECT_TRUE(drawnAt(-50)) << "the selected sprite";
    EXPECT_FALSE(drawnAt(50)) << "the other one is hidden";

    select({node({1})});
    EXPECT_FALSE(drawnAt(-50));
    EXPECT_TRUE(drawnAt(50)) << "the stage follows the selection";

    // Set before the selection is cleared, so that no frame is drawn with an empty selection
    // outside an export.
    gIsExporting = true;
    select({});
    EXPECT_TRUE(drawnAt(-50) && drawnAt(50)) << "an export, which clears the selection, draws every sprite";
    // The flag is a global and would otherwise stay on for the rest of the test and for those
    // after it.
    gIsExporting = false;
    select({node({1})});

    // The second press also leaves the global mode off for the tests that follow.
    QTest::keyClick(view.get(), Qt::Key_Comma, Qt::NoModifier);
    EXPECT_FALSE(gShowSelectedSpriteOnly);
    EXPECT_TRUE(drawnAt(-50));
    EXPECT_TRUE(drawnAt(50));
}
