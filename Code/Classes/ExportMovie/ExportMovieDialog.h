#pragma once

#include "Export/MovieExportSettings.h"

#include <QDialog>

class ExportPathField;
class ExportSizeFields;
class QComboBox;
class QLabel;
class QRadioButton;
class QSpinBox;

// "Export Movie": where the movie goes, its compression (changed in the "Compression Settings" dialog),
// the frames, the motion blur and the size. It closes with OK only when the values can be exported.
class ExportMovieDialog : public QDialog
{
    Q_OBJECT

public:
    ExportMovieDialog(const MovieExportSettings& settings, const QString& path, int endTime, QSize stageSize,
                      QWidget* parent);

    MovieExportSettings settings() const;
    QString path() const;

    void accept() override;

private:
    void showCompression();
    void showRange();
    void keepRange();
    void showSizeNote();
    void openCompressionSettings();

    MovieExportSettings mSettings;
    int mEndTime;
    // The range typed or stored, shown again when the range is chosen again after all frames.
    int mRangeFrom;
    int mRangeTo;
    ExportPathField* mPath;
    QLabel* mCompression;
    QLabel* mFramesPerSecond;
    QRadioButton* mAllFrames;
    QRadioButton* mRange;
    QSpinBox* mFrom;
    QSpinBox* mTo;
    QComboBox* mMotionBlur;
    ExportSizeFields* mSize;
    QLabel* mSizeNote;
};
