#pragma once

#include <QSize>
#include <QWidget>

class QCheckBox;
class QSpinBox;

// The width and height fields of an export dialog with their "Keep proportions" link: with the box ticked,
// typing a width sets the height (and a height the width) at the stage's aspect, on every keystroke.
class ExportSizeFields : public QWidget
{
    Q_OBJECT

public:
    ExportSizeFields(QSize size, QSize stageSize, QWidget* parent);

    QSize size() const;

Q_SIGNALS:
    void sizeChanged();

private:
    void widthEdited(int width);
    void heightEdited(int height);

    QSpinBox* mWidth;
    QSpinBox* mHeight;
    QCheckBox* mKeepProportions;
    QSize mStageSize;
    bool mLinking = false;
};
