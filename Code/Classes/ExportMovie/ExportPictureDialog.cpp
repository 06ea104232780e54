/*
 * Collects the choices for exporting one frame or a numbered sequence of pictures, and keeps the
 * shown number of files in step with them. The radio buttons decide what the range fields show;
 * those fields and the chosen rate give the file count, so a change in any of them ends in
 * ExportPictureSetTotFramesField(). mSettings is left as it was passed in, and settings() builds
 * its answer from a copy overlaid with the widgets' state. accept() checks that answer, looks for
 * files the sequence would replace, and closes the dialog when the user agrees.
 */
#include "ExportMovie/ExportPictureDialog.h"

#include "Export/ExportFileNames.h"
#include "Export/ExportFramePlan.h"
#include "Export/ExportInputCheck.h"
#include "ExportMovie/ExportPathField.h"
#include "ExportMovie/ExportRangeFields.h"
#include "ExportMovie/ExportSizeFields.h"
#include "ExportMovie/MotionBlurChoice.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

namespace {

// The last entry is also the choice for a stored rate that is not listed, so the order matters.
// The texts must be spelled as QString::number writes the rates, or the stored one is not found.
const char* const kRates[] = {"10", "12", "15", "24", "25", "29.97", "30", "50", "60"};

} // namespace

ExportPictureDialog::ExportPictureDialog(const FrameExportSettings& settings, const QString& basePath,
                                         int currentFrame, int endTime, QSize stageSize, QWidget* parent)
    : QDialog(parent), mSettings(settings), mCurrentFrame(currentFrame), mEndTime(endTime),
      mPath(new ExportPathField(basePath, tr("Export Frame"), QString(), QString(), this)),
      mCurrent(new QRadioButton(tr("Current frame"), this)), mAll(new QRadioButton(tr("All frames"), this)),
      mRange(new QRadioButton(tr("From:"), this)),
      mRangeFields(new ExportRangeFields(settings.fromFrame, settings.toFrame, endTime, this)),
      mTotFrames(new QLabel(this)),
      mSize(new ExportSizeFields(QSize(settings.width, settings.height), stageSize, this)),
      mDigits(new QComboBox(this)), mFormat(new QComboBox(this)), mFramesPerSecond(new QComboBox(this)),
      mMotionBlur(MotionBlurChoice::make(settings.motionBlurFrames, this))
{
    setWindowTitle(tr("Export Frame"));
    (settings.range == FrameExportSettings::kCurrentFrame ? mCurrent
     : settings.range == FrameExportSettings::kFrameRange ? mRange
                                                          : mAll)
        ->setChecked(true);
    mTotFrames->setObjectName("exportPictureTotFramesField");
    // Each item shows how frame 7 is then numbered.
    for (int digits = 1; digits < ExportFileNames::kDigitsOfLastFrame; ++digits) {
        // Padding with zeros on the left turns 7 into 007 for three digits, and that item then
        // reads "3 digits (007)". The digit count itself is the item's data.
        const QString example = QStringLiteral("7").rightJustified(digits, QLatin1Char('0'));
        mDigits->addItem((digits == 1 ? tr("1 digit (%1)") : tr("%1 digits (%2)").arg(digits)).arg(example),
                         digits);
    }
    // This tag also bounds the loop above, so it cannot coincide with one of the fixed digit
    // counts.
    mDigits->addItem(tr("As many as the last frame"), ExportFileNames::kDigitsOfLastFrame);
    mDigits->setCurrentIndex(mDigits->findData(settings.counterDigitsTag));
    // Relies on the format tags being consecutive integers from kBMP to kTIFF.
    for (int tag = ImageSequenceFormat::kBMP; tag <= ImageSequenceFormat::kTIFF; ++tag)
        mFormat->addItem(ImageSequenceFormat::fromTag(tag).title, tag);
    // The items hold their tag as an int, so the stored tag is cast to compare as the same type.
    mFormat->setCurrentIndex(mFormat->findData(int(settings.format.tag)));
    for (const char* rate : kRates)
        mFramesPerSecond->addItem(rate);
    // A stored rate of 25 finds its own entry; one of 23 is not listed, gives -1 and selects the
    // last entry, 60.
    const int rateIndex = mFramesPerSecond->findText(QString::number(settings.framesPerSecond));
    mFramesPerSecond->setCurrentIndex(rateIndex >= 0 ? rateIndex : mFramesPerSecond->count() - 1);

    auto* range = new QHBoxLayout;
    range->addWidget(mCurrent);
    range->addWidget(mAll);
    range->addWidget(mRange);
    range->addWidget(mRangeFields);
    auto* form = new QFormLayout(this);
    form->addRow(tr("Save as:"), mPath);
    form->addRow(tr("Frames:"), range);
    form->addRow(QString(), mTotFrames);
    form->addRow(tr("Size:"), mSize);
    form->addRow(tr("Counter:"), mDigits);
    form->addRow(tr("Format:"), mFormat);
    form->addRow(tr("Frames per second:"), mFramesPerSecond);
    form->addRow(tr("Motion blur:"), mMotionBlur);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setText(tr("Export"));
    connect(buttons, &QDialogButtonBox::accepted, this, &ExportPictureDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    form->addRow(buttons);
    // A new choice toggles two buttons, the one left and the one taken, so the slot runs twice. It
    // works from the buttons' state alone, and the second run settles on the same values.
    for (QRadioButton* radio : {mCurrent, mAll, mRange})
        connect(radio, &QRadioButton::toggled, this, &ExportPictureDialog::ExportPictureChooseRadio);
    connect(mRangeFields, &ExportRangeFields::changed, this,
            &ExportPictureDialog::ExportPictureSetTotFramesField);
    connect(mFramesPerSecond, &QComboBox::currentIndexChanged, this,
            &ExportPictureDialog::ExportPictureChooseFramesPerSecondPopUp);
    // The initial choices were made before the connections, so the fields that depend on them are
    // filled here by hand.
    ExportPictureChooseRadio();
    ExportPictureChooseFramesPerSecondPopUp();
}

double ExportPictureDialog::framesPerSecond() const
{
    return mFramesPerSecond->currentText().toDouble();
}

void ExportPictureDialog::ExportPictureChooseRadio()
{
    const bool current = mCurrent->isChecked();
    // For the current frame both fields show that frame, and for all frames 0 to mEndTime. With
    // the range chosen the numbers passed are ignored in favour of the remembered range.
    mRangeFields->showChoice(mRange->isChecked(), current ? mCurrentFrame : 0,
                             current ? mCurrentFrame : mEndTime);
    // The range fields signal only when a number really changes, so the count is refreshed here in
    // any case.
    ExportPictureSetTotFramesField();
}

void ExportPictureDialog::ExportPictureChooseFramesPerSecondPopUp()
{
    // The text "60" parses to exactly 60.0, so comparing for equality is reliable here.
    mMotionBlur->setEnabled(framesPerSecond() != 60.0);
    ExportPictureSetTotFramesField();
}

void ExportPictureDialog::ExportPictureSetTotFramesField()
{
    // Counting from the fields suits all three choices, because they show the current frame or the
    // whole animation when no range is chosen.
    mTotFrames->setText(tr("Files to export: %1")
                            .arg(ExportFramePlan::FilesToExport(mRangeFields->from(), mRangeFields->to(),
                                                                framesPerSecond())));
}

FrameExportSettings ExportPictureDialog::settings() const
{
    FrameExportSettings settings = mSettings;
    settings.range = mCurrent->isChecked() ? FrameExportSettings::kCurrentFrame
                     : mRange->isChecked() ? FrameExportSettings::kFrameRange
                                           : FrameExportSettings::kAllFrames;
    settings.fromFrame = mRangeFields->from();
    settings.toFrame = mRangeFields->to();
    settings.width = mSize->size().width();
    settings.height = mSize->size().height();
    settings.counterDigitsTag = mDigits->currentData().toInt();
    // The item carries just the tag; fromTag() brings back the whole format, whose extension
    // accept() needs for the file names.
    settings.format = ImageSequenceFormat::fromTag(mFormat->currentData().toInt());
    settings.framesPerSecond = float(framesPerSecond());
    settings.motionBlurFrames = MotionBlurChoice::subFrames(mMotionBlur);
    return settings;
}

QString ExportPictureDialog::basePath() const
{
    return mPath->path();
}

void ExportPictureDialog::accept()
{
    // One snapshot serves the check and the search for existing files, so both judge the same
    // values.
    const FrameExportSettings chosen = settings();
    const std::optional<ExportInputCheck::Failure> failure =
        ExportInputCheck::tellProblem(chosen.request(mCurrentFrame, mEndTime, basePath()));
    if (failure) {
        if (*failure == ExportInputCheck::kToPastTheEnd)
            mRangeFields->setTo(mEndTime);
        return;
    }
    // The search needs the frames really exported, which follow from the chosen range together
    // with the current frame and the end time.
    const int first = chosen.firstFrame(mCurrentFrame);
    const int last = chosen.lastFrame(mCurrentFrame, mEndTime);
    // The names looked for must match those of the export, so the counter's width is worked out
    // from the last frame too: the tag for "as many as the last frame" depends on it.
    const QString existing = ExportFileNames::FirstExistingFile(
        basePath(), first, ExportFramePlan::FilesToExport(first, last, chosen.framesPerSecond),
        ExportFileNames::DigitsOfCounter(chosen.counterDigitsTag, last), chosen.format.extension);
    // With no file in the way, existing is empty and the question built here is never shown.
    // Otherwise it names the first file found and asks about the sequence as a whole.
    if (mPath->confirmReplacing(existing, tr("“%1” and other files of the sequence may already exist. Do you "
                                             "want to replace them?")
                                              .arg(QFileInfo(existing).fileName())))
        QDialog::accept();
}
