#pragma once

#include "Platform/System/AlertService.h"

// The alert service of a program without windows (and of the time before the application installs its
// own): each alert becomes a log line and takes its default button; panels are cancelled.
class LogAlertService : public AlertService
{
public:
    int runAlert(const QString& title, const QString& text, const QStringList& buttons) override;
    void beep() override {}
    QString runOpenPanel(const QString&, const QStringList&, const QString&) override { return {}; }
    QString runSavePanel(const QString&, const QString&, const QString&) override { return {}; }
    QString runChooseFolderPanel(const QString&, const QString&) override { return {}; }
};
