/*
 * Shows the purge model's rows in a table with tick boxes and writes each change of a tick
 * straight back to the model. Both buttons send their tag to the model's ApplyButton, and the
 * dialog ends only when that returns a code. The model is held by reference and must outlive the
 * dialog.
 */
#include "Application/PurgeAnimationFolderDialog.h"

#include "Application/OVPurgeAnimationFolder.h"

#include <QDialogButtonBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

constexpr int kCancelTag = 0;
constexpr int kDeleteTag = 1;

} // namespace

PurgeAnimationFolderDialog::PurgeAnimationFolderDialog(OVPurgeAnimationFolder& model, QWidget* parent)
    : QDialog(parent), mModel(model), mTable(new QTableWidget(this))
{
    setWindowTitle(tr("Purge Animation Folder"));
    auto* layout = new QVBoxLayout(this);
    // The model's message may separate lines with carriage returns, which become line feeds for
    // the label.
    auto* message = new QLabel(mModel.message().replace('\r', '\n'), this);
    layout->addWidget(message);
    fillTable();
    layout->addWidget(mTable);

    auto* buttons = new QDialogButtonBox(this);
    QPushButton* cancel = buttons->addButton(tr("Cancel"), QDialogButtonBox::RejectRole);
    QPushButton* remove = buttons->addButton(tr("Delete"), QDialogButtonBox::AcceptRole);
    remove->setDefault(true);
    // The buttons' own clicks are used, not the box's accepted and rejected signals, so that
    // neither button closes the dialog before the model has answered.
    connect(cancel, &QPushButton::clicked, this, [this] { applyButton(kCancelTag); });
    connect(remove, &QPushButton::clicked, this, [this] { applyButton(kDeleteTag); });
    layout->addWidget(buttons);
    resize(640, 360);
}

void PurgeAnimationFolderDialog::fillTable()
{
    mTable->setColumnCount(2);
    mTable->setHorizontalHeaderLabels({QString(), tr("File")});
    mTable->setRowCount(mModel.numberOfRows());
    for (int row = 0; row < mModel.numberOfRows(); ++row) {
        auto* tick = new QTableWidgetItem;
        tick->setFlags(Qt::ItemIsUserCheckable | Qt::ItemIsEnabled);
        tick->setCheckState(mModel.row(row).on ? Qt::Checked : Qt::Unchecked);
        mTable->setItem(row, 0, tick);
        auto* path = new QTableWidgetItem(mModel.row(row).filePath);
        path->setFlags(Qt::ItemIsEnabled);
        mTable->setItem(row, 1, path);
    }
    mTable->horizontalHeader()->setStretchLastSection(true);
    mTable->resizeColumnToContents(0);
    // Connected after the rows are filled, so that setting the first ticks is not reported back to
    // the model as a user's change. Table rows and model rows share their index, so the table must
    // not be sorted.
    connect(mTable, &QTableWidget::itemChanged, this, [this](QTableWidgetItem* item) {
        if (item->column() == 0)
            mModel.setRowOn(item->row(), item->checkState() == Qt::Checked);
    });
}

void PurgeAnimationFolderDialog::applyButton(int tag)
{
    // Without a result the dialog stays open. Escape goes through QDialog::reject() instead, so
    // exec() then returns 0 without asking the model.
    if (const std::optional<int> result = mModel.ApplyButton(tag))
        done(*result);
}

int PurgeAnimationFolderDialog::run(OVPurgeAnimationFolder& model, QWidget* parent)
{
    PurgeAnimationFolderDialog dialog(model, parent);
    return dialog.exec();
}
