#include "Browser/VisibleNameDelegate.h"

#include "Platform/Text/VisibleText.h"

QString VisibleNameDelegate::displayText(const QVariant& value, const QLocale& locale) const
{
    // Escaped before the base class turns line breaks into line separators, so that "\n" shows as such.
    if (value.typeId() == QMetaType::QString)
        return QStyledItemDelegate::displayText(VisibleText::name(value.toString()), locale);
    return QStyledItemDelegate::displayText(value, locale);
}
