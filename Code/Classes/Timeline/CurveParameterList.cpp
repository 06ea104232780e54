/*
 * Shows a row of controls for each listed parameter and passes what the user does to the callbacks
 * in mActions, without changing any curve itself. FillUpDrawer builds the rows; the update methods
 * then change single controls and skip axes that have no row. The control arrays are indexed by
 * axis, not by row, with null where an axis is not listed.
 */
#include "Timeline/CurveParameterList.h"

#include "Objects/AnimatableParameterTable.h"

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QPixmap>
#include <QToolButton>

namespace {

QColor listColorOf(const RGBAColor& color)
{
    return QColor::fromRgbF(color.r, color.g, color.b, color.a);
}

QIcon wellIcon(const RGBAColor& color)
{
    QPixmap pixmap(15, 15);
    pixmap.fill(listColorOf(color));
    return QIcon(pixmap);
}

} // namespace

CurveParameterList::CurveParameterList(Actions actions, QWidget* parent)
    : QWidget(parent), mActions(std::move(actions))
{
    // Without this the widget would not paint the palette's Window colour set below.
    setAutoFillBackground(true);
    QPalette shade = palette();
    shade.setColor(QPalette::Window, QColor::fromRgbF(0.6, 0.6, 0.6));
    setPalette(shade);
    // Leaves room for all axes, however few rows are filled in.
    setFixedSize(kWidth, kRowHeight * kAxisCount);
}

void CurveParameterList::FillUpDrawer(const std::vector<int>& axes,
                                      const std::array<bool, kAxisCount>& visible,
                                      const std::vector<RGBAColor>& colors)
{
    // The search returns a list of its own, so deleting does not disturb the loop. The controls go
    // at once, so this must not be called from a signal that one of them is still sending.
    for (QWidget* child : findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        delete child;
    // The arrays still point at the deleted controls until they are cleared.
    mKeys.fill(nullptr);
    mNames.fill(nullptr);
    mFields.fill(nullptr);
    mChecks.fill(nullptr);
    mWells.fill(nullptr);
    int row = 0;
    for (int axis : axes) {
        // The row advances only for accepted axes: 3, -1, 7 fill rows 0 and 1 without a gap. The
        // colours are indexed by axis, so they must reach the highest axis listed.
        if (axis >= 0 && axis < kAxisCount)
            addRow(axis, row++, visible[axis], colors[axis]);
    }
}

void CurveParameterList::addRow(int axis, int row, bool visible, const RGBAColor& color)
{
    const int top = row * kRowHeight + 4;
    auto* key = new QToolButton(this);
    key->setText(QString::fromUtf8("◆"));
    key->setAutoRaise(true);
    key->setGeometry(4, top, 18, 18);
    key->setToolTip(tr("Set or create a keyFrame at the current playback time."));
    connect(key, &QToolButton::clicked, this,
            [this, axis] { mActions.createPoint(axis, QApplication::keyboardModifiers()); });
    mKeys[axis] = key;

    auto* name = new QToolButton(this);
    // An axis beyond the name table shows its number instead.
    name->setText(axis < gParameterNames.size() ? gParameterNames[axis] : QString::number(axis));
    name->setAutoRaise(true);
    name->setGeometry(22, top, 118, 18);
    QFont small = name->font();
    small.setPointSize(8);
    name->setFont(small);
    connect(name, &QToolButton::clicked, this, [this, axis] {
        mActions.selectCurve(axis, QApplication::keyboardModifiers().testFlag(Qt::ShiftModifier));
    });
    mNames[axis] = name;

    auto* field = new QLineEdit(this);
    // Stays disabled until setFieldEditable picks this axis.
    field->setEnabled(false);
    connect(field, &QLineEdit::editingFinished, this, [this, axis, field] {
        bool number = false;
        const double value = field->text().toDouble(&number);
        // editingFinished also comes when the field merely loses focus, so only text the user has
        // changed is sent. Text that is not a number is ignored and stays in the field.
        if (number && field->isModified())
            mActions.setValue(axis, value);
        // Keeps leaving the field after Enter from sending the same value again.
        field->setModified(false);
    });
    field->setGeometry(142, top, 56, 19);
    field->setFont(small);
    mFields[axis] = field;

    auto* check = new QCheckBox(this);
    check->setChecked(visible);
    check->setGeometry(202, top, 18, 18);
    check->setToolTip(
        tr("Set visible/invisible this path. Hold down the ALT key and click to deactivate the other "
           "paths"));
    connect(check, &QCheckBox::clicked, this, [this, axis](bool checked) {
        mActions.turnOnOff(axis, checked, QApplication::keyboardModifiers().testFlag(Qt::AltModifier));
    });
    mChecks[axis] = check;

    auto* well = new QToolButton(this);
    well->setIcon(wellIcon(color));
    well->setGeometry(224, top, 19, 19);
    well->setToolTip(tr("Set a color to this path."));
    connect(well, &QToolButton::clicked, this, [this, axis] { mActions.chooseColor(axis); });
    mWells[axis] = well;
    // Children added to a parent that is already visible stay hidden until they are shown.
    for (QWidget* control : std::initializer_list<QWidget*>{key, name, field, check, well})
        control->show();
}

void CurveParameterList::UpdateDrawerLabels(const std::vector<int>& selectedAxes)
{
    for (int axis = 0; axis < kAxisCount; ++axis) {
        if (!mNames[axis])
            continue;
        const bool selected = std::find(selectedAxes.begin(), selectedAxes.end(), axis) != selectedAxes.end();
        mNames[axis]->setStyleSheet(selected ? "color: red;" : "color: black;");
    }
}

// Six significant digits: 1234.5678 shows as 1234.57, and 1234567 as 1.23457e+06. setText also
// clears the modified flag, so a value written here is not sent back as an edit.
void CurveParameterList::UpdateDrawerField(int axis, double value)
{
    if (hasRow(axis))
        mFields[axis]->setText(QString::number(value, 'g', 6));
}

// Disables every field first, so at most one can be edited; an axis without a row leaves them all
// disabled.
void CurveParameterList::setFieldEditable(int axis)
{
    for (QLineEdit* field : mFields) {
        if (field)
            field->setEnabled(false);
    }
    if (hasRow(axis))
        mFields[axis]->setEnabled(true);
}

// The row listens to clicked, which setChecked does not emit, so turnOnOff is not called back from
// here.
void CurveParameterList::setChecked(int axis, bool checked)
{
    if (hasRow(axis))
        mChecks[axis]->setChecked(checked);
}

void CurveParameterList::setColor(int axis, const RGBAColor& color)
{
    if (hasRow(axis))
        mWells[axis]->setIcon(wellIcon(color));
}
