/*
 * Builds two lists whose rows show a translated title but carry the plain identifier in their item
 * data, and every edit copies or reads that identifier, so translation never affects the result.
 * The buttons and dragging change only the toolbar list. The dialog applies nothing itself:
 * whoever opens it reads chosenIdentifiers(). The StageToolbarItems object is held by reference
 * and must outlive the dialog.
 */
#include "Application/StageToolbarCustomizeDialog.h"

#include "Application/StageToolbarItems.h"

#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>

namespace {

constexpr int kIdentifierRole = Qt::UserRole;

// The new item belongs to no list yet; the caller must pass it to addItem(), which takes
// ownership.
QListWidgetItem* itemOf(const QString& identifier)
{
    auto* item =
        new QListWidgetItem(QCoreApplication::translate("StageToolbar", identifier.toUtf8().constData()));
    item->setData(kIdentifierRole, identifier);
    return item;
}

} // namespace

StageToolbarCustomizeDialog::StageToolbarCustomizeDialog(const StageToolbarItems& items,
                                                         const QStringList& current, QWidget* parent)
    : QDialog(parent), mItems(items), mAllowed(new QListWidget), mToolbar(new QListWidget)
{
    setWindowTitle(tr("Customize Toolbar"));
    for (const QString& identifier : items.toolbarAllowedItemIdentifiers())
        mAllowed->addItem(itemOf(identifier));
    // InternalMove limits dragging to moving rows inside this list, so a drag changes the order
    // but brings in nothing from the allowed list.
    mToolbar->setDragDropMode(QAbstractItemView::InternalMove);
    showIdentifiers(current);

    auto* add = new QPushButton(tr("Add"));
    auto* remove = new QPushButton(tr("Remove"));
    auto* defaults = new QPushButton(tr("Default Set"));
    connect(add, &QPushButton::clicked, this, &StageToolbarCustomizeDialog::addChosen);
    connect(remove, &QPushButton::clicked, this, &StageToolbarCustomizeDialog::removeChosen);
    connect(defaults, &QPushButton::clicked, this, &StageToolbarCustomizeDialog::useDefaultSet);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    // The lists and buttons are created without a parent; adding them to a layout installed on the
    // dialog makes them its children, which is what deletes them.
    auto* layout = new QGridLayout(this);
    layout->addWidget(new QLabel(tr("Items:")), 0, 0);
    layout->addWidget(new QLabel(tr("Toolbar:")), 0, 2);
    // Both lists span rows 1 to 4 while the three buttons take rows 1 to 3 between them.
    layout->addWidget(mAllowed, 1, 0, 4, 1);
    layout->addWidget(add, 1, 1);
    layout->addWidget(remove, 2, 1);
    layout->addWidget(defaults, 3, 1);
    layout->addWidget(mToolbar, 1, 2, 4, 1);
    layout->addWidget(buttons, 5, 0, 1, 3);
}

void StageToolbarCustomizeDialog::showIdentifiers(const QStringList& identifiers)
{
    mToolbar->clear();
    for (const QString& identifier : identifiers)
        mToolbar->addItem(itemOf(identifier));
}

QStringList StageToolbarCustomizeDialog::chosenIdentifiers() const
{
    QStringList identifiers;
    for (int row = 0; row < mToolbar->count(); ++row)
        identifiers << mToolbar->item(row)->data(kIdentifierRole).toString();
    return identifiers;
}

// New rows go to the end of the toolbar list. Presence is not checked, so adding the space item
// twice gives two rows.
void StageToolbarCustomizeDialog::addChosen()
{
    for (QListWidgetItem* item : mAllowed->selectedItems())
        mToolbar->addItem(itemOf(item->data(kIdentifierRole).toString()));
}

void StageToolbarCustomizeDialog::removeChosen()
{
    // Deleting an item also takes it out of its list. selectedItems() returns a separate list of
    // pointers, so the loop is not disturbed by the removals.
    for (QListWidgetItem* item : mToolbar->selectedItems())
        delete item;
}

void StageToolbarCustomizeDialog::useDefaultSet()
{
    showIdentifiers(mItems.toolbarDefaultItemIdentifiers());
}
