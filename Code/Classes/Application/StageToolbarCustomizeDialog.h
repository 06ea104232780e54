#pragma once

#include <QDialog>
#include <QStringList>

class QListWidget;
class StageToolbarItems;

// The stage toolbar's customization: the items the toolbar allows on one side, the toolbar's items in
// their order on the other (dragged to reorder), and the default set to go back to.
class StageToolbarCustomizeDialog : public QDialog
{
    Q_OBJECT

public:
    StageToolbarCustomizeDialog(const StageToolbarItems& items, const QStringList& current,
                                QWidget* parent = nullptr);

    QStringList chosenIdentifiers() const;

private:
    void addChosen();
    void removeChosen();
    void useDefaultSet();
    void showIdentifiers(const QStringList& identifiers);

    const StageToolbarItems& mItems;
    QListWidget* mAllowed;
    QListWidget* mToolbar;
};
