#pragma once

#include "Platform/System/AlertService.h"

// The application's alerts and panels: modal Qt message boxes and file dialogs over the active window.
class WidgetAlertService : public AlertService
{
public:
    int runAlert(const QString& title, const QString& text, const QStringList& buttons) override;
    void beep() override;
    QString runOpenPanel(const QString& title, const QStringList& extensions,
                         const QString& directory) override;
    QString runSavePanel(const QString& title, const QString& suggestedName,
                         const QString& directory) override;
    QString runChooseFolderPanel(const QString& title, const QString& directory) override;
    QString runOpenDocumentPanel(const QString& title, const PanelDocumentType& type,
                                 const QString& directory) override;
    QString runSaveDocumentPanel(const QString& title, const QString& suggestedName,
                                 const PanelDocumentType& type, const QString& directory) override;

    // "<name> (*.ext *.EXT …)", each extension in both cases since Linux file names are case-sensitive.
    static QString nameFilter(const QString& name, const QStringList& extensions);

private:
    // Where a panel choosing a file to import or a folder starts when its caller names no folder: where the
    // last one was left, else the home folder; never the folder the program happened to be started from.
    QString startingFolder(const QString& directory) const;
    QString rememberFolderOf(const QString& chosenPath);

    QString mLastOpenFolder;
};
