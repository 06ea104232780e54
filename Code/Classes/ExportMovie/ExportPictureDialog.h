#pragma once

#include "Export/FrameExportSettings.h"

#include <QDialog>

class ExportPathField;
class ExportRangeFields;
class ExportSizeFields;
class QComboBox;
class QLabel;
class QRadioButton;

// "Export Frame": the base name of the files, the frames (the current one, all, or a range) with the number
// of files they make, the size, the digits of the counter, the format, the frame rate and the motion blur. It
// closes with OK only when the values can be exported.
class ExportPictureDialog : public QDialog
{
    Q_OBJECT

public:
    ExportPictureDialog(const FrameExportSettings& settings, const QString& basePath, int currentFrame,
                        int endTime, QSize stageSize, QWidget* parent);

    FrameExportSettings settings() const;
    QString basePath() const;

    void accept() override;

private:
    void ExportPictureChooseRadio();
    void ExportPictureChooseFramesPerSecondPopUp();
    void ExportPictureSetTotFramesField();
    double framesPerSecond() const;

    FrameExportSettings mSettings;
    int mCurrentFrame;
    int mEndTime;
    ExportPathField* mPath;
    QRadioButton* mCurrent;
    QRadioButton* mAll;
    QRadioButton* mRange;
    ExportRangeFields* mRangeFields;
    QLabel* mTotFrames;
    ExportSizeFields* mSize;
    QComboBox* mDigits;
    QComboBox* mFormat;
    QComboBox* mFramesPerSecond;
    QComboBox* mMotionBlur;
};
