/*
 * Carries the menus and title, and turns the close box into a request. closeEvent refuses the
 * event and emits closeRequested, so whoever handles that signal decides what happens next. The
 * menus do not exist until setController has run.
 */
#include "Application/ApplicationWindow.h"

#include "Animation/ZTSprites.h"
#include "Application/ApplicationMenus.h"
#include "Application/ZTMain.h"

#include <QCloseEvent>

ApplicationWindow::ApplicationWindow()
{
    setWindowTitle("Orvanti");
    resize(1024, 768);
}

ApplicationWindow::~ApplicationWindow() = default;

// gSpritesObj is read once here, so the sprite tree must be set beforehand for the new-object
// commands to exist.
void ApplicationWindow::setController(ZTMain* controller)
{
    mMenus = std::make_unique<ApplicationMenus>(*this, *controller, gSpritesObj);
    mMenus->setQuitAction([this] { Q_EMIT quitRequested(); });
    mMenus->registerHooks(*controller);
}

void ApplicationWindow::SetStageWindowTitle(const QString& title, const QString& representedFile)
{
    setWindowTitle(title);
    setWindowFilePath(representedFile);
}

void ApplicationWindow::MakeStageWindowKeyAndFront()
{
    show();
    raise();
    activateWindow();
}

void ApplicationWindow::NoteRecentDocument(const QString& path)
{
    if (mNoteRecent)
        mNoteRecent(path);
}

void ApplicationWindow::closeEvent(QCloseEvent* event)
{
    // The document's save prompt decides whether the window may go, and the quit then takes it down.
    event->ignore();
    Q_EMIT closeRequested();
}
