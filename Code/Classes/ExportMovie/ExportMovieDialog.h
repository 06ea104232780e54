#pragma once

#include "Export/MovieExportSettings.h"

#include <QDialog>

class ExportPathField;
class ExportRangeFields;
class ExportSizeFields;
class QComboBox;
class QLabel;
class QRadioButton;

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
    void showSizeNote();
    void openCompressionSettings();

    MovieExportSettings mSettings;
    int mEndTime;
    ExportPathField* mPath;
    QLabel* mCompression;
    QLabel* mFramesPerSecond;
    QRadioButton* mAllFrames;
    QRadioButton* mRange;
    ExportRangeFields* mRangeFields;
    QComboBox* mMotionBlur;
    ExportSizeFields* mSize;
    QLabel* mSizeNote;
};
