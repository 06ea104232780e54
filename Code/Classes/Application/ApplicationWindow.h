#pragma once

#include "Application/DocumentStage.h"

#include <QMainWindow>

#include <functional>
#include <memory>

class ApplicationMenus;
class ZTMain;

// The application's main window until the stage window exists: it carries the document's title, the menus
// and the stage toolbar, and is what the document code brings to the front. Its close box and the Close
// command ask to close the document and then to quit (a desktop without the window has no menu bar left);
// the application decides, so the window never closes on its own.
class ApplicationWindow : public QMainWindow, public DocumentStage
{
    Q_OBJECT

public:
    ApplicationWindow();
    ~ApplicationWindow() override;

    // Installs the menus and the toolbar, whose commands go to the controller.
    void setController(ZTMain* controller);
    ApplicationMenus* menus() const { return mMenus.get(); }

    // The title holds Qt's "[*]" where the unsaved-changes mark goes.
    void SetStageWindowTitle(const QString& title, const QString& representedFile) override;
    void SetDocumentEdited(bool edited) override { setWindowModified(edited); }
    void MakeStageWindowKeyAndFront() override;
    // Documents opened and saved go to the desktop's recent documents through `note` (the program sets it;
    // without it nothing is noted).
    void setRecentDocumentsNoter(std::function<void(const QString&)> note) { mNoteRecent = std::move(note); }
    void NoteRecentDocument(const QString& path) override;

Q_SIGNALS:
    void quitRequested();
    void closeRequested();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    std::unique_ptr<ApplicationMenus> mMenus;
    std::function<void(const QString&)> mNoteRecent;
};
