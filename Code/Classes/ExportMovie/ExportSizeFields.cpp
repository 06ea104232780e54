/*
 * Keeps two spin boxes in step: an edit of either comes in through valueChanged, recomputes the
 * other from the stage's aspect while the box is ticked, and ends in sizeChanged.
 */
#include "ExportMovie/ExportSizeFields.h"

#include "Platform/Media/MediaLimits.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QSpinBox>

// An empty stage size is replaced by 1 by 1, so that neither handler divides by zero.
ExportSizeFields::ExportSizeFields(QSize size, QSize stageSize, QWidget* parent)
    : QWidget(parent), mWidth(new QSpinBox(this)), mHeight(new QSpinBox(this)),
      mKeepProportions(new QCheckBox(tr("Keep proportions"), this)),
      mStageSize(stageSize.isEmpty() ? QSize(1, 1) : stageSize)
{
    // The range comes before the values, since QSpinBox clamps to its range and starts with a
    // maximum of 99.
    for (QSpinBox* field : {mWidth, mHeight})
        field->setRange(0, MediaLimits::kMaxFrameSide);
    mWidth->setValue(size.width());
    mHeight->setValue(size.height());
    mWidth->setObjectName("exportWidthField");
    mHeight->setObjectName("exportHeightField");
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new QLabel(tr("Width:"), this));
    layout->addWidget(mWidth);
    layout->addWidget(new QLabel(tr("Height:"), this));
    layout->addWidget(mHeight);
    layout->addWidget(mKeepProportions);
    connect(mWidth, &QSpinBox::valueChanged, this, &ExportSizeFields::widthEdited);
    connect(mHeight, &QSpinBox::valueChanged, this, &ExportSizeFields::heightEdited);
    connect(mKeepProportions, &QCheckBox::toggled, this, [this](bool on) {
        if (on)
            widthEdited(mWidth->value());
    });
}

QSize ExportSizeFields::size() const
{
    return QSize(mWidth->value(), mHeight->value());
}

void ExportSizeFields::widthEdited(int width)
{
    if (mKeepProportions->isChecked() && !mLinking) {
        mLinking = true;
        // The fraction is cut off: with a 1920 by 1080 stage, width 1281 gives 720.56 and so 720.
        // A changed height runs heightEdited at once, where mLinking keeps it from overwriting the
        // width being typed.
        mHeight->setValue(int(double(mStageSize.height()) / mStageSize.width() * width));
        mLinking = false;
    }
    Q_EMIT sizeChanged();
}

void ExportSizeFields::heightEdited(int height)
{
    if (mKeepProportions->isChecked() && !mLinking) {
        mLinking = true;
        mWidth->setValue(int(double(mStageSize.width()) / mStageSize.height() * height));
        mLinking = false;
    }
    Q_EMIT sizeChanged();
}
