#pragma once

#include "Application/DocumentStage.h"

#include <QMainWindow>

#include <memory>

class ApplicationMenus;
class ZTMain;

// The application's main window until the stage window exists: it carries the document's title, the menus
// and the stage toolbar, and is what the document code brings to the front. Closing it quits, through the
// same order as the Quit command.
class ApplicationWindow : public QMainWindow, public DocumentStage
{
    Q_OBJECT

public:
    ApplicationWindow();
    ~ApplicationWindow() override;

    // Installs the menus and the toolbar, whose commands go to the controller.
    void setController(ZTMain* controller);
    ApplicationMenus* menus() const { return mMenus.get(); }

    void SetStageWindowTitle(const QString& title, const QString& representedFile) override;
    void MakeStageWindowKeyAndFront() override;

Q_SIGNALS:
    void quitRequested();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    std::unique_ptr<ApplicationMenus> mMenus;
};
