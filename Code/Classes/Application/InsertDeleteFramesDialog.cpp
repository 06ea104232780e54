#include "Application/InsertDeleteFramesDialog.h"

#include "Application/InsertDeleteFrames.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

InsertDeleteFramesDialog::InsertDeleteFramesDialog(InsertDeleteFrames& model, ZTSprites& sprites,
                                                   FramesEdit& edit, QWidget* parent)
    : QDialog(parent), mModel(model), mSprites(sprites), mEdit(edit), mLabel(new QLabel),
      mCountField(new QLineEdit), mSelectedOnly(new QCheckBox(tr("Selected objects only"))),
      mChangeDuration(new QCheckBox(tr("Change the animation duration")))
{
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    connect(buttons, &QDialogButtonBox::accepted, this, &InsertDeleteFramesDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(mLabel);
    layout->addWidget(mCountField);
    layout->addWidget(mSelectedOnly);
    layout->addWidget(mChangeDuration);
    layout->addWidget(buttons);
}

int InsertDeleteFramesDialog::run()
{
    showModel();
    return exec();
}

void InsertDeleteFramesDialog::showModel()
{
    setWindowTitle(mModel.title());
    mLabel->setText(mModel.labelText());
    mCountField->setText(mModel.countText());
    mCountField->selectAll();
    mSelectedOnly->setChecked(mModel.selectedSpritesOnly);
    mChangeDuration->setChecked(mModel.changeDuration);
}

void InsertDeleteFramesDialog::takeFields()
{
    mModel.setCountText(mCountField->text());
    mModel.selectedSpritesOnly = mSelectedOnly->isChecked();
    mModel.changeDuration = mChangeDuration->isChecked();
}

void InsertDeleteFramesDialog::accept()
{
    takeFields();
    const bool done = mModel.Apply(mSprites, mEdit);
    mCountField->setText(mModel.countText());
    if (done)
        QDialog::accept();
}

void InsertDeleteFramesDialog::reject()
{
    takeFields();
    QDialog::reject();
}
