/*
 * Shows the compression part of a movie's settings in widgets and reads it back from them. The
 * constructor fills the widgets from a copy of the settings, and settings() lays their values over
 * that copy. OK and Cancel only set the dialog's result, so the caller decides by it whether to
 * use settings().
 */
#include "ExportMovie/CompressionSettingsDialog.h"

#include "Platform/Media/MovieCodecTable.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QSlider>
#include <QSpinBox>

namespace {

constexpr int kBytesPerKilobyte = 1024;

} // namespace

CompressionSettingsDialog::CompressionSettingsDialog(const MovieExportSettings& settings, QWidget* parent)
    : QDialog(parent), mSettings(settings), mCodec(new QComboBox(this)),
      mQuality(new QSlider(Qt::Horizontal, this)), mQualityWord(new QLabel(this)),
      mFramesPerSecond(new QDoubleSpinBox(this)), mKeyFrameRate(new QSpinBox(this)),
      mDataRate(new QSpinBox(this))
{
    setWindowTitle(tr("Compression Settings"));
    // A codec that is not among the available ones leaves the combo box on its first item, which
    // settings() then returns.
    const std::uint32_t written = MovieCodecTable::codecOfCode(settings.codec).code;
    for (const MovieCodecTable::Codec& codec : MovieCodecTable::availableCodecs()) {
        mCodec->addItem(QString::fromUtf8(codec.name), QVariant::fromValue(codec.code));
        if (codec.code == written)
            mCodec->setCurrentIndex(mCodec->count() - 1);
    }
    // Each range is set before its value, because Qt clamps a value to the range in force, and a
    // slider's starts out as 0 to 99.
    mQuality->setRange(0, 1023);
    mQuality->setValue(settings.quality);
    // The slider's signal is not connected yet, so the word beside it is set by hand the first
    // time.
    showQuality(settings.quality);
    connect(mQuality, &QSlider::valueChanged, this, &CompressionSettingsDialog::showQuality);
    mFramesPerSecond->setRange(MovieExportSettings::kMinFramesPerSecond,
                               MovieExportSettings::kMaxFramesPerSecond);
    mFramesPerSecond->setDecimals(2);
    mFramesPerSecond->setValue(settings.framesPerSecond);
    mKeyFrameRate->setRange(1, MovieExportSettings::kMaxKeyFrameRate);
    mKeyFrameRate->setValue(settings.keyFrameRate);
    mDataRate->setRange(0, int(MovieExportSettings::kMaxDataRate / kBytesPerKilobyte));
    // Qt shows this text in place of the minimum, so a data rate of 0 reads as automatic.
    mDataRate->setSpecialValueText(tr("Automatic"));
    mDataRate->setSuffix(tr(" KB/s"));
    // The settings count in bytes: 2048000 is shown as 2000, and settings() multiplies it back.
    mDataRate->setValue(int(settings.dataRate / kBytesPerKilobyte));

    auto* quality = new QHBoxLayout;
    quality->addWidget(mQuality, 1);
    quality->addWidget(mQualityWord);
    auto* form = new QFormLayout(this);
    form->addRow(tr("Compression type:"), mCodec);
    form->addRow(tr("Quality:"), quality);
    form->addRow(tr("Frames per second:"), mFramesPerSecond);
    form->addRow(tr("Key frame every (frames):"), mKeyFrameRate);
    form->addRow(tr("Limit data rate to:"), mDataRate);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    form->addRow(buttons);
}

void CompressionSettingsDialog::showQuality(int quality)
{
    mQualityWord->setText(MovieCodecTable::GetQualityString(quality));
}

MovieExportSettings CompressionSettingsDialog::settings() const
{
    // The range, size, motion blur and folder have no widget here and pass through unchanged.
    MovieExportSettings settings = mSettings;
    // Without any available codec the index is -1 and the codec given stays.
    if (mCodec->currentIndex() >= 0)
        settings.codec = mCodec->currentData().value<std::uint32_t>();
    settings.quality = mQuality->value();
    settings.framesPerSecond = float(mFramesPerSecond->value());
    settings.keyFrameRate = mKeyFrameRate->value();
    // The largest value, 1000000 x 1024, still fits a 32-bit long.
    settings.dataRate = long(mDataRate->value()) * kBytesPerKilobyte;
    return settings;
}
