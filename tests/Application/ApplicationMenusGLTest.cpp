/*
 * Drives the program's menus, toolbar and pop-up palettes through real Qt widgets and checks what
 * they enable, title, check and carry out. Each test gets a fresh controller whose document tree
 * is the live sprite tree, with the program's globals pointed at the fixture. Tests find items and
 * buttons by their integer tag, have the router bring an item up to date, then trigger it and look
 * at the tree, the undo manager, the clipboard or the windows that result. Most begin with
 * launch(), because document commands stay disabled until a document is open. A derived fixture
 * adds an inspector and media services for picture wells.
 */
#include "Application/ApplicationMenus.h"

#include "Animation/SpriteSelection.h"
#include "Animation/SpriteTreeObjectServices.h"
#include "Animation/TexturePasteboard.h"
#include "Animation/ZTSprite.h"
#include "Animation/ZTSprites.h"
#include "Animation/ZTTreeNode.h"
#include "Application/ApplicationCommandTarget.h"
#include "Application/ApplicationGlobals.h"
#include "Application/CommandRouter.h"
#include "Application/CommandTarget.h"
#include "Application/DocumentFormat.h"
#include "Application/MenuItemTag.h"
#include "Application/OVCurtainButton.h"
#include "Application/OVToolbarButton.h"
#include "Application/OVTransparentCurtain.h"
#include "Application/OVTransparentCurtainWindow.h"
#include "Application/StageToolbar.h"
#include "Application/ZTMain.h"
#include "DocumentTestDoubles.h"
#include "FolderObjectServices.h"
#include "Inspector/InspectorWindow.h"
#include "Inspector/OVSurfaceTextureImageView.h"
#include "Inspector/OVTextureRowController.h"
#include "Inspector/OVWindowBackgroundOptions.h"
#include "Inspector/StagePane.h"
#include "Inspector/SurfacesPane.h"
#include "Inspector/ZTBackgroundImageView.h"
#include "Inspector/ZTInspector.h"
#include "Objects/AnimatableParameterTable.h"
#include "Objects/AnimationGlobals.h"
#include "Objects/FrameDrawingGlobals.h"
#include "Objects/CastKind.h"
#include "Objects/DocumentMediaCache.h"
#include "Objects/ZTGLObject.h"
#include "Objects/ZTGLTexture.h"
#include "Objects/ZTStaticLights.h"
#include "Platform/Undo/UndoManager.h"
#include "ScopedAlertService.h"
#include "ScriptedAlertService.h"
#include "Stage/OVBackground.h"
#include "Stage/OpenGLReportWindow.h"
#include "Stage/ZTStaticLightsTableView.h"
#include "Stage/ZTStaticLightsWindow.h"
#include "TextEditors/OVTextEditorWindow.h"
#include "TextEditors/TextEditorCommands.h"
#include "WidgetTestEnvironment.h"

#include <gtest/gtest.h>

#include <functional>

#include <QAction>
#include <QApplication>
#include <QBuffer>
#include <QCheckBox>
#include <QClipboard>
#include <QDoubleSpinBox>
#include <QElapsedTimer>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QMouseEvent>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Registered during static initialisation, so the environment is known before the test runner
// starts. GoogleTest takes ownership of the pointer and deletes it; the variable exists only to
// make the call at namespace scope.
auto* const gApplicationMenusEnvironment = ::testing::AddGlobalTestEnvironment(new WidgetTestEnvironment);

// Delivers the event straight to the given widget, without hit testing, and returns once it has
// been handled. The position may therefore lie outside the widget, which is how a drag from a
// toolbar button to a palette button is played.
void sendMouse(QWidget* widget, QEvent::Type type, const QPoint& globalPosition)
{
    // The held buttons are those after the event: the left one during a press or a move, none once
    // it is released.
    const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
    // A move is caused by no button, so it reports none here although the left one is still held.
    const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    // The local position is worked out from the global one for this receiver, so the two agree
    // even when the pointer is over another window.
    QMouseEvent event(type, widget->mapFromGlobal(globalPosition), globalPosition, button, held,
                      Qt::NoModifier);
    // sendEvent does not take ownership, so the event can live on the stack.
    QApplication::sendEvent(widget, &event);
}

// Global coordinates let a point of one window be used in an event sent to a widget of another.
QPoint centreOf(const QWidget* widget)
{
    return widget->mapToGlobal(widget->rect().center());
}

// The controller started as the program starts it, its document tree being the live sprite tree, with
// the menus and toolbar installed in a main window.
class ApplicationMenusTest : public ::testing::Test
{
protected:
    // Services are built from the tree, which is declared before them and so already exists here.
    ApplicationMenusTest() : services(tree)
    {
        // Globals outlive a fixture, so the parameter table, the export and playback flags, the
        // time and the selection are put in a known state before the controller is made.
        AnimatableParameterTable::MakeDefaulParameterList();
        gIsExporting = gIsPlaying = false;
        gPlayBackTime = 0;
        gSpritesSelectedSprite = nullptr;
        // The global, the object services and the document parts must all name the same tree:
        // commands change it through one route and the tests read it through another.
        gSpritesObj = &tree;
        ObjectServices::install(&services);
        world.parts.spriteTree = &tree;
        // The controller comes first because the menus are built on it, and the hooks are
        // registered last, when both exist.
        main = std::make_unique<ZTMain>(world.preferences, world.parts, world.temporaryFolders);
        menus = std::make_unique<ApplicationMenus>(window, *main, &tree);
        menus->registerHooks(*main);
    }

    // The menus go first, while the controller and window they refer to still exist. The globals
    // that point into the fixture are cleared before its members are destroyed.
    ~ApplicationMenusTest() override
    {
        menus.reset();
        ObjectServices::install(nullptr);
        gSpritesObj = nullptr;
        gIsExporting = false;
    }

    // Kept out of the constructor so that a test can look at the items, or set preferences, before
    // a document exists. A failed assertion here leaves only this helper; the calling test goes
    // on.
    void launch()
    {
        main->awakeFromNib();
        main->applicationDidFinishLaunching();
        ASSERT_TRUE(main->documents().isDocumentOpen());
    }

    // The search for menus is recursive, so submenus are covered too. The first action with the
    // tag wins, and null comes back when there is none.
    QAction* action(int tag) const
    {
        for (QMenu* menu : window.menuBar()->findChildren<QMenu*>()) {
            for (QAction* candidate : menu->actions()) {
                if (CommandRouter::tagOf(candidate) == tag)
                    return candidate;
            }
        }
        return nullptr;
    }

    // Validates the item before reading it, so the answer reflects the present state and not the
    // last time its menu was shown. Validation also refreshes the title and check mark, and
    // several tests call this just for that. The tag must belong to an existing item, since the
    // action is used without a null check.
    bool enabled(int tag) const
    {
        QAction* item = action(tag);
        menus->router().validateAction(item);
        return item->isEnabled();
    }

    // Gives the sprite kinds in tree order, so comparing two results shows both how many root
    // children there are and where a new one went. A node without a sprite counts as -1.
    std::vector<int> kindsOfRootChildren() const
    {
        std::vector<int> kinds;
        for (ZTTreeNode* node : tree.ChildrenOfRootNode())
            kinds.push_back(node->sprite() ? node->sprite()->mSpriteKind() : -1);
        return kinds;
    }

    OVTransparentCurtain& curtain() { return menus->curtain(); }

    // Null means either that there is no palette window or that the palette has no button with
    // this tag. The pointer belongs to the palette, so tests look it up again after reopening one.
    OVCurtainButton* paletteButton(int tag) const
    {
        OVTransparentCurtainWindow* palette = menus->curtain().mTransparentWindow();
        if (!palette)
            return nullptr;
        for (OVCurtainButton* button : palette->buttons()) {
            if (button->tag() == tag)
                return button;
        }
        return nullptr;
    }

    // Searches the toolbar's descendants at any depth and returns null when no button has the tag.
    OVToolbarButton* toolbarButton(int tag) const
    {
        for (OVToolbarButton* button : menus->toolbar().findChildren<OVToolbarButton*>()) {
            if (button->tag() == tag)
                return button;
        }
        return nullptr;
    }

    // Members are destroyed in reverse order, so the declaration order counts: the controller goes
    // before the services, the tree and the world whose parts it was given.
    DocumentWorld world;
    ZTSprites tree;
    SpriteTreeObjectServices services;
    std::unique_ptr<ZTMain> main;
    QMainWindow window;
    std::unique_ptr<ApplicationMenus> menus;
};

// Item 4003 appends a cube to the root's children and selects it. One undo must bring back the
// earlier list and one redo the longer one.
TEST_F(ApplicationMenusTest, NewObjectItemCreatesItsSpriteAsOneUndoStep)
{
    launch();
    // Taken after the launch, so the test does not depend on what a new document contains.
    const std::vector<int> before = kindsOfRootChildren();
    QAction* newCube = action(4003);
    ASSERT_NE(newCube, nullptr);
    ASSERT_TRUE(enabled(4003));

    newCube->trigger();

    std::vector<int> expected = before;
    expected.push_back(kCastKindCube);
    EXPECT_EQ(kindsOfRootChildren(), expected);
    ASSERT_NE(gSpritesSelectedSprite, nullptr);
    EXPECT_EQ(gSpritesSelectedSprite->mSpriteKind(), kCastKindCube) << "the new sprite is selected";
    // The Undo item gets its title during validation, so this call has to come before the text is
    // compared.
    ASSERT_TRUE(enabled(MenuItemTag::kUndo));
    EXPECT_EQ(action(MenuItemTag::kUndo)->text(), gUndoManager->undoMenuItemTitle());

    action(MenuItemTag::kUndo)->trigger();
    EXPECT_EQ(kindsOfRootChildren(), before);
    // If creating and selecting had been recorded separately, something would still be left to
    // undo after one step.
    EXPECT_FALSE(gUndoManager->canUndo()) << "the creation was one step";
    action(MenuItemTag::kRedo)->trigger();
    EXPECT_EQ(kindsOfRootChildren(), expected);
}

// A stage size the preferences hold that no document could keep (an earlier stage pane took any) is not taken
// at launch: a stage 0 pixels wide left the stage window unusable.
TEST_F(ApplicationMenusTest, AStageSizeNoDocumentCouldKeepIsNotTakenFromThePreferences)
{
    // Set before the launch, which is when the stored size is looked at.
    world.preferences.gPrefDict().set("gCurrDocStageSize", "{0, 640}");
    // A size that is neither the stored one nor the default, so the final check passes only if the
    // launch really wrote the default.
    gCurrDocStageSize = QSizeF(1, 1);
    launch();
    EXPECT_EQ(gCurrDocStageSize, DocumentFormat::defaultStageSize());
}

// The check box starts from the preference, and a change is kept for the next editor and for the file.
TEST_F(ApplicationMenusTest, TheTextEditorsTransparencyIsKeptInThePreferences)
{
    // Starts from false so that the two editor sessions give a known sequence: the first shows
    // false and flips it to true, the second shows true and flips it back to false.
    world.preferences.gPrefDict().set("m2DTextEditorWindowTransparent", false);
    launch();
    std::vector<bool> shown;
    // The runner stands in for the modal loop: it gets the finished window, acts as the user would
    // and returns the result, so nothing blocks. It returns 0 both times, and the change is kept
    // all the same.
    TextEditorCommands::setModalRunner([&shown](OVTextEditorWindow& window) {
        auto* box = window.findChild<QCheckBox*>();
        // Without a check box nothing is recorded, so the comparison of the shown values fails
        // instead of the test crashing.
        if (!box)
            return 0;
        shown.push_back(box->isChecked());
        box->setChecked(!box->isChecked());
        return 0;
    });
    action(4001)->trigger();
    EXPECT_TRUE(main->Is2DTextEditorWindowTransparent());
    // Saving comes between the two sessions because the preference is expected to hold true only
    // until the second one flips it back.
    EXPECT_TRUE(world.preferences.SavePreferences());
    EXPECT_TRUE(world.preferences.gPrefDict().getBool("m2DTextEditorWindowTransparent", false));
    action(4001)->trigger();
    // The runner refers to a local variable, so it is taken out before that variable goes.
    TextEditorCommands::setModalRunner({});
    EXPECT_EQ(shown, (std::vector<bool>{false, true}));
    EXPECT_FALSE(main->Is2DTextEditorWindowTransparent());
}

// Edit Sprite names the editor it opens; on a text sprite it opens that text's editor.
TEST_F(ApplicationMenusTest, EditSpriteNamesAndOpensTheEditorOfATextSprite)
{
    launch();
    QString opened;
    // Only the title is noted, and the runner returns at once, so the editor closes without an
    // edit.
    TextEditorCommands::setModalRunner([&opened](OVTextEditorWindow& window) {
        opened = window.windowTitle();
        return 0;
    });
    // Item 4027 creates a 2D counter and selects it, which gives Edit Sprite a text sprite to work
    // on.
    action(4027)->trigger();
    ASSERT_NE(gSpritesSelectedSprite, nullptr);
    ASSERT_EQ(gSpritesSelectedSprite->mSpriteKind(), kCastKindCounter);
    ASSERT_TRUE(enabled(MenuItemTag::kEditSprite));
    EXPECT_EQ(action(MenuItemTag::kEditSprite)->text(), "Edit 2D Counter");
    action(MenuItemTag::kEditSprite)->trigger();
    EXPECT_EQ(opened, "Edit 2D Counter \"" + gSpritesSelectedSprite->name() + "\"");

    // Cleared so that the last check shows that neither creating a cube nor validating Edit Sprite
    // for it opens a text editor. For the cube the item carries the sprite's own name instead of
    // an editor's.
    opened.clear();
    action(4003)->trigger();
    ASSERT_TRUE(enabled(MenuItemTag::kEditSprite));
    EXPECT_EQ(action(MenuItemTag::kEditSprite)->text(), "Edit Sprite " + gSpritesSelectedSprite->name());
    TextEditorCommands::setModalRunner({});
    EXPECT_TRUE(opened.isEmpty());
}

// The editor's sprite goes with the document: closing it cancels the editor, which then leaves the sprite
// alone.
TEST_F(ApplicationMenusTest, ClosingTheDocumentCancelsAnOpenTextEditor)
{
    launch();
    action(4027)->trigger();
    ASSERT_NE(gSpritesSelectedSprite, nullptr);
    // Starts as true so that the check also fails when the runner is never called.
    bool openAfterClose = true;
    // The document is discarded from inside the runner, while the command that opened the editor
    // is still on the call stack. The window has to be shown first, or its being hidden afterwards
    // would prove nothing.
    TextEditorCommands::setModalRunner([&](OVTextEditorWindow& window) {
        window.show();
        main->scene().DiscardCurrentDocument();
        openAfterClose = window.isVisible();
        // The window's own result is handed back, so the command sees whatever the closing left
        // there.
        return window.result();
    });
    action(MenuItemTag::kEditSprite)->trigger();
    TextEditorCommands::setModalRunner({});
    EXPECT_FALSE(openAfterClose);
    // The tree must still be empty after the command has finished, so the editor has not put its
    // sprite back.
    EXPECT_TRUE(tree.ChildrenOfRootNode().empty());
}

// Walks one set of items through three states: no document, a new document and an export in
// progress.
TEST_F(ApplicationMenusTest, ItemsFollowTheDocumentTheExportAndTheCommandsThatExist)
{
    EXPECT_FALSE(enabled(4003)) << "no document yet";
    EXPECT_TRUE(enabled(MenuItemTag::kNewDocument));
    EXPECT_FALSE(enabled(MenuItemTag::kSaveDocument));

    launch();
    EXPECT_TRUE(enabled(4003));
    EXPECT_TRUE(enabled(MenuItemTag::kSaveDocument));
    EXPECT_FALSE(enabled(MenuItemTag::kUndo)) << "nothing to undo in a new document";
    EXPECT_FALSE(enabled(MenuItemTag::kExportMovie)) << "no export controller was made here";
    EXPECT_FALSE(enabled(10002)) << "nor the sprite items";
    EXPECT_FALSE(enabled(MenuItemTag::kDelete)) << "nothing selected";

    gIsExporting = true;
    EXPECT_FALSE(enabled(4003));
    EXPECT_FALSE(enabled(MenuItemTag::kNewDocument));
    const size_t count = tree.ChildrenOfRootNode().size();
    // Calls the router directly, as an item whose enabled state is out of date would. The refusal
    // therefore has to come from the router's own check, and the unchanged count confirms that
    // nothing ran.
    EXPECT_FALSE(menus->router().performCommand(4003)) << "a stale item runs nothing while exporting";
    EXPECT_EQ(tree.ChildrenOfRootNode().size(), count);
}

// File > Import (Ctrl+I) takes any file a drop on the stage takes, chosen in a panel.
TEST_F(ApplicationMenusTest, FileImportBringsInTheChosenFile)
{
    EXPECT_FALSE(enabled(MenuItemTag::kImportFile)) << "no document yet";
    launch();
    ASSERT_TRUE(enabled(MenuItemTag::kImportFile));
    EXPECT_EQ(action(MenuItemTag::kImportFile)->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_I));
    QTemporaryDir folder;
    const QString model = folder.filePath("Teapot.obj");
    QFile file(model);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // Three vertices and one triangle are enough to make a model with a face.
    file.write("v 0 0 0\nv 1 0 0\nv 0 1 1\nf 1 2 3\n");
    // Closed before the import so that the whole text has reached the disk when the file is read.
    file.close();
    // The scripted service answers the file panel with the prepared path, so no real dialog opens,
    // and it records the alerts raised meanwhile.
    ScriptedAlertService alerts;
    ScopedAlertService installed(alerts);
    alerts.answerPanel(ScriptedAlertService::PanelKind::Open, model);
    EXPECT_TRUE(menus->router().performCommand(MenuItemTag::kImportFile));
    // An import that added nothing would leave the list possibly empty, and back() must not be
    // called on an empty vector.
    ASSERT_FALSE(kindsOfRootChildren().empty());
    EXPECT_EQ(kindsOfRootChildren().back(), kCastKindOBJModel);
    EXPECT_TRUE(alerts.alerts().empty());
}

// The report window is looked for among the main window's children, so the count also shows that a
// second use of the item makes no second window.
TEST_F(ApplicationMenusTest, OpenGLReportItemShowsTheReportWindow)
{
    launch();
    ASSERT_NE(action(MenuItemTag::kOpenGLReport), nullptr);
    ASSERT_TRUE(enabled(MenuItemTag::kOpenGLReport));
    action(MenuItemTag::kOpenGLReport)->trigger();
    const QList<OpenGLReportWindow*> reports = window.findChildren<OpenGLReportWindow*>();
    ASSERT_EQ(reports.size(), 1);
    EXPECT_TRUE(reports[0]->isVisible());
    EXPECT_TRUE(
        reports[0]->toPlainText().contains("OpenGL Parameters ========================\nVideo Card:\n"));
    action(MenuItemTag::kOpenGLReport)->trigger();
    EXPECT_EQ(window.findChildren<OpenGLReportWindow*>().size(), 1) << "the same window comes back";
    for (int tag : {MenuItemTag::kStageWindow, MenuItemTag::kStageWindowOnly})
        EXPECT_TRUE(enabled(tag)) << tag;
}

TEST_F(ApplicationMenusTest, BackgroundOptionsItemOpensTheOptionsWindowOfTheProgramsBackground)
{
    launch();
    // The background is local to the test, so the global is pointed at it only for a while and put
    // back before it goes out of scope.
    OVBackground background;
    // A null dictionary leaves the background without a texture, which is why the options window
    // must show \"None\".
    background.SetBackgroundWithDict(nullptr);
    OVBackground* const previous = gBackgroundObj;
    gBackgroundObj = &background;
    ASSERT_TRUE(enabled(MenuItemTag::kBackgroundOptions));
    action(MenuItemTag::kBackgroundOptions)->trigger();
    const QList<OVWindowBackgroundOptions*> windows = window.findChildren<OVWindowBackgroundOptions*>();
    ASSERT_EQ(windows.size(), 1);
    EXPECT_TRUE(windows[0]->isVisible());
    EXPECT_EQ(windows[0]->textureSourceKind()->text(), "None");
    // Closed while the background it was opened for still exists.
    windows[0]->close();
    gBackgroundObj = previous;
}

TEST_F(ApplicationMenusTest, CutCopyAndPasteOfSpritesGoThroughTheSystemClipboard)
{
    launch();
    // The clipboard is shared by the whole process and can hold sprites from an earlier test,
    // which would enable Paste too soon.
    QGuiApplication::clipboard()->clear();
    action(4003)->trigger();
    ASSERT_NE(gSpritesSelectedSprite, nullptr);
    EXPECT_TRUE(enabled(MenuItemTag::kCut));
    EXPECT_TRUE(enabled(MenuItemTag::kCopy));
    EXPECT_FALSE(enabled(MenuItemTag::kPaste));

    // The list with only the cube is the reference: pasting makes it one longer, cutting the
    // pasted sprite brings it back, and pasting again makes it longer once more.
    const std::vector<int> one = kindsOfRootChildren();
    menus->router().performCommand(MenuItemTag::kCopy);
    ASSERT_TRUE(QGuiApplication::clipboard()->mimeData()->hasFormat("ZTSpritePboardType"));
    ASSERT_TRUE(enabled(MenuItemTag::kPaste));
    menus->router().performCommand(MenuItemTag::kPaste);
    EXPECT_EQ(kindsOfRootChildren().size(), one.size() + 1);
    // The undo name uses the selected sprite's name, so this also shows that the pasted sprite has
    // become the selection. Cut then acts on that one.
    EXPECT_EQ(gUndoManager->undoActionName(), "Paste " + gSpritesSelectedSprite->name());

    menus->router().performCommand(MenuItemTag::kCut);
    EXPECT_EQ(kindsOfRootChildren(), one);
    menus->router().performCommand(MenuItemTag::kPaste);
    EXPECT_EQ(kindsOfRootChildren().size(), one.size() + 1);
}

// Another process on the display: this one keeps serving its clipboard while waiting for it.
bool waitServing(QProcess& process, const std::function<bool()>& done)
{
    // The wait is limited to 20 seconds, so a helper that hangs makes the test fail and not stall.
    QElapsedTimer clock;
    clock.start();
    while (!done() && clock.elapsed() < 20000) {
        // Handling events lets this process answer requests for its clipboard. Blocking on the
        // helper alone could leave each side waiting for the other.
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        // A short blocking wait keeps the loop from spinning and lets QProcess take in output and
        // notice that the program has ended.
        process.waitForReadyRead(10);
    }
    // Asks once more, so a condition that came true during the last round counts even if the time
    // has run out.
    return done();
}

// Sprites copied in one running program paste in another through the display's clipboard, both ways.
TEST_F(ApplicationMenusTest, SpritesCopiedInOneProcessPasteInAnother)
{
    launch();
    action(4003)->trigger();
    ASSERT_NE(gSpritesSelectedSprite, nullptr);
    // Name and kind are noted now because the sprite itself is deleted before the way back is
    // tried.
    const QString name = gSpritesSelectedSprite->name();
    const int kind = gSpritesSelectedSprite->mSpriteKind();
    menus->router().performCommand(MenuItemTag::kCopy);
    const QByteArray copied = QGuiApplication::clipboard()->mimeData()->data("ZTSpritePboardType");
    ASSERT_FALSE(copied.isEmpty());

    QProcess reader;
    // The helper prints the clipboard data as base64 text; the comparison below trims and decodes
    // it to get the bytes back.
    reader.start(CLIPBOARD_PROBE, {"read", "ZTSpritePboardType"});
    ASSERT_TRUE(waitServing(reader, [&reader] { return reader.state() == QProcess::NotRunning; }));
    ASSERT_EQ(reader.exitCode(), 0) << reader.readAllStandardError().constData();
    EXPECT_EQ(QByteArray::fromBase64(reader.readAllStandardOutput().trimmed()), copied)
        << "the other process reads what this one copied";

    // Clipboard and sprite are both removed, so a later paste can only come from the data the
    // other process offers.
    QGuiApplication::clipboard()->clear();
    menus->router().performCommand(MenuItemTag::kDelete);
    const std::vector<int> before = kindsOfRootChildren();
    QTemporaryDir folder;
    QFile file(folder.filePath("copied"));
    // The copied bytes go through a file, which the second helper is told to put on the clipboard.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(copied);
    file.close();
    QProcess writer;
    writer.start(CLIPBOARD_PROBE, {"write", "ZTSpritePboardType", file.fileName()});
    // The helper reports with a line that it has taken the clipboard; only then is it worth
    // looking for the change here.
    ASSERT_TRUE(waitServing(writer, [&writer] { return writer.canReadLine(); }));
    ASSERT_EQ(writer.readLine().trimmed(), "ready");
    // News of a changed clipboard arrives as an event, so Paste is validated again in each round
    // until it is enabled.
    ASSERT_TRUE(waitServing(writer, [this] { return enabled(MenuItemTag::kPaste); }))
        << "the clipboard of the other process offers sprites";
    // Pasting comes before the helper's input is closed and its end awaited: a clipboard owner may
    // have to be running to hand over its data.
    menus->router().performCommand(MenuItemTag::kPaste);
    writer.closeWriteChannel();
    writer.waitForFinished(5000);
    ASSERT_EQ(kindsOfRootChildren().size(), before.size() + 1);
    ASSERT_NE(gSpritesSelectedSprite, nullptr);
    EXPECT_EQ(gSpritesSelectedSprite->name(), name);
    EXPECT_EQ(gSpritesSelectedSprite->mSpriteKind(), kind);
}

// Items are refreshed when needed and not on each state change, so a shortcut must trigger a
// refresh itself or it would be matched against outdated items.
TEST_F(ApplicationMenusTest, ShortcutsFollowTheStateWithoutOpeningTheirMenu)
{
    QAction* newFolder = action(4011);
    ASSERT_NE(newFolder, nullptr);
    EXPECT_FALSE(enabled(4011));
    launch();
    EXPECT_FALSE(newFolder->isEnabled()) << "still as its menu last showed it";

    // Qt sends ShortcutOverride before it matches a key against shortcuts. Only this event is
    // sent, with no key press, so the item is refreshed but not run.
    QKeyEvent shortcut(QEvent::ShortcutOverride, Qt::Key_N, Qt::ControlModifier | Qt::ShiftModifier);
    QApplication::sendEvent(&window, &shortcut);
    EXPECT_TRUE(newFolder->isEnabled()) << "every item is brought up to date before a key is matched";
}

// A focused widget that answers Save itself.
class SavingWidget : public QWidget, public CommandTarget
{
public:
    // Claims the Save command alone; the router has to look further along for the others.
    bool respondsToCommand(int tag) const override { return tag == MenuItemTag::kSaveDocument; }
    // The tag is not looked at because only Save is claimed. The distinct title makes it visible
    // in the menu which target answered.
    MenuItemValidation validateCommand(int) const override
    {
        MenuItemValidation item;
        item.enabled = allowed;
        item.title = "Save Here";
        return item;
    }
    // Counts the calls, so a test can tell a command that was refused from one that ran.
    void performCommand(int) override { ++saves; }

    // Switched off by the test after an earlier validation, to show that the router asks again.
    bool allowed = true;
    int saves = 0;
};

TEST_F(ApplicationMenusTest, TheFocusChainAnswersBeforeTheControllers)
{
    launch();
    SavingWidget parent;
    // A plain widget that is no command target, so the router has to go on to its parent to find
    // one.
    auto* focused = new QWidget(&parent);
    // Supplies the focus directly, since these widgets are not shown and would not get it from the
    // window system.
    menus->router().setFocusWidgetProvider([focused] { return focused; });

    EXPECT_EQ(menus->router().targetForCommand(MenuItemTag::kSaveDocument), &parent)
        << "the focused widget's parent is asked before the controllers";
    // The parent does not claim this tag, so the search ends at the application's target.
    EXPECT_EQ(menus->router().targetForCommand(4003), &menus->applicationTarget());
    action(MenuItemTag::kSaveDocument)->trigger();
    EXPECT_EQ(parent.saves, 1);
    enabled(MenuItemTag::kSaveDocument);
    EXPECT_EQ(action(MenuItemTag::kSaveDocument)->text(), "Save Here");

    parent.allowed = false;
    // The refusal is final: the command returns false although a document is open that the
    // controllers could save.
    EXPECT_FALSE(menus->router().performCommand(MenuItemTag::kSaveDocument));
    EXPECT_EQ(parent.saves, 1) << "a command is validated again right before it runs";
}

// A sprite's name being typed in a field of the stage window: Edit items chosen with the mouse edit the text,
// as their shortcuts do, and leave the selected sprite alone.
TEST_F(ApplicationMenusTest, EditItemsChosenWithTheMouseEditTheFocusedTextField)
{
    launch();
    ASSERT_TRUE(menus->router().performCommand(4003));
    ASSERT_NE(gSpritesSelectedSprite, nullptr);
    const size_t count = tree.ChildrenOfRootNode().size();
    QLineEdit field("Cube 1");
    // The provider captures this pointer by reference, so pointing it at the spin box later moves
    // the focus without installing a new provider.
    QWidget* focused = &field;
    menus->router().setFocusWidgetProvider([&focused] { return focused; });

    // Selects the four letters of \"Cube\" in \"Cube 1\", so deleting them leaves \" 1\" with its
    // leading space.
    field.setSelection(0, 4);
    ASSERT_TRUE(enabled(MenuItemTag::kDelete));
    EXPECT_EQ(action(MenuItemTag::kDelete)->text(), "Delete");
    action(MenuItemTag::kDelete)->trigger();
    EXPECT_EQ(field.text(), " 1");
    EXPECT_EQ(tree.ChildrenOfRootNode().size(), count) << "the selected sprite stays";
    EXPECT_NE(gSpritesSelectedSprite, nullptr);

    // The deletion took the selected text with it, so Copy has nothing to work on.
    EXPECT_FALSE(enabled(MenuItemTag::kCopy)) << "no text selected";
    QGuiApplication::clipboard()->setText("Box");
    // Pasting \"Box\" in front of \" 1\" gives \"Box 1\".
    field.setCursorPosition(0);
    ASSERT_TRUE(enabled(MenuItemTag::kPaste));
    action(MenuItemTag::kPaste)->trigger();
    EXPECT_EQ(field.text(), "Box 1");
    EXPECT_EQ(tree.ChildrenOfRootNode().size(), count);
    action(MenuItemTag::kSelectAll)->trigger();
    EXPECT_EQ(field.selectedText(), "Box 1");

    // A field that cannot be edited leaves Delete to the selected sprite, as it leaves the Delete key.
    field.setReadOnly(true);
    EXPECT_EQ(menus->router().targetForCommand(MenuItemTag::kDelete), &menus->applicationTarget());
    EXPECT_EQ(menus->router().targetForCommand(MenuItemTag::kPaste), &menus->applicationTarget());
    // The text is still selected from Select All, and copying does not change a field, so a
    // read-only one still answers Copy.
    EXPECT_TRUE(enabled(MenuItemTag::kCopy));
    EXPECT_EQ(action(MenuItemTag::kCopy)->text(), "Copy");
    field.setEchoMode(QLineEdit::Password);
    EXPECT_FALSE(enabled(MenuItemTag::kCopy)) << "a hidden text is not copied";

    // The spin box shows two decimals by default, so 12.5 is cut as 12.50, written with the
    // locale's decimal separator. Select All comes first because Cut needs a selection.
    QDoubleSpinBox number;
    number.setValue(12.5);
    focused = &number;
    ASSERT_TRUE(enabled(MenuItemTag::kSelectAll));
    action(MenuItemTag::kSelectAll)->trigger();
    ASSERT_TRUE(enabled(MenuItemTag::kCut));
    action(MenuItemTag::kCut)->trigger();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), number.locale().toString(12.5, 'f', 2));
    EXPECT_EQ(tree.ChildrenOfRootNode().size(), count);
}

// Media wells of a real inspector over the launched document, with pasted pictures kept in a folder.
class FocusedWellMenusTest : public ApplicationMenusTest
{
protected:
    FocusedWellMenusTest()
    {
        // Launched here, so each test of this fixture starts with an open document; the services
        // installed next take the place of the base fixture's.
        launch();
        ObjectServices::install(&files);
        StageDropServices::install(&drops);
        MediaCache::install(&cache);
        ZTGLTexture::setSharedContextLimits(1024, 1024);
        background.SetBackgroundWithDict(nullptr);
        previousBackground = gBackgroundObj;
        gBackgroundObj = &background;
        // Reads the member at each call, so a test moves the focus by assigning to it.
        menus->router().setFocusWidgetProvider([this] { return focused; });
    }
    ~FocusedWellMenusTest() override
    {
        // Clears the selection before the textures of the sprites are released.
        tree.SelectSprite(nullptr);
        // The pictures go back to the cache before it goes.
        for (ZTTreeNode* node : tree.ChildrenOfRootNode()) {
            // A node may have no sprite, and a sprite may have no object behind it; both are
            // passed over.
            if (ZTGLObject* object = node->sprite() ? node->sprite()->gCastOfSprite() : nullptr)
                object->ReleaseTextures();
        }
        background.EmptyTexture();
        gBackgroundObj = previousBackground;
        ZTGLTexture::setSharedContextLimits(0, 0);
        MediaCache::install(nullptr);
        StageDropServices::install(nullptr);
        // The base fixture's services are put back because this class's own are destroyed before
        // the base destructor runs.
        ObjectServices::install(&services);
    }
    void putPictureOnClipboard() const
    {
        QImage picture(40, 30, QImage::Format_RGB32);
        picture.fill(Qt::red);
        QByteArray bytes;
        QBuffer buffer(&bytes);
        // The buffer writes into the byte array, which then holds a complete PNG file and not raw
        // pixels.
        buffer.open(QIODevice::WriteOnly);
        picture.save(&buffer, "PNG");
        auto* data = new QMimeData;
        data->setData("image/png", bytes);
        // The clipboard takes ownership of the data object, so it is not deleted here.
        QGuiApplication::clipboard()->setMimeData(data);
    }
    // The item as its menu would show it now, and whether it ran.
    QString shownTitle(int tag) const
    {
        // Called for its effect: validation writes the title that is read next.
        enabled(tag);
        return action(tag)->text();
    }
    // Behaves as a user with a mouse would: a disabled item is left alone and reported as false,
    // an enabled one is triggered.
    bool choose(int tag) const
    {
        if (!enabled(tag))
            return false;
        action(tag)->trigger();
        return true;
    }
    const QMimeData* clipboardData() const { return QGuiApplication::clipboard()->mimeData(); }

    // Each of the next members builds on an earlier one: the files use the folder's path and the
    // drops use the files. The inspector comes after the background and the cache, so it is
    // destroyed before them.
    QTemporaryDir temporary;
    FolderObjectServices files{tree, temporary.path()};
    KeepingDropServices drops{files};
    DocumentMediaCache cache;
    OVBackground background;
    OVBackground* previousBackground = nullptr;
    Dict preferences;
    ZTInspector inspector{&preferences};
    // Null stands for no focused widget, and commands then go to the controllers.
    QWidget* focused = nullptr;
};

TEST_F(FocusedWellMenusTest, EditItemsChosenWithTheMouseActOnTheFocusedTextureWellAsItsShortcutsDo)
{
    action(4003)->trigger();
    ASSERT_NE(gSpritesSelectedSprite, nullptr);
    inspector.EnableOutlets();
    ZTGLObject* cube = gSpritesSelectedSprite->gCastOfSprite();
    // Rows 0 and 1 match faces 0 and 1 of the cube, so each well's effect can be read from the
    // object through its face index.
    OVSurfaceTextureImageView* front = inspector.surfacesPane().rowController(0)->textureRowImageWell();
    OVSurfaceTextureImageView* back = inspector.surfacesPane().rowController(1)->textureRowImageWell();
    const std::vector<int> sprites = kindsOfRootChildren();

    focused = front;
    putPictureOnClipboard();
    EXPECT_EQ(shownTitle(MenuItemTag::kPaste), "Paste");
    ASSERT_TRUE(choose(MenuItemTag::kPaste));
    // The pasted picture is kept as a file in the temporary folder, and the cube's face refers to
    // it by that path.
    const QString pasted = QDir(temporary.path()).filePath("PastedGraphic.tiff");
    EXPECT_EQ(cube->GetPathNameOfFaceOfTexture(0, 0), pasted);

    ASSERT_TRUE(choose(MenuItemTag::kCopy));
    EXPECT_TRUE(clipboardData()->hasFormat(TexturePasteboard::kType));
    EXPECT_FALSE(clipboardData()->hasFormat("ZTSpritePboardType")) << "the well's slot, not the sprite";
    // Moving to another well and pasting there carries over the copied slot: the second face gets
    // the same path, not a new file.
    focused = back;
    ASSERT_TRUE(choose(MenuItemTag::kPaste));
    EXPECT_EQ(cube->GetPathNameOfFaceOfTexture(1, 0), pasted);
    // Empties the second face only; the first still has its picture for the cut that follows.
    ASSERT_TRUE(choose(MenuItemTag::kDelete));
    EXPECT_TRUE(cube->GetPathNameOfFaceOfTexture(1, 0).isEmpty());
    focused = front;
    ASSERT_TRUE(choose(MenuItemTag::kCut));
    EXPECT_TRUE(cube->GetPathNameOfFaceOfTexture(0, 0).isEmpty());
    EXPECT_TRUE(clipboardData()->hasFormat(TexturePasteboard::kType));
    EXPECT_EQ(kindsOfRootChildren(), sprites) << "no sprite was cut, pasted or deleted";
    ASSERT_TRUE(gUndoManager->undo());
    EXPECT_EQ(cube->GetPathNameOfFaceOfTexture(0, 0), pasted) << "the cut is undone";

    gIsExporting = true;
    EXPECT_FALSE(enabled(MenuItemTag::kPaste)) << "nothing while an export runs";
    // Reset at once, because the steps after this need their items enabled.
    gIsExporting = false;

    focused = nullptr;
    EXPECT_EQ(shownTitle(MenuItemTag::kCopy), "Copy");
    ASSERT_TRUE(choose(MenuItemTag::kCopy));
    EXPECT_TRUE(clipboardData()->hasFormat("ZTSpritePboardType")) << "without the well, the sprites again";
}

TEST_F(FocusedWellMenusTest, PasteAndDeleteChosenWithTheMouseReachTheFocusedBackgroundWell)
{
    // This well works on the global background, which the fixture has pointed at its own object.
    ZTBackgroundImageView* well = inspector.stagePane().imageWell();
    focused = well;
    QGuiApplication::clipboard()->clear();
    EXPECT_FALSE(enabled(MenuItemTag::kPaste)) << "no picture to paste";
    EXPECT_FALSE(enabled(MenuItemTag::kDelete)) << "no background picture to delete";
    putPictureOnClipboard();
    EXPECT_FALSE(enabled(MenuItemTag::kCopy)) << "the background's picture is not copied from the well";
    ASSERT_TRUE(choose(MenuItemTag::kPaste));
    EXPECT_TRUE(background.IsTexture());
    EXPECT_TRUE(QFileInfo(QDir(temporary.path()).filePath("PastedGraphic.tiff")).isFile());
    // The picture need not appear in the same call as the paste, so events are handled until the
    // well has it, for at most five seconds.
    EXPECT_TRUE(QTest::qWaitFor([well] { return !well->pixmap().isNull(); }, 5000)) << "the well shows it";

    ASSERT_TRUE(choose(MenuItemTag::kDelete));
    EXPECT_FALSE(background.IsTexture());

    // The shortcut reaches the well before the menu's own shortcut would take it.
    QKeyEvent override(QEvent::ShortcutOverride, Qt::Key_V, Qt::ControlModifier);
    // Accepting this event makes Qt deliver the key to the widget as an ordinary press instead of
    // running the shortcut.
    QApplication::sendEvent(well, &override);
    EXPECT_TRUE(override.isAccepted());
    QKeyEvent paste(QEvent::KeyPress, Qt::Key_V, Qt::ControlModifier);
    // The earlier picture is still on the clipboard and the background was just emptied, so a
    // texture now can only come from this key press.
    QApplication::sendEvent(well, &paste);
    EXPECT_TRUE(background.IsTexture());
}

TEST_F(ApplicationMenusTest, StaticLightsItemShowsTheInspectorsStaticLightsPane)
{
    launch();
    ZTStaticLights lights;
    lights.SetDefaultLights(Dict{});
    Dict preferences;
    ZTInspector inspector(&preferences);
    inspector.setStaticLights(lights);
    inspector.window().show();
    // Another pane is chosen first, so the check on the selected tab passes only if the menu item
    // changed it.
    inspector.SelectTabViewWithTag(ZTInspector::kGeometryPane);
    ASSERT_TRUE(enabled(MenuItemTag::kStaticLightsWindow));
    action(MenuItemTag::kStaticLightsWindow)->trigger();
    EXPECT_EQ(inspector.SelectedTabViewTag(), ZTInspector::kStaticLightsPane);
    auto* panel = inspector.window().findChild<ZTStaticLightsWindow*>();
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(panel->isVisible());
    EXPECT_FALSE(panel->isWindow()) << "the panel is the pane's, not a window of its own";

    const int before = lights.numberOfRowsInTableView();
    // The button is found by its label. One click must add one row both to the lights themselves
    // and to the table's model, which shows that they hold the same data.
    for (QPushButton* button : panel->findChildren<QPushButton*>()) {
        if (button->text() == "Add")
            button->click();
    }
    EXPECT_EQ(lights.numberOfRowsInTableView(), before + 1);
    EXPECT_EQ(panel->table()->model()->rowCount(), before + 1) << "the pane edits the program's lights";
}

TEST_F(ApplicationMenusTest, PaletteButtonsCreateTheirObjects)
{
    // Installed before the launch, so a beep at any point of the test is counted.
    ScriptedAlertService alerts;
    ScopedAlertService installed(alerts);
    launch();
    const size_t count = tree.ChildrenOfRootNode().size();
    curtain().OpenTransparentCurtainAtScreenPoint(4001, QPoint(50, 50));
    ASSERT_TRUE(curtain().isOpen());
    OVCurtainButton* lettering = paletteButton(4025);
    ASSERT_NE(lettering, nullptr);
    ASSERT_TRUE(lettering->isEnabled());
    sendMouse(lettering, QEvent::MouseButtonPress, centreOf(lettering));
    EXPECT_EQ(alerts.beepCount(), 1) << "lettering is no kind of object: its button only beeps";
    EXPECT_EQ(tree.ChildrenOfRootNode().size(), count);

    // Opened afresh and its buttons looked up again, since the earlier press may have closed the
    // palette.
    curtain().OpenTransparentCurtainAtScreenPoint(4001, QPoint(50, 50));
    ASSERT_TRUE(curtain().isOpen());
    OVCurtainButton* counter = paletteButton(4027);
    ASSERT_NE(counter, nullptr);
    sendMouse(counter, QEvent::MouseButtonPress, centreOf(counter));
    EXPECT_FALSE(curtain().isOpen());
    ASSERT_EQ(tree.ChildrenOfRootNode().size(), count + 1);
    EXPECT_EQ(tree.ChildrenOfRootNode().back()->sprite()->mSpriteKind(), kCastKindCounter);
}

TEST_F(ApplicationMenusTest, PaletteButtonsAreAvailableWhenTheirMenuItemsAre)
{
    // Opens the palette anew for each question, so its buttons show the state of that moment, and
    // closes it before the next. A button that is not there counts as unavailable.
    const auto availableInPalette = [this](int paletteTag, int tag) {
        curtain().OpenTransparentCurtainAtScreenPoint(paletteTag, QPoint(50, 50));
        OVCurtainButton* button = paletteButton(tag);
        const bool available = button && button->isEnabled();
        curtain().CloseTransparentCurtain();
        return available;
    };
    EXPECT_FALSE(availableInPalette(MenuItemTag::kNew3DPalette, 4004)) << "no document yet";
    EXPECT_FALSE(availableInPalette(4001, 4002)) << "no document yet";

    launch();
    EXPECT_TRUE(availableInPalette(MenuItemTag::kNew3DPalette, 4004));
    EXPECT_TRUE(availableInPalette(MenuItemTag::kImportSpriteFile, 4030));

    gIsExporting = true;
    EXPECT_FALSE(availableInPalette(MenuItemTag::kNew3DPalette, 4004)) << "an export runs";
    EXPECT_FALSE(availableInPalette(MenuItemTag::kImportSpriteFile, 4030)) << "an export runs";
}

TEST_F(ApplicationMenusTest, PressingAToolbarButtonAndReleasingOverAPaletteButtonCreatesIt)
{
    launch();
    window.show();
    OVToolbarButton* objects3D = toolbarButton(MenuItemTag::kNew3DPalette);
    ASSERT_NE(objects3D, nullptr);

    // The press alone opens the palette. The move and the release also go to the toolbar button,
    // because Qt keeps sending mouse events to the widget that was pressed until the button is
    // released.
    sendMouse(objects3D, QEvent::MouseButtonPress, centreOf(objects3D));
    ASSERT_TRUE(curtain().isOpen());
    EXPECT_EQ(gCurtainButtonRect, QRect(objects3D->mapToGlobal(QPoint(0, 0)), objects3D->size()));
    OVCurtainButton* cone = paletteButton(4008);
    ASSERT_NE(cone, nullptr);
    // The event goes to the toolbar button but its position is over the cone, so the highlight has
    // to be passed on by global position.
    sendMouse(objects3D, QEvent::MouseMove, centreOf(cone));
    EXPECT_TRUE(cone->IsRollover());
    EXPECT_FALSE(paletteButton(4004)->IsRollover());
    sendMouse(objects3D, QEvent::MouseButtonRelease, centreOf(cone));

    EXPECT_FALSE(curtain().isOpen());
    EXPECT_TRUE(gCurtainButtonRect.isEmpty());
    EXPECT_EQ(tree.ChildrenOfRootNode().back()->sprite()->mSpriteKind(), kCastKindCone);
}

TEST_F(ApplicationMenusTest, PaletteClosesOnASecondPressAndOnClicksElsewhere)
{
    launch();
    window.show();
    OVToolbarButton* objects2D = toolbarButton(4001);
    ASSERT_NE(objects2D, nullptr);

    sendMouse(objects2D, QEvent::MouseButtonPress, centreOf(objects2D));
    // Released where it was pressed, so nothing is chosen and the palette stays open. This is the
    // click-to-open way, as opposed to press, drag and release.
    sendMouse(objects2D, QEvent::MouseButtonRelease, centreOf(objects2D));
    EXPECT_TRUE(curtain().isOpen()) << "released over its toolbar button, the palette waits for a click";
    sendMouse(objects2D, QEvent::MouseButtonPress, centreOf(objects2D));
    EXPECT_FALSE(curtain().isOpen()) << "a second press closes it";

    sendMouse(objects2D, QEvent::MouseButtonPress, centreOf(objects2D));
    sendMouse(objects2D, QEvent::MouseButtonRelease, centreOf(objects2D));
    OVTransparentCurtainWindow* palette = curtain().mTransparentWindow();
    ASSERT_NE(palette, nullptr);
    // One pixel in from the corner, which is meant to hit the palette's own surface and not one of
    // its buttons.
    sendMouse(palette, QEvent::MouseButtonPress, palette->mapToGlobal(QPoint(1, 1)));
    EXPECT_TRUE(curtain().isOpen()) << "a click on the palette's own background";
    sendMouse(window.menuBar(), QEvent::MouseButtonPress, centreOf(window.menuBar()));
    EXPECT_FALSE(curtain().isOpen()) << "a click anywhere else";

    const size_t count = tree.ChildrenOfRootNode().size();
    sendMouse(objects2D, QEvent::MouseButtonPress, centreOf(objects2D));
    // The release lies 400 pixels below the toolbar button's centre, so it ends the drag without
    // choosing an object.
    sendMouse(objects2D, QEvent::MouseButtonRelease, centreOf(objects2D) + QPoint(0, 400));
    EXPECT_FALSE(curtain().isOpen()) << "released away from the toolbar button and every palette button";
    EXPECT_EQ(tree.ChildrenOfRootNode().size(), count);
}

} // namespace

namespace {

// Whether the menus offer an item titled so, in any menu.
bool offersItem(const QMainWindow& window, const QString& title)
{
    // Compares the complete text, so a longer title that merely contains the words does not count.
    for (const QMenu* menu : window.menuBar()->findChildren<QMenu*>())
        for (const QAction* item : menu->actions())
            if (item->text() == title)
                return true;
    return false;
}

} // namespace

// The items as the menus show them in the program's situations: what they enable and check follows what is
// open, selected and running, and every item shown has a command behind it.
TEST_F(ApplicationMenusTest, ItemsFollowWhatIsOnScreen)
{
    using namespace MenuItemTag;
    // One row of the table below: an item, a name for failure messages and its expected state in
    // four situations.
    struct Item
    {
        int tag;
        const char* name;
        // Enabled: without a document, in an empty document, with sprites (one selected), while exporting.
        std::vector<bool> enabled;
    };
    // The columns follow the situation index. Save, for instance, reads false, true, true, false:
    // off without a document, on in an empty or filled one and off during an export. The inspector
    // is the one row that stays on throughout.
    const Item items[] = {
        {kOpenDocument, "Open", {true, true, true, false}},
        {kSaveDocument, "Save", {false, true, true, false}},
        {kSelectAll, "Select All", {false, false, true, false}},
        {kShowTimeline, "Timeline", {false, true, true, false}},
        {kShowSelectedSpriteOnly, "Show Selected Sprite Only", {true, true, true, false}},
        {kInspectorDrawer, "Inspector", {true, true, true, true}},
        {kSaveSpriteFile, "Save Sprite As", {false, false, true, false}},
        {kDelete, "Delete", {false, false, true, false}},
    };
    // The assertion ends this lambda only, so the remaining situations are still tried after an
    // item is not found.
    const auto expectItems = [&](size_t situation, const char* name) {
        for (const Item& item : items) {
            ASSERT_NE(action(item.tag), nullptr) << item.name;
            EXPECT_EQ(enabled(item.tag), item.enabled[situation]) << item.name << " " << name;
        }
    };
    expectItems(0, "without a document");
    launch();
    expectItems(1, "in an empty document");
    // Two sprites are made; creating one selects it, so the third situation has a selection for
    // Delete and Save Sprite As.
    action(4003)->trigger();
    action(4004)->trigger();
    ASSERT_NE(gSpritesSelectedSprite, nullptr);
    expectItems(2, "with sprites");
    gIsExporting = true;
    expectItems(3, "while exporting");
    gIsExporting = false;

    EXPECT_FALSE(offersItem(window, "Cast")) << "nothing fills the cast window, so nothing offers it";
}

TEST_F(ApplicationMenusTest, SelectAllSelectsEverySpriteOfTheTimeline)
{
    launch();
    action(4003)->trigger();
    action(4004)->trigger();
    // Creating the second sprite replaced the selection, so one of the two is selected before
    // Select All raises it to both.
    ASSERT_EQ(gMultiSelectedSprites.size(), 1u);
    ASSERT_TRUE(enabled(MenuItemTag::kSelectAll));
    action(MenuItemTag::kSelectAll)->trigger();
    EXPECT_EQ(gMultiSelectedSprites.size(), 2u);
}

// The flag lives in the object services and the check mark in the action, so the mark is compared
// after a validation has copied the state over.
TEST_F(ApplicationMenusTest, ShowSelectedSpriteOnlyIsCheckedWhileTheStageShowsTheSelectionAlone)
{
    launch();
    QAction* item = action(MenuItemTag::kShowSelectedSpriteOnly);
    ASSERT_NE(item, nullptr);
    // Qt menus show the text after a tab in the shortcut column without making it a shortcut, so
    // the key is displayed but not taken by the menu.
    EXPECT_TRUE(item->text().endsWith("\t,")) << "the item shows its stage key";
    ASSERT_TRUE(enabled(MenuItemTag::kShowSelectedSpriteOnly));
    EXPECT_FALSE(item->isChecked());
    item->trigger();
    EXPECT_TRUE(ObjectServices::current().showSelectedSpriteOnly());
    // Validated again for the sake of the check mark, which must now follow the changed flag.
    enabled(MenuItemTag::kShowSelectedSpriteOnly);
    EXPECT_TRUE(item->isChecked());
    item->trigger();
    EXPECT_FALSE(ObjectServices::current().showSelectedSpriteOnly());
}
