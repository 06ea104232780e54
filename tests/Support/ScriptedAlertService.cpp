/*
 * Replays prepared answers to alerts and file panels in place of a user. Tests queue answers
 * first; each alert or panel is recorded and then takes the oldest answer from its own queue, so
 * order matters within alerts and within panels but not between them. Any mismatch is reported as
 * a non-fatal test failure and the call still returns, so the code under test carries on.
 */
#include "ScriptedAlertService.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

const char* kindName(ScriptedAlertService::PanelKind kind)
{
    switch (kind) {
    case ScriptedAlertService::PanelKind::Open:
        return "open panel";
    case ScriptedAlertService::PanelKind::Save:
        return "save panel";
    case ScriptedAlertService::PanelKind::ChooseFolder:
        return "choose-folder panel";
    }
    return "panel";
}

std::string describeAlert(const ScriptedAlertService::Alert& alert)
{
    return QString("\"%1\" / \"%2\" with buttons [%3]")
        .arg(alert.title, alert.text, alert.buttons.join(", "))
        .toStdString();
}

} // namespace

// Leftover answers fail the test, so the object must be destroyed while that test is still
// running.
ScriptedAlertService::~ScriptedAlertService()
{
    if (!mAlertAnswers.empty())
        ADD_FAILURE() << mAlertAnswers.size() << " scripted alert answer(s) were never asked for";
    for (const PanelAnswer& answer : mPanelAnswers)
        ADD_FAILURE() << "A scripted " << kindName(answer.kind) << " answer (\"" << answer.path.toStdString()
                      << "\") was never asked for";
}

void ScriptedAlertService::answerAlert(int index)
{
    mAlertAnswers.emplace_back(index);
}

void ScriptedAlertService::answerAlert(const QString& buttonTitle)
{
    mAlertAnswers.emplace_back(buttonTitle);
}

void ScriptedAlertService::answerPanel(PanelKind kind, const QString& path)
{
    mPanelAnswers.push_back(PanelAnswer{kind, path});
}

int ScriptedAlertService::runAlert(const QString& title, const QString& text, const QStringList& buttons)
{
    mAlerts.push_back(Alert{title, text, buttons});
    // An alert without buttons counts as having one, so answer 0 is accepted for it.
    const int buttonCount = std::max<int>(buttons.size(), 1);
    if (mAlertAnswers.empty()) {
        ADD_FAILURE() << "Unexpected alert " << describeAlert(mAlerts.back());
        return 0;
    }
    // Copied, since pop_front destroys the element that front() refers to.
    const std::variant<int, QString> answer = mAlertAnswers.front();
    mAlertAnswers.pop_front();
    // A title is looked up among the buttons shown: "Cancel" in [OK, Cancel] gives 1, and an
    // absent title gives -1, which the range check rejects.
    const int index = std::holds_alternative<int>(answer) ? std::get<int>(answer)
                                                          : buttons.indexOf(std::get<QString>(answer));
    if (index < 0 || index >= buttonCount) {
        ADD_FAILURE() << "The scripted answer names no button of alert " << describeAlert(mAlerts.back());
        return 0;
    }
    return index;
}

void ScriptedAlertService::beep()
{
    ++mBeepCount;
}

QString ScriptedAlertService::runOpenPanel(const QString& title, const QStringList& extensions,
                                           const QString& directory)
{
    return runPanel(Panel{PanelKind::Open, title, directory, extensions, {}});
}

QString ScriptedAlertService::runSavePanel(const QString& title, const QString& suggestedName,
                                           const QString& directory)
{
    return runPanel(Panel{PanelKind::Save, title, directory, {}, suggestedName});
}

QString ScriptedAlertService::runChooseFolderPanel(const QString& title, const QString& directory)
{
    return runPanel(Panel{PanelKind::ChooseFolder, title, directory, {}, {}});
}

QString ScriptedAlertService::runPanel(Panel panel)
{
    // Kind and title are copied before the panel is moved into the record, as the failure messages
    // still need them.
    const PanelKind kind = panel.kind;
    const QString title = panel.title;
    mPanels.push_back(std::move(panel));
    if (mPanelAnswers.empty()) {
        ADD_FAILURE() << "Unexpected " << kindName(kind) << " \"" << title.toStdString() << "\"";
        return {};
    }
    const PanelAnswer answer = mPanelAnswers.front();
    mPanelAnswers.pop_front();
    // The answer is already off the queue here, so a mismatch uses it up and the next panel gets
    // the one after it.
    if (answer.kind != kind) {
        ADD_FAILURE() << "The scripted answer is for a " << kindName(answer.kind) << ", but a "
                      << kindName(kind) << " \"" << title.toStdString() << "\" was shown";
        return {};
    }
    return answer.path;
}
