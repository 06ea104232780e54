#pragma once

#include <QStyledItemDelegate>

// Paints a column of names from strangers (the sprites of a library folder) with their control characters
// escaped, while editing a name still starts from the name as it is.
class VisibleNameDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    using QStyledItemDelegate::QStyledItemDelegate;

    QString displayText(const QVariant& value, const QLocale& locale) const override;
};
