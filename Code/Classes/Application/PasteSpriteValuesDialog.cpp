/*
 * Asks which parameters and timing values to paste. The constructor makes one box per parameter,
 * run() shows the dialog modally, and choice() reads the boxes back into a plain result.
 */
#include "Application/PasteSpriteValuesDialog.h"

#include "Objects/AnimatableParameterTable.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QVBoxLayout>

PasteSpriteValuesDialog::PasteSpriteValuesDialog(const std::vector<int>& parameters, QWidget* parent)
    : QDialog(parent), mStart(new QCheckBox(tr("Start"))), mDuration(new QCheckBox(tr("Duration"))),
      mResample(new QCheckBox(tr("Rescale the curves to each sprite's duration")))
{
    setWindowTitle(tr("Paste Sprite Values"));
    auto* parameterGroup = new QGroupBox(tr("Parameters to paste"));
    auto* grid = new QGridLayout(parameterGroup);
    for (size_t i = 0; i < parameters.size(); ++i) {
        auto* box = new QCheckBox(gParameterNames.value(parameters[i]));
        // Parameters start ticked, whereas the three timing boxes start unticked, so accepting at
        // once pastes all listed parameters and leaves the timing options off.
        box->setChecked(true);
        // Fills column by column: with five boxes to a column, index 7 would go to row 2, column
        // 1, counted from zero.
        grid->addWidget(box, int(i) % kBoxesPerColumn, int(i) / kBoxesPerColumn);
        // Keeps the number beside its box, so choice() need not look it up from the label.
        mParameterBoxes.emplace_back(parameters[i], box);
    }
    auto* timing = new QGroupBox(tr("Timing"));
    auto* timingLayout = new QVBoxLayout(timing);
    timingLayout->addWidget(mStart);
    timingLayout->addWidget(mDuration);
    timingLayout->addWidget(mResample);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(parameterGroup);
    layout->addWidget(timing);
    layout->addWidget(buttons);
}

PasteSpriteValuesDialog::Choice PasteSpriteValuesDialog::choice() const
{
    Choice choice;
    // The result keeps the order of the constructor's list, and is empty when no box is ticked.
    for (const auto& [parameter, box] : mParameterBoxes) {
        if (box->isChecked())
            choice.parameters.push_back(parameter);
    }
    choice.changeStart = mStart->isChecked();
    choice.changeDuration = mDuration->isChecked();
    choice.changeResample = mResample->isChecked();
    return choice;
}

std::optional<PasteSpriteValuesDialog::Choice>
PasteSpriteValuesDialog::run(const std::vector<int>& parameters, QWidget* parent)
{
    PasteSpriteValuesDialog dialog(parameters, parent);
    // Cancelling gives no value, which differs from accepting with nothing ticked: that gives a
    // Choice with an empty list.
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.choice();
}
