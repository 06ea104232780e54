#include "ExportMovie/ExportPathField.h"

#include "Platform/System/AlertService.h"
#include "Platform/System/NameOnlyFileIconProvider.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>

ExportPathField::ExportPathField(const QString& path, const QString& panelTitle, const QString& filter,
                                 const QString& suffix, QWidget* parent)
    : QWidget(parent), mPath(new QLineEdit(path, this)), mPanelTitle(panelTitle), mFilter(filter),
      mSuffix(suffix), mFolder(QFileInfo(path).absolutePath())
{
    mPath->setObjectName("exportPathField");
    mPath->setMinimumWidth(320);
    auto* choose = new QPushButton(tr("Choose…"), this);
    connect(choose, &QPushButton::clicked, this, &ExportPathField::choose);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(mPath, 1);
    layout->addWidget(choose);
}

QString ExportPathField::path() const
{
    QString typed = mPath->text().trimmed();
    if (typed.isEmpty())
        return typed;
    // Files go where the field showed they would, never into the folder the program happens to run in.
    if (QDir::isRelativePath(typed))
        typed = QDir(mFolder).filePath(typed);
    // A folder typed with its separator names no file: the suffix alone would make a hidden file of it.
    if (mSuffix.isEmpty() || typed.endsWith(mSuffix, Qt::CaseInsensitive) ||
        QFileInfo(typed).fileName().isEmpty())
        return typed;
    return typed + mSuffix;
}

bool ExportPathField::confirmReplacing(const QString& existing, const QString& question) const
{
    if (existing.isEmpty() || (existing == mAskedByPanel && existing == path()))
        return true;
    return AlertService::instance().runAlert(mPanelTitle, question, {tr("Replace"), tr("Cancel")}) == 0;
}

void ExportPathField::choose()
{
    QFileDialog dialog(this, mPanelTitle, path(), mFilter);
    dialog.setIconProvider(NameOnlyFileIconProvider::shared());
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    const QString chosen = dialog.exec() == QDialog::Accepted ? dialog.selectedFiles().value(0) : QString();
    if (chosen.isEmpty())
        return;
    mPath->setText(chosen);
    mFolder = QFileInfo(chosen).absolutePath();
    // The panel asks before it answers a file that exists; one it answers without the suffix was not asked
    // about under the name written.
    mAskedByPanel = path() == chosen ? chosen : QString();
}
