#pragma once

#include "Platform/System/AlertService.h"

#include <deque>
#include <variant>
#include <vector>

// An alert service whose answers a test scripts in advance. Every alert, beep and panel is recorded.
// An alert or panel with no scripted answer left fails the current test (and answers the default
// button or a cancel); answers still unused when the service is destroyed fail it too.
class ScriptedAlertService : public AlertService
{
public:
    struct Alert
    {
        QString title;
        QString text;
        QStringList buttons;
    };
    enum class PanelKind
    {
        Open,
        Save,
        ChooseFolder
    };
    struct Panel
    {
        PanelKind kind;
        QString title;
        QString directory;
        QStringList extensions; // open panels
        QString suggestedName;  // save panels
    };

    ScriptedAlertService() = default;
    ~ScriptedAlertService() override;

    // The next alert answers the button at `index`, or the button titled `buttonTitle`.
    void answerAlert(int index);
    void answerAlert(const QString& buttonTitle);
    // The next panel must be of `kind` and answers `path`; an empty path cancels it.
    void answerPanel(PanelKind kind, const QString& path);

    const std::vector<Alert>& alerts() const { return mAlerts; }
    const std::vector<Panel>& panels() const { return mPanels; }
    int beepCount() const { return mBeepCount; }

    int runAlert(const QString& title, const QString& text, const QStringList& buttons) override;
    void beep() override;
    QString runOpenPanel(const QString& title, const QStringList& extensions,
                         const QString& directory) override;
    QString runSavePanel(const QString& title, const QString& suggestedName,
                         const QString& directory) override;
    QString runChooseFolderPanel(const QString& title, const QString& directory) override;

private:
    struct PanelAnswer
    {
        PanelKind kind;
        QString path;
    };

    QString runPanel(Panel panel);

    std::deque<std::variant<int, QString>> mAlertAnswers;
    std::deque<PanelAnswer> mPanelAnswers;
    std::vector<Alert> mAlerts;
    std::vector<Panel> mPanels;
    int mBeepCount = 0;
};
