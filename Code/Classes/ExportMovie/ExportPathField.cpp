#include "ExportMovie/ExportPathField.h"

#include <QFileDialog>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>

ExportPathField::ExportPathField(const QString& path, const QString& panelTitle, const QString& filter,
                                 const QString& suffix, QWidget* parent)
    : QWidget(parent), mPath(new QLineEdit(path, this)), mPanelTitle(panelTitle), mFilter(filter),
      mSuffix(suffix)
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
    return mPath->text().trimmed();
}

void ExportPathField::choose()
{
    QString chosen = QFileDialog::getSaveFileName(this, mPanelTitle, path(), mFilter);
    if (chosen.isEmpty())
        return;
    if (!mSuffix.isEmpty() && !chosen.endsWith(mSuffix, Qt::CaseInsensitive))
        chosen += mSuffix;
    mPath->setText(chosen);
}
