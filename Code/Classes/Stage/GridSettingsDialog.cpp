/*
 * Builds a modal form with one row of controls per axis, filled from a grid dictionary, and turns
 * the controls back into such a dictionary on request. The constructor stores the control pointers
 * in mAxes, from which values() reads. The dictionary passed in is not changed, so a caller that
 * gets Accepted has to fetch values() and apply it.
 */
#include "Stage/GridSettingsDialog.h"

#include "Stage/StageGrid.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QSpinBox>
#include <QVBoxLayout>

namespace {

// These names serve as row labels and as parts of the dictionary keys, so changing or translating
// them would change the keys too.
const char* const kDialogAxisNames[3] = {"X", "Y", "Z"};

// Axis 0 with "Steps" gives "gridXSteps". The axis must be 0 to 2.
QString key(int axis, const char* field)
{
    return QStringLiteral("grid") + QLatin1String(kDialogAxisNames[axis]) + QLatin1String(field);
}

// The range is set before the value, because a new QSpinBox stops at 99 and would cut a larger
// value down.
QSpinBox* spinBox(int maximum, int value)
{
    auto* box = new QSpinBox;
    box->setRange(0, maximum);
    box->setValue(value);
    return box;
}

QCheckBox* checkBox(bool checked)
{
    auto* box = new QCheckBox;
    box->setChecked(checked);
    return box;
}

} // namespace

GridSettingsDialog::GridSettingsDialog(const Dict& gridDict, QWidget* parent) : QDialog(parent)
{
    setWindowTitle(tr("Grid"));
    setModal(true);
    const StageGrid::Settings settings = *StageGrid::Settings::fromDict(&gridDict);
    auto* grid = new QGridLayout;
    const QStringList headers = {QString(),  tr("3D plane"), tr("Steps"),
                                 tr("Size"), tr("Positive"), tr("Negative")};
    for (int column = 0; column < headers.size(); ++column)
        grid->addWidget(new QLabel(headers[column]), 0, column);
    for (int axis = 0; axis < 3; ++axis) {
        const StageGrid::AxisSettings& values = settings.axes[axis];
        AxisControls& controls = mAxes[axis];
        controls.on = checkBox(values.on);
        controls.steps = spinBox(StageGrid::kMaxSteps, values.steps);
        controls.size = spinBox(StageGrid::kMaxSize, values.size);
        controls.positive = checkBox(values.positive);
        controls.negative = checkBox(values.negative);
        // Row 0 holds the headers, so axis 0 sits in row 1.
        grid->addWidget(new QLabel(QLatin1String(kDialogAxisNames[axis])), axis + 1, 0);
        grid->addWidget(controls.on, axis + 1, 1);
        grid->addWidget(controls.steps, axis + 1, 2);
        grid->addWidget(controls.size, axis + 1, 3);
        grid->addWidget(controls.positive, axis + 1, 4);
        grid->addWidget(controls.negative, axis + 1, 5);
    }
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // Installing the layout makes this dialog the parent of the controls, which were created
    // without one.
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addWidget(buttons);
}

// Works whether or not the dialog was accepted, since it reads the controls as they stand.
Dict GridSettingsDialog::values() const
{
    Dict dict;
    for (int axis = 0; axis < 3; ++axis) {
        const AxisControls& controls = mAxes[axis];
        dict.set(key(axis, "On"), Value(controls.on->isChecked()));
        dict.set(key(axis, "Steps"), Value(int64_t(controls.steps->value())));
        dict.set(key(axis, "Size"), Value(int64_t(controls.size->value())));
        dict.set(key(axis, "Positive"), Value(controls.positive->isChecked()));
        dict.set(key(axis, "Negative"), Value(controls.negative->isChecked()));
    }
    return dict;
}
