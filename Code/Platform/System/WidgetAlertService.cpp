/*
 * Shows alerts and file panels as modal Qt dialogs and returns the user's answer once the dialog
 * closes. Alerts answer with an index into the caller's button list; panels answer with a path,
 * empty when cancelled.
 */
#include "Platform/System/WidgetAlertService.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>

int WidgetAlertService::runAlert(const QString& title, const QString& text, const QStringList& buttons)
{
    // Without buttons a single OK is shown, so first() below always has an element.
    const QStringList titles =
        buttons.isEmpty() ? QStringList{QApplication::translate("AlertService", "OK")} : buttons;
    QMessageBox box(QApplication::activeWindow());
    box.setWindowTitle(QApplication::applicationName());
    box.setText(title);
    box.setInformativeText(text);
    QList<QPushButton*> pushButtons;
    // pushButtons keeps the order of titles, so a position in one is valid in the other. The
    // shared ActionRole gives Qt no reject button to choose for Escape by itself when there are
    // several.
    for (const QString& buttonTitle : titles)
        pushButtons.append(box.addButton(buttonTitle, QMessageBox::ActionRole));
    box.setDefaultButton(pushButtons.first());
    // Escape answers a button titled "Cancel", or the only button; otherwise the alert insists on a choice.
    const int cancelIndex = titles.indexOf(QApplication::translate("AlertService", "Cancel"));
    if (cancelIndex >= 0)
        box.setEscapeButton(pushButtons[cancelIndex]);
    else if (pushButtons.size() == 1)
        box.setEscapeButton(pushButtons.first());
    box.exec();
    const int chosen = pushButtons.indexOf(static_cast<QPushButton*>(box.clickedButton()));
    if (chosen >= 0)
        return chosen;
    // Reached when no listed button was clicked: the answer is then Cancel if there is one, else
    // the first button.
    return cancelIndex >= 0 ? cancelIndex : 0;
}

void WidgetAlertService::beep()
{
    QApplication::beep();
}

QString WidgetAlertService::runOpenPanel(const QString& title, const QStringList& extensions,
                                         const QString& directory)
{
    return QFileDialog::getOpenFileName(QApplication::activeWindow(), title, directory,
                                        nameFilter(extensions));
}

QString WidgetAlertService::runSavePanel(const QString& title, const QString& suggestedName,
                                         const QString& directory)
{
    // An empty directory leaves the bare name as the proposal.
    const QString proposal = directory.isEmpty() ? suggestedName : QDir(directory).filePath(suggestedName);
    return QFileDialog::getSaveFileName(QApplication::activeWindow(), title, proposal);
}

QString WidgetAlertService::runChooseFolderPanel(const QString& title, const QString& directory)
{
    return QFileDialog::getExistingDirectory(QApplication::activeWindow(), title, directory);
}

// File names on Linux are case-sensitive while extension tests ignore case, so each extension is offered
// in both cases.
QString WidgetAlertService::nameFilter(const QStringList& extensions)
{
    // No extensions means no filter, so the panel offers every file.
    if (extensions.isEmpty())
        return {};
    QStringList patterns;
    for (const QString& extension : extensions) {
        patterns.append("*." + extension.toLower());
        patterns.append("*." + extension.toUpper());
    }
    // An extension without letters gives the same pattern twice; "png" gives "*.png *.PNG".
    patterns.removeDuplicates();
    return QApplication::translate("AlertService", "Files (%1)").arg(patterns.join(' '));
}
