/*
 * Keeps the user's frame range apart from the numbers on show, so that another choice can display
 * its frames without losing it. While mRangeChosen is set, keepRange() stores each change of the
 * fields.
 */
#include "ExportMovie/ExportRangeFields.h"

#include "Export/ExportRange.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QSpinBox>

ExportRangeFields::ExportRangeFields(int from, int to, int endTime, QWidget* parent)
    : QWidget(parent), mFrom(new QSpinBox(this)), mTo(new QSpinBox(this)), mRangeFrom(from), mRangeTo(to)
{
    // The limits come first: a spin box starts with 0 to 99 and would cut larger values.
    for (QSpinBox* field : {mFrom, mTo})
        field->setRange(-1, ExportRange::FieldMaximum(endTime));
    mFrom->setValue(from);
    mTo->setValue(to);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(mFrom);
    layout->addWidget(new QLabel(tr("to:"), this));
    layout->addWidget(mTo);
    for (QSpinBox* field : {mFrom, mTo}) {
        // Connected before changed, so listeners find the range already stored.
        connect(field, &QSpinBox::valueChanged, this, &ExportRangeFields::keepRange);
        connect(field, &QSpinBox::valueChanged, this, &ExportRangeFields::changed);
    }
}

void ExportRangeFields::showChoice(bool rangeChosen, int from, int to)
{
    mRangeChosen = rangeChosen;
    mFrom->setEnabled(rangeChosen);
    mTo->setEnabled(rangeChosen);
    // Each field's change keeps both, so the range is taken before either is shown.
    const int shownFrom = rangeChosen ? mRangeFrom : from;
    // With 10 to 20 remembered and 0 to 50 shown, setting the first field stores 10 and 50; this
    // copy still holds the 20.
    const int shownTo = rangeChosen ? mRangeTo : to;
    mFrom->setValue(shownFrom);
    mTo->setValue(shownTo);
}

int ExportRangeFields::from() const
{
    return mFrom->value();
}

int ExportRangeFields::to() const
{
    return mTo->value();
}

void ExportRangeFields::setTo(int to)
{
    mTo->setValue(to);
}

void ExportRangeFields::keepRange()
{
    if (!mRangeChosen)
        return;
    mRangeFrom = mFrom->value();
    mRangeTo = mTo->value();
}
