#pragma once

#include "Platform/System/AlertService.h"

// Alerts answered at once with the default button and panels cancelled, so readers run without a display.
class SilentAlertService : public AlertService
{
public:
    int runAlert(const QString& title, const QString& text, const QStringList& buttons) override;
    void beep() override {}
    QString runOpenPanel(const QString&, const QStringList&, const QString&) override { return {}; }
    QString runSavePanel(const QString&, const QString&, const QString&) override { return {}; }
    QString runChooseFolderPanel(const QString&, const QString&) override { return {}; }
};
