#include "Application/WidgetAlertService.h"

#include "Application/DocumentFileDialog.h"
#include "Platform/System/NameOnlyFileIconProvider.h"
#include "Platform/Text/VisibleText.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QSpacerItem>

#include <algorithm>

namespace {

// QMessageBox fixes its size to its text and reserves little for the window title, so a short alert came
// out narrower than the window manager's title bar (its title clipped). Alerts keep at least the width of
// a desktop's standard alert.
constexpr int kMinimumAlertWidth = 420;

// The static dialogs of QFileDialog take no icon provider; this runs one as they do, with the name-only
// provider. Answers the chosen path, or the null string when the dialog was cancelled.
QString runFileDialog(QFileDialog::FileMode mode, QFileDialog::AcceptMode accept, const QString& title,
                      const QString& directory, const QString& filter = QString())
{
    QFileDialog dialog(QApplication::activeWindow(), title, directory, filter);
    dialog.setIconProvider(NameOnlyFileIconProvider::shared());
    dialog.setFileMode(mode);
    dialog.setAcceptMode(accept);
    if (mode == QFileDialog::Directory)
        dialog.setOption(QFileDialog::ShowDirsOnly);
    return dialog.exec() == QDialog::Accepted ? dialog.selectedFiles().value(0) : QString();
}

void keepReadableWidth(QMessageBox& box)
{
    auto* grid = qobject_cast<QGridLayout*>(box.layout());
    if (!grid)
        return;
    const int titleWidth = box.fontMetrics().horizontalAdvance(box.windowTitle()) + 160;
    grid->addItem(new QSpacerItem(std::max(kMinimumAlertWidth, titleWidth), 0, QSizePolicy::Minimum,
                                  QSizePolicy::Expanding),
                  grid->rowCount(), 0, 1, grid->columnCount());
}

} // namespace

int WidgetAlertService::runAlert(const QString& title, const QString& text, const QStringList& buttons)
{
    const QStringList titles =
        buttons.isEmpty() ? QStringList{QApplication::translate("AlertService", "OK")} : buttons;
    QMessageBox box(QApplication::activeWindow());
    box.setWindowTitle(QApplication::applicationName());
    // Alerts name files and sprites of strangers: plain text, or a name like "<img src=...>" would be
    // drawn as markup (and its picture looked up), with every invisible character shown as an escape.
    box.setTextFormat(Qt::PlainText);
    box.setText(VisibleText::lines(title));
    box.setInformativeText(VisibleText::lines(text));
    // The box gives the informative text the format of its own choosing, whatever the text's.
    for (QLabel* label : box.findChildren<QLabel*>())
        label->setTextFormat(Qt::PlainText);
    QList<QPushButton*> pushButtons;
    for (const QString& buttonTitle : titles)
        pushButtons.append(box.addButton(buttonTitle, QMessageBox::ActionRole));
    box.setDefaultButton(pushButtons.first());
    keepReadableWidth(box);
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
    return cancelIndex >= 0 ? cancelIndex : 0;
}

void WidgetAlertService::beep()
{
    QApplication::beep();
}

QString WidgetAlertService::runOpenPanel(const QString& title, const QStringList& extensions,
                                         const QString& directory)
{
    return rememberFolderOf(
        runFileDialog(QFileDialog::ExistingFile, QFileDialog::AcceptOpen, title, startingFolder(directory),
                      nameFilter(QApplication::translate("AlertService", "Files"), extensions)));
}

QString WidgetAlertService::runSavePanel(const QString& title, const QString& suggestedName,
                                         const QString& directory)
{
    const QString proposal = directory.isEmpty() ? suggestedName : QDir(directory).filePath(suggestedName);
    return runFileDialog(QFileDialog::AnyFile, QFileDialog::AcceptSave, title, proposal);
}

QString WidgetAlertService::runChooseFolderPanel(const QString& title, const QString& directory)
{
    const QString folder =
        runFileDialog(QFileDialog::Directory, QFileDialog::AcceptOpen, title, startingFolder(directory));
    if (!folder.isEmpty())
        mLastOpenFolder = folder;
    return folder;
}

QString WidgetAlertService::runOpenDocumentPanel(const QString& title, const PanelDocumentType& type,
                                                 const QString& directory)
{
    DocumentFileDialog dialog(QApplication::activeWindow(), title, directory, type.extensions);
    dialog.setNameFilter(nameFilter(type.name, type.extensions));
    return dialog.exec() == QDialog::Accepted ? dialog.chosenPath() : QString();
}

QString WidgetAlertService::runSaveDocumentPanel(const QString& title, const QString& suggestedName,
                                                 const PanelDocumentType& type, const QString& directory)
{
    const QString proposal = directory.isEmpty() ? suggestedName : QDir(directory).filePath(suggestedName);
    return runFileDialog(QFileDialog::AnyFile, QFileDialog::AcceptSave, title, proposal,
                         nameFilter(type.name, type.extensions));
}

QString WidgetAlertService::nameFilter(const QString& name, const QStringList& extensions)
{
    if (extensions.isEmpty())
        return {};
    QStringList patterns;
    for (const QString& extension : extensions) {
        patterns.append("*." + extension.toLower());
        patterns.append("*." + extension.toUpper());
    }
    patterns.removeDuplicates();
    return QStringLiteral("%1 (%2)").arg(name, patterns.join(' '));
}

QString WidgetAlertService::startingFolder(const QString& directory) const
{
    if (!directory.isEmpty())
        return directory;
    if (!mLastOpenFolder.isEmpty() && QFileInfo(mLastOpenFolder).isDir())
        return mLastOpenFolder;
    return QDir::homePath();
}

QString WidgetAlertService::rememberFolderOf(const QString& chosenPath)
{
    if (!chosenPath.isEmpty())
        mLastOpenFolder = QFileInfo(chosenPath).absolutePath();
    return chosenPath;
}
