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

private:
    static QString nameFilter(const QStringList& extensions);
};
