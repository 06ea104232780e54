#pragma once

#include "Export/MovieExportSettings.h"

#include <QDialog>

class QComboBox;
class QDoubleSpinBox;
class QLabel;
class QSlider;
class QSpinBox;

// "Compression Settings": the codec (among the mov codecs this FFmpeg can encode), the quality, the frame
// rate, the key-frame interval and the data-rate limit of a movie.
class CompressionSettingsDialog : public QDialog
{
    Q_OBJECT

public:
    CompressionSettingsDialog(const MovieExportSettings& settings, QWidget* parent);

    // The settings given, with the dialog's values.
    MovieExportSettings settings() const;

private:
    void showQuality(int quality);

    MovieExportSettings mSettings;
    QComboBox* mCodec;
    QSlider* mQuality;
    QLabel* mQualityWord;
    QDoubleSpinBox* mFramesPerSecond;
    QSpinBox* mKeyFrameRate;
    QSpinBox* mDataRate;
};
