/*
 * Builds a modal form with one spin box per setting and turns it into a plain value struct when
 * the user confirms. The constructor creates the boxes and records the per-parameter ones in two
 * maps; values() later walks those maps. run() ties it together: it shows the dialog and reads the
 * values while the dialog still exists.
 */
#include "Application/MultipleDuplicateDialog.h"

#include "Objects/AnimatableParameterTable.h"
#include "Platform/System/AlertService.h"

#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QLabel>
#include <QScrollArea>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>

#include <cfloat>

namespace {

// The range is set before the value, because a spin box clamps a value to the range it has at that
// moment.
QSpinBox* framesField(int minimum, int value)
{
    auto* field = new QSpinBox;
    field->setRange(minimum, 216000);
    field->setValue(value);
    return field;
}

} // namespace

MultipleDuplicateDialog::MultipleDuplicateDialog(const std::vector<int>& parameters, QWidget* parent)
    : QDialog(parent), mTotal(framesField(1, 2)), mStartDelay(framesField(-216000, 0)),
      mDurationDelay(framesField(-216000, 0))
{
    setWindowTitle(tr("Duplicate Multiple"));
    // Replaces the frame limit set by framesField, which makes no sense for a number of sprites.
    // The minimum stays 1, so a total of 1 can be entered and is caught by accept().
    mTotal->setMaximum(SpriteCommands::kMaxTotalSprites);
    auto* form = new QFormLayout;
    form->addRow(tr("Total sprites after the duplication:"), mTotal);
    form->addRow(tr("Start delay of each copy (frames):"), mStartDelay);
    form->addRow(tr("Duration added to each copy (frames):"), mDurationDelay);
    auto* tabs = new QTabWidget;
    // Both tabs list the same parameters; they differ only in the map that receives their fields.
    tabs->addTab(parameterTab(parameters, mOffsets), tr("Value Offsets"));
    tabs->addTab(parameterTab(parameters, mCurveDelays), tr("Curve Delays (frames)"));
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    // accept() is virtual, so the OK button reaches the override below with its check of the
    // total.
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(tabs);
    layout->addWidget(buttons);
    resize(460, 420);
}

// Fills the map with pointers to the fields as it lays them out. The widgets belong to their Qt
// parents and the map must not delete them. Each parameter should be listed once: a repeated one
// gets two rows, and only the later is read.
QWidget* MultipleDuplicateDialog::parameterTab(const std::vector<int>& parameters,
                                               std::map<int, QDoubleSpinBox*>& fields)
{
    auto* content = new QWidget;
    auto* grid = new QGridLayout(content);
    int row = 0;
    for (int parameter : parameters) {
        auto* field = new QDoubleSpinBox;
        field->setRange(-1.0e6, 1.0e6);
        // Three decimals are kept, so an entry of 0.0004 is rounded to 0.
        field->setDecimals(3);
        grid->addWidget(new QLabel(gParameterNames.value(parameter)), row, 0);
        grid->addWidget(field, row++, 1);
        fields[parameter] = field;
    }
    // After the loop row is the first unused one; it takes up the spare height, so that a few rows
    // stay together at the top.
    grid->setRowStretch(row, 1);
    auto* scroll = new QScrollArea;
    scroll->setWidget(content);
    scroll->setWidgetResizable(true);
    return scroll;
}

SpriteCommands::MultipleDuplicate MultipleDuplicateDialog::values() const
{
    SpriteCommands::MultipleDuplicate values;
    values.total = mTotal->value();
    values.startDelay = mStartDelay->value();
    values.durationDelay = mDurationDelay->value();
    // Untouched fields are included too, so each listed parameter has an entry, 0 by default.
    for (const auto& [parameter, field] : mOffsets)
        values.parameterOffsets[parameter] = float(field->value());
    for (const auto& [parameter, field] : mCurveDelays)
        values.curveDelays[parameter] = float(field->value());
    return values;
}

void MultipleDuplicateDialog::accept()
{
    // The total counts the source, so 1 would mean no copy at all. Returning without the base call
    // is what keeps the dialog open.
    if (mTotal->value() < 2) {
        AlertService::instance().runAlert(
            tr("Total Sprites value not valid:"),
            tr("The value of the Total Sprites after the duplication must be greater than 1."), {tr("OK")});
        return;
    }
    QDialog::accept();
}

std::optional<SpriteCommands::MultipleDuplicate>
MultipleDuplicateDialog::run(const std::vector<int>& parameters, QWidget* parent)
{
    MultipleDuplicateDialog dialog(parameters, parent);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.values();
}
