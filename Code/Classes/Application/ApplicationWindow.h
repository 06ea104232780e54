#pragma once

#include "DocumentStage.h"

#include <QMainWindow>

class ZTMain;

// The application's main window until the stage window exists: it carries the document's title and the
// document commands (New, Open, Save, Save As, Purge, Quit), and is what the document code brings to the
// front. Closing it quits, through the same order as the Quit command.
class ApplicationWindow : public QMainWindow, public DocumentStage
{
    Q_OBJECT

public:
    ApplicationWindow();

    void setController(ZTMain* controller) { mController = controller; }

    void SetStageWindowTitle(const QString& title, const QString& representedFile) override;
    void MakeStageWindowKeyAndFront() override;

Q_SIGNALS:
    void quitRequested();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void buildFileMenu();
    void purge();

    ZTMain* mController = nullptr;
};
