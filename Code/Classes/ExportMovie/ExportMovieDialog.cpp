/*
 * Edits a copy of the movie export settings and gives back the result once it passes the input
 * check. Frame range, blur, size and path live in their widgets until settings() or path() reads
 * them, while the compression values stay in mSettings and change through the compression dialog.
 * After such a change showCompression() refreshes the labels, the blur choice and the size note
 * together. accept() runs the input check first and the question about replacing a file second,
 * and closes the dialog when both let it through.
 */
#include "ExportMovie/ExportMovieDialog.h"

#include "Export/ExportInputCheck.h"
#include "ExportMovie/CompressionSettingsDialog.h"
#include "ExportMovie/ExportPathField.h"
#include "ExportMovie/ExportRangeFields.h"
#include "ExportMovie/ExportSizeFields.h"
#include "ExportMovie/MotionBlurChoice.h"
#include "Platform/Media/MovieCodecTable.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

ExportMovieDialog::ExportMovieDialog(const MovieExportSettings& settings, const QString& path, int endTime,
                                     QSize stageSize, QWidget* parent)
    : QDialog(parent), mSettings(settings), mEndTime(endTime),
      mPath(new ExportPathField(path, tr("Export Movie"), tr("Movies (*.mov)"), ".mov", this)),
      mCompression(new QLabel(this)), mFramesPerSecond(new QLabel(this)),
      mAllFrames(new QRadioButton(tr("All frames"), this)), mRange(new QRadioButton(tr("From:"), this)),
      mRangeFields(new ExportRangeFields(settings.fromFrame, settings.toFrame, endTime, this)),
      mMotionBlur(MotionBlurChoice::make(settings.motionBlurFrames, this)),
      mSize(new ExportSizeFields(QSize(settings.width, settings.height), stageSize, this)),
      mSizeNote(new QLabel(this))
{
    setWindowTitle(tr("Export Movie"));
    (settings.range == MovieExportSettings::kFrameRange ? mRange : mAllFrames)->setChecked(true);
    mSizeNote->setWordWrap(true);
    auto* compressionButton = new QPushButton(tr("Compression Settings…"), this);
    connect(compressionButton, &QPushButton::clicked, this, &ExportMovieDialog::openCompressionSettings);
    auto* compression = new QHBoxLayout;
    compression->addWidget(mCompression, 1);
    compression->addWidget(compressionButton);
    auto* range = new QHBoxLayout;
    range->addWidget(mAllFrames);
    range->addWidget(mRange);
    range->addWidget(mRangeFields);
    auto* form = new QFormLayout(this);
    form->addRow(tr("Save as:"), mPath);
    form->addRow(tr("Compression:"), compression);
    form->addRow(tr("Frames:"), range);
    form->addRow(tr("Frames per second:"), mFramesPerSecond);
    form->addRow(tr("Motion blur:"), mMotionBlur);
    form->addRow(tr("Size:"), mSize);
    form->addRow(QString(), mSizeNote);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setText(tr("Export"));
    connect(buttons, &QDialogButtonBox::accepted, this, &ExportMovieDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    form->addRow(buttons);
    // The two radio buttons share a parent and so exclude each other: either choice toggles
    // mAllFrames, and one connection serves both. It is made after the initial setChecked, so the
    // fields get their first numbers from the showRange() call below.
    connect(mAllFrames, &QRadioButton::toggled, this, &ExportMovieDialog::showRange);
    connect(mSize, &ExportSizeFields::sizeChanged, this, &ExportMovieDialog::showSizeNote);
    showCompression();
    showRange();
}

// Has to run after each change of mSettings, since the blur choice and the size note depend on it
// as well as the two labels.
void ExportMovieDialog::showCompression()
{
    mCompression->setText(QStringLiteral("%1, %2").arg(MovieCodecTable::GetCodecNameFromTag(mSettings.codec),
                                                       MovieCodecTable::GetQualityString(mSettings.quality)));
    // QString::number writes six significant digits, so a rate stored as the float nearest 29.97
    // still reads "29.97".
    mFramesPerSecond->setText(QString::number(mSettings.framesPerSecond));
    // At the animation's own rate every frame is taken as it is.
    mMotionBlur->setEnabled(mSettings.framesPerSecond != 60.0f);
    // Another codec may write the same size differently, so the note is worked out again.
    showSizeNote();
}

void ExportMovieDialog::showRange()
{
    // The 0 and mEndTime are shown while all frames are chosen; with the range chosen they are
    // ignored and the remembered range comes back.
    mRangeFields->showChoice(mRange->isChecked(), 0, mEndTime);
}

void ExportMovieDialog::showSizeNote()
{
    // The size in the fields goes into a copy, so that writtenSize() judges it with the current
    // codec while mSettings keeps its own. When the size is written just as asked, the note is
    // emptied.
    MovieExportSettings asked = mSettings;
    asked.width = mSize->size().width();
    asked.height = mSize->size().height();
    const QSize written = asked.writtenSize();
    mSizeNote->setText(written == mSize->size()
                           ? QString()
                           : tr("This codec needs even sides: the movie is written at %1 × %2.")
                                 .arg(written.width())
                                 .arg(written.height()));
}

void ExportMovieDialog::openCompressionSettings()
{
    CompressionSettingsDialog dialog(mSettings, this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    const MovieExportSettings chosen = dialog.settings();
    // The size, range and blur in mSettings may be out of date by now, which does no harm:
    // settings() lays the widgets' values over them.
    mSettings.takeCompressionDictionary(chosen.compressionDictionary());
    showCompression();
}

MovieExportSettings ExportMovieDialog::settings() const
{
    MovieExportSettings settings = mSettings;
    settings.range = mRange->isChecked() ? MovieExportSettings::kFrameRange : MovieExportSettings::kAllFrames;
    // Read as shown: with all frames chosen these are the numbers showRange() put there, not the
    // remembered range.
    settings.fromFrame = mRangeFields->from();
    settings.toFrame = mRangeFields->to();
    settings.motionBlurFrames = MotionBlurChoice::subFrames(mMotionBlur);
    settings.width = mSize->size().width();
    settings.height = mSize->size().height();
    return settings;
}

QString ExportMovieDialog::path() const
{
    return mPath->path();
}

void ExportMovieDialog::accept()
{
    // Taken once, so that the check, the test for an existing file and the question all speak of
    // the same name.
    const QString movie = path();
    const std::optional<ExportInputCheck::Failure> failure =
        ExportInputCheck::tellProblem(settings().request(mEndTime, movie));
    // A failure keeps the dialog open with the user's input. An end frame past the animation is
    // also put back to the last frame, so the next try starts from a possible value.
    if (failure) {
        if (*failure == ExportInputCheck::kToPastTheEnd)
            mRangeFields->setTo(mEndTime);
        return;
    }
    // An empty first argument means that no file is in the way, and confirmReplacing() then agrees
    // without asking.
    if (mPath->confirmReplacing(
            QFileInfo::exists(movie) ? movie : QString(),
            tr("“%1” already exists. Do you want to replace it?").arg(QFileInfo(movie).fileName())))
        QDialog::accept();
}
