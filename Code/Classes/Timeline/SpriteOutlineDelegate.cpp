/*
 * Draws the outline's cells itself instead of leaving them to the style. paint() fills the
 * selection, hands over to the drawing for the index's column and finishes with the separator.
 * What is drawn comes from the model's roles, except whether a check box is enabled, which is
 * asked of the node behind the index. The name column keeps a fixed strip for the icon, and
 * painting, size and editor placement must all allow for the same width.
 */
#include "Timeline/SpriteOutlineDelegate.h"

#include "Animation/ZTTreeNode.h"
#include "Timeline/SpriteOutlineModel.h"
#include "Timeline/TimelineColors.h"

#include <QApplication>
#include <QPainter>
#include <QPixmap>

namespace {

const SpriteOutlineModel* outlineModel(const QModelIndex& index)
{
    // Null when the index comes from another kind of model, such as a proxy; the check box is then
    // drawn enabled.
    return qobject_cast<const SpriteOutlineModel*>(index.model());
}

QFont nameFont(const QFont& base)
{
    QFont font = base;
    font.setPointSizeF(10.0);
    return font;
}

} // namespace

void SpriteOutlineDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                  const QModelIndex& index) const
{
    // The pen and font set below must not leak into the next cell, so each case breaks out to
    // reach restore().
    painter->save();
    if (option.state & QStyle::State_Selected)
        painter->fillRect(option.rect, option.palette.highlight());
    switch (index.column()) {
    case SpriteOutlineModel::kColumnOnOff:
        paintCheckBox(painter, option, index);
        break;
    case SpriteOutlineModel::kColumnLocked: {
        const QPixmap lock = index.data(Qt::DecorationRole).value<QPixmap>();
        painter->drawPixmap(
            QRect(QPoint(0, 0), lock.size()).translated(option.rect.center() - lock.rect().center()), lock);
        break;
    }
    default:
        paintName(painter, option, index);
        break;
    }
    // The separator under every row, across the cell.
    painter->setPen(TimelineColors::gray());
    // Drawn last, so that the selection's fill doesn't cover it.
    painter->drawLine(option.rect.left(), option.rect.bottom(), option.rect.right(), option.rect.bottom());
    painter->restore();
}

void SpriteOutlineDelegate::paintCheckBox(QPainter* painter, const QStyleOptionViewItem& option,
                                          const QModelIndex& index) const
{
    const SpriteOutlineModel* model = outlineModel(index);
    const ZTTreeNode* node = model ? model->nodeOf(index) : nullptr;
    QStyleOptionButton box;
    box.state = QStyle::State_Enabled;
    if (node && !node->checkBoxEnabled())
        box.state = QStyle::State_None;
    // Added after the enabled state is settled, so a dimmed box still shows its own on or off
    // value.
    box.state |= index.data(Qt::CheckStateRole).toInt() == Qt::Checked ? QStyle::State_On : QStyle::State_Off;
    const QStyle* style = option.widget ? option.widget->style() : QApplication::style();
    const QRect indicator = style->subElementRect(QStyle::SE_CheckBoxIndicator, &box, option.widget);
    // Centres the indicator in the cell: its own centre is subtracted and its top left added back,
    // which cancels any offset the style gave it.
    box.rect = QRect(option.rect.center() - indicator.center() + indicator.topLeft(), indicator.size());
    style->drawPrimitive(QStyle::PE_IndicatorCheckBox, &box, painter, option.widget);
}

void SpriteOutlineDelegate::paintName(QPainter* painter, const QStyleOptionViewItem& option,
                                      const QModelIndex& index) const
{
    QRect cell = option.rect;
    const QPixmap icon = index.data(Qt::DecorationRole).value<QPixmap>();
    if (!icon.isNull()) {
        const QRect column(cell.left(), cell.top(), kIconColumnWidth, cell.height());
        painter->drawPixmap(column.left() + 2, column.top() + (column.height() - icon.height()) / 2, icon);
    }
    // From here the cell is the text's area only. A cell 100 wide leaves 75 for the name, which is
    // elided to fit 73 because of the 2 pixel margin on the right.
    cell.setLeft(cell.left() + kIconColumnWidth);
    painter->setFont(nameFont(option.font));
    const bool selected = option.state & QStyle::State_Selected;
    painter->setPen(selected ? option.palette.highlightedText().color()
                             : index.data(Qt::ForegroundRole).value<QColor>());
    painter->drawText(
        cell.adjusted(0, 0, -2, -1), Qt::AlignVCenter | Qt::AlignLeft,
        painter->fontMetrics().elidedText(index.data().toString(), Qt::ElideRight, cell.width() - 2));
}

QSize SpriteOutlineDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    QSize size = QStyledItemDelegate::sizeHint(option, index);
    // Makes a column sized to its contents wide enough for the icon strip as well.
    if (index.column() == SpriteOutlineModel::kColumnName)
        size.rwidth() += kIconColumnWidth;
    size.setHeight(kRowHeight);
    return size;
}

void SpriteOutlineDelegate::updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option,
                                                 const QModelIndex& index) const
{
    QStyledItemDelegate::updateEditorGeometry(editor, option, index);
    // The editor opens over the text alone, so the icon stays visible during a rename.
    if (index.column() == SpriteOutlineModel::kColumnName)
        editor->setGeometry(option.rect.adjusted(kIconColumnWidth, 0, 0, 0));
}
