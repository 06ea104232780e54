#include "Application/MainMenuBar.h"

#include "Application/CommandRouter.h"
#include "Application/MenuItemTag.h"
#include "Application/SpriteMenuCommands.h"
#include "Objects/AnimatableParameterTable.h"

#include <QAction>
#include <QCoreApplication>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>

using namespace MenuItemTag;

namespace {

struct Item
{
    const char* title;
    int tag; // 0: a separator
    QKeySequence shortcut = {};
};

QString mainMenuBarText(const char* text)
{
    return QCoreApplication::translate("MainMenuBar", text);
}

const QString kOpenRecentMenuName = QStringLiteral("openRecentMenu");

QAction* itemWithTag(const QMenu& menu, int tag)
{
    for (QAction* action : menu.actions())
        if (CommandRouter::tagOf(action) == tag)
            return action;
    return nullptr;
}

void addItems(QMenu& menu, CommandRouter& router, std::initializer_list<Item> items)
{
    for (const Item& item : items) {
        if (item.tag == 0) {
            menu.addSeparator();
            continue;
        }
        QAction* action = router.addAction(&menu, mainMenuBarText(item.title), item.tag);
        action->setShortcut(item.shortcut);
    }
}

// One item per parameter the selected sprite animates, made again each time the submenu opens (before the
// router validates it).
void addParameterSubmenu(QMenu& menu, CommandRouter& router, int firstTag)
{
    QMenu* parameters = menu.addMenu(mainMenuBarText("Parameter"));
    QObject::connect(parameters, &QMenu::aboutToShow, parameters, [parameters, &router, firstTag] {
        parameters->clear();
        for (int parameter : SpriteMenuCommands::KeyFrameParameterItems()) {
            if (parameter == SpriteMenuCommands::kSeparator)
                parameters->addSeparator();
            else
                router.addAction(parameters, gParameterNames.value(parameter), firstTag + parameter);
        }
    });
    router.watchMenu(parameters);
    menu.addSeparator();
}

} // namespace

QMenu* MainMenuBar::populate(QMenuBar& bar, CommandRouter& router)
{
    addFileMenu(bar, router);
    addEditMenu(bar, router);
    addObjectMenu(bar, router);
    addControlMenu(bar, router);
    addViewMenu(bar, router);
    addSpriteMenu(bar, router);
    QMenu* window = addWindowMenu(bar, router);
    addHelpMenu(bar, router);
    return window;
}

QMenu* MainMenuBar::addMenu(QMenuBar& bar, CommandRouter& router, const char* title)
{
    QMenu* menu = bar.addMenu(mainMenuBarText(title));
    router.watchMenu(menu);
    return menu;
}

QMenu* MainMenuBar::addSubmenu(QMenu& menu, CommandRouter& router, const char* title)
{
    QMenu* submenu = menu.addMenu(mainMenuBarText(title));
    router.watchMenu(submenu);
    return submenu;
}

void MainMenuBar::addFileMenu(QMenuBar& bar, CommandRouter& router)
{
    QMenu* file = addMenu(bar, router, "&File");
    addItems(*file, router,
             {{"New", kNewDocument, QKeySequence::New},
              {"Open…", kOpenDocument, QKeySequence::Open},
              {"Close", kCloseDocument, QKeySequence::Close},
              {nullptr, 0},
              {"Save", kSaveDocument, QKeySequence::Save},
              {"Save As…", kSaveDocumentAs, QKeySequence::SaveAs},
              {"Save Sprite As…", kSaveSpriteFile},
              {nullptr, 0},
              {"Import…", kImportFile, QKeySequence(Qt::CTRL | Qt::Key_I)},
              {"Export Movie…", kExportMovie, QKeySequence(Qt::CTRL | Qt::Key_E)},
              {"Export Image Sequence…", kExportImageSequence},
              {nullptr, 0},
              {"Document Info…", kDocumentInfo},
              {"Purge Animation Folder…", kPurgeAnimationFolder},
              {nullptr, 0},
              {"Preferences…", kPreferences, QKeySequence::Preferences},
              {nullptr, 0},
              {"Quit", kQuit, QKeySequence::Quit}});
    QMenu* openRecent = new QMenu(mainMenuBarText("Open Recent"), file);
    openRecent->setObjectName(kOpenRecentMenuName);
    file->insertMenu(itemWithTag(*file, kCloseDocument), openRecent);
}

QMenu* MainMenuBar::openRecentMenu(const QMenuBar& bar)
{
    return bar.findChild<QMenu*>(kOpenRecentMenuName);
}

void MainMenuBar::addEditMenu(QMenuBar& bar, CommandRouter& router)
{
    QMenu* edit = addMenu(bar, router, "&Edit");
    addItems(*edit, router,
             {{"Undo", kUndo, QKeySequence::Undo},
              {"Redo", kRedo, QKeySequence::Redo},
              {nullptr, 0},
              {"Cut", kCut, QKeySequence::Cut},
              {"Copy", kCopy, QKeySequence::Copy},
              {"Paste", kPaste, QKeySequence::Paste},
              {"Delete", kDelete, QKeySequence::Delete},
              {nullptr, 0},
              {"Select All", kSelectAll, QKeySequence::SelectAll},
              {"Select All Brothers", kSelectAllBrothers}});
}

void MainMenuBar::addObjectMenu(QMenuBar& bar, CommandRouter& router)
{
    QMenu* object = addMenu(bar, router, "&Object");
    addItems(*object, router,
             {{"New Folder", 4011, QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_N)}, {nullptr, 0}});
    addItems(*addSubmenu(*object, router, "2D Objects"), router,
             {{"2D Text", 4001},
              {"Lettering", 4025},
              {"Counter", 4027},
              {"Rectangle", 4002},
              {"Circle", 4014},
              {"Star", 4018}});
    addItems(*addSubmenu(*object, router, "3D Objects"), router,
             {{"Cube", 4003},
              {"Sphere", 4004},
              {"Cylinder", 4005},
              {"Pie", 4006},
              {"Tube", 4007},
              {"Cone", 4008},
              {"Torus", 4013},
              {"3D Text", 4015},
              {"Path", 4029}});
    addItems(*addSubmenu(*object, router, "Import"), router,
             {{"Sprite File…", kImportSpriteFile},
              {"SVG as Extrusion…", 4016},
              {"SVG as Revolution…", 4017},
              {"OBJ Model…", 4030},
              {"3DS Model…", 4031},
              {"Sound…", 4032}});
    addItems(*addSubmenu(*object, router, "Script"), router,
             {{"Stay at the Start", 4020},
              {"Go to a Sprite at the End", 4021},
              {"Go to a Frame at the Start", 4022},
              {"Open a Web Page on a Key", 4023},
              {"Run a Script on a Click", 4024}});
    addItems(*object, router, {{nullptr, 0}, {"Camera", 4026}, {"Light", 4028}});
}

void MainMenuBar::addControlMenu(QMenuBar& bar, CommandRouter& router)
{
    QMenu* control = addMenu(bar, router, "&Control");
    addItems(*control, router,
             {{"Play\tSpace", kPlayStop},
              {"Play from the Start", kPlayFromStart},
              {"Play in Loop", kPlayInLoop},
              {nullptr, 0},
              {"Go to the Beginning", kGoToBeginning},
              {"Go to the End", kGoToEnd},
              {"Go to Frame…", kGoToFrame, QKeySequence(Qt::CTRL | Qt::Key_G)},
              {nullptr, 0},
              {"Next Key Frame", kNextKeyFrame, QKeySequence(Qt::CTRL | Qt::Key_BracketRight)},
              {"Previous Key Frame", kPreviousKeyFrame, QKeySequence(Qt::CTRL | Qt::Key_BracketLeft)},
              {nullptr, 0},
              {"Insert Frames…", kInsertFrames},
              {"Delete Frames…", kDeleteFrames},
              {nullptr, 0},
              {"Allow Interactivity", kAllowInteractivity},
              {"Use the Remote Control", kUseRemoteControl}});
    // One submenu per way of taking the new key's value: the current value, the previous key's, the next
    // key's; the items of each name the same axes.
    const struct
    {
        const char* title;
        int firstTag;
        int firstParameterTag;
    } keyFrameMenus[] = {
        {"Add Key Frame", kFirstKeyFrameItem, kFirstKeyFrameParameterItem},
        {"Add Key Frame with the Previous Key's Value", kFirstPreviousKeyItem,
         kFirstPreviousKeyParameterItem},
        {"Add Key Frame with the Next Key's Value", kFirstNextKeyItem, kFirstNextKeyParameterItem}};
    addItems(*control, router, {{nullptr, 0}, {"Set Key Frame", kKeyFrameAtCurrentFrame}});
    for (const auto& menu : keyFrameMenus) {
        QMenu* submenu = addSubmenu(*control, router, menu.title);
        addParameterSubmenu(*submenu, router, menu.firstParameterTag);
        addItems(*submenu, router,
                 {{"All Axes", menu.firstTag},
                  {"Position, Rotation and Size", menu.firstTag + 1},
                  {"All Positions and Rotations", menu.firstTag + 2},
                  {"Position", menu.firstTag + 3},
                  {"Rotation", menu.firstTag + 4},
                  {"Size", menu.firstTag + 5},
                  {"Rotation Center", menu.firstTag + 6},
                  {"Anchor", menu.firstTag + 7},
                  {"Camera Eye", menu.firstTag + 8},
                  {"Camera Target", menu.firstTag + 9},
                  {"Light Source", menu.firstTag + 10},
                  {"Light Target", menu.firstTag + 11}});
    }
}

void MainMenuBar::addViewMenu(QMenuBar& bar, CommandRouter& router)
{
    QMenu* view = addMenu(bar, router, "&View");
    addItems(*view, router, {{"Full Screen", kFullScreen, QKeySequence(Qt::CTRL | Qt::Key_F)}, {nullptr, 0}});
    addItems(*addSubmenu(*view, router, "Stage View"), router,
             {{"Front", 9001},
              {"Back", 9002},
              {"Left", 9003},
              {"Right", 9004},
              {"Top", 9005},
              {"Bottom", 9006},
              {"Work", 9007},
              {"Default", 9008},
              {"Camera", 9009}});
    addItems(*view, router,
             {{"Reset Current View", kResetView},
              {"Polygon WireFrame", kPolygonMode},
              {"4 Views", kOneOrFourViews},
              {"Show Camera Icon", kCameraIcon},
              {"Show Grid", kGrid},
              {"Show Selected Sprite Only\t,", kShowSelectedSpriteOnly},
              {nullptr, 0},
              {"Timeline", kShowTimeline},
              {"Zoom In Timeline", kTimelineZoomIn},
              {"Zoom Out Timeline", kTimelineZoomOut},
              {"Timeline at 1:1", kTimelineZoomOneToOne},
              {"Static Lights…", kStaticLightsWindow},
              {"Curves", kCurveWindow},
              {"Show Inspector", kInspectorWindow},
              {"Inspector", kInspectorDrawer},
              {nullptr, 0},
              {"Background Options…", kBackgroundOptions}});
}

void MainMenuBar::addSpriteMenu(QMenuBar& bar, CommandRouter& router)
{
    QMenu* sprite = addMenu(bar, router, "&Sprite");
    addItems(*sprite, router,
             {{"Edit Sprite", kEditSprite},
              {nullptr, 0},
              {"Group", kGroupSprites},
              {"Ungroup", kUngroupSprites},
              {"Duplicate", kDuplicateSprite, QKeySequence(Qt::CTRL | Qt::Key_D)},
              {"Duplicate Multiple…", kDuplicateSpriteMultiple},
              {"Selected Surfaces to a New Model", kSurfacesToSprite},
              {nullptr, 0},
              {"Lock", kLockSprite},
              {"Unlock", kUnlockSprite},
              {nullptr, 0},
              {"Go to the Sprite's Start", kGoToSpriteStart},
              {"Go to the Sprite's End", kGoToSpriteEnd},
              {nullptr, 0},
              {"Link Position…", kLinkPosition},
              {"Unlink Position", kUnlinkPosition},
              {nullptr, 0},
              {"Copy Values", kCopySpriteValues},
              {"Paste Values…", kPasteSpriteValues},
              {"Copy Frame Values", kCopyFrameValues},
              {"Paste Frame Values", kPasteFrameValues},
              {nullptr, 0},
              {"Invert Animation", kInvertAnimation},
              {"Invert Animation Within the Sprite", kInvertAnimationWithinSprite}});
}

QMenu* MainMenuBar::addWindowMenu(QMenuBar& bar, CommandRouter& router)
{
    QMenu* window = addMenu(bar, router, "&Window");
    addItems(*window, router,
             {{"Stage", kStageWindow},
              {"Stage Only", kStageWindowOnly},
              {nullptr, 0},
              {"OpenGL Parameters…", kOpenGLReport},
              {nullptr, 0}});
    return window;
}

void MainMenuBar::addHelpMenu(QMenuBar& bar, CommandRouter& router)
{
    QMenu* help = addMenu(bar, router, "&Help");
    addItems(*help, router,
             {{"Orvanti Support", kSupportPage},
              {"Check for Updates…", kCheckForUpdates},
              {nullptr, 0},
              {"About Orvanti", kAbout}});
}
