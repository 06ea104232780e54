#include "ApplicationWindow.h"

#include "OVPurgeAnimationFolder.h"
#include "PreferencesWindowSettings.h"
#include "PurgeAnimationFolderDialog.h"
#include "ZTMain.h"

#include <QCloseEvent>
#include <QMenuBar>

ApplicationWindow::ApplicationWindow()
{
    setWindowTitle("Orvanti");
    resize(1024, 768);
    buildFileMenu();
}

void ApplicationWindow::buildFileMenu()
{
    QMenu* file = menuBar()->addMenu(tr("&File"));
    file->addAction(tr("New"), QKeySequence::New, this, [this] { mController->documents().FileNew(); });
    file->addAction(tr("Open…"), QKeySequence::Open, this, [this] { mController->documents().FileOpen(); });
    file->addSeparator();
    file->addAction(tr("Save"), QKeySequence::Save, this, [this] { mController->documents().SaveFile(); });
    file->addAction(tr("Save As…"), QKeySequence::SaveAs, this,
                    [this] { mController->documents().SaveFileAs(); });
    file->addSeparator();
    file->addAction(tr("Purge Animation Folder…"), this, [this] { purge(); });
    file->addSeparator();
    QAction* preferences =
        file->addAction(tr("Preferences…"), QKeySequence::Preferences, this, [this] { mController->ShowPreferences(); });
    connect(file, &QMenu::aboutToShow, preferences, [preferences] {
        preferences->setEnabled(
            PreferencesWindowSettings::validateMenuItem(PreferencesWindowSettings::kPreferencesMenuItemTag));
    });
    file->addSeparator();
    file->addAction(tr("Quit"), QKeySequence::Quit, this, [this] { Q_EMIT quitRequested(); });
}

void ApplicationWindow::purge()
{
    const DocumentLifeCycle& documents = mController->documents();
    if (!documents.isDocumentOpen())
        return;
    OVPurgeAnimationFolder::PurgeAnimationFolder(
        documents.DocumentFile(), *mController->scene().parts().mediaUsage,
        [this](OVPurgeAnimationFolder& model) { return PurgeAnimationFolderDialog::run(model, this); });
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

void ApplicationWindow::closeEvent(QCloseEvent* event)
{
    // The quit decides, with its save prompt, whether the window may go.
    event->ignore();
    Q_EMIT quitRequested();
}
