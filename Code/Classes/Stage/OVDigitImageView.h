#pragma once

#include <QPixmap>
#include <QWidget>

// One digit of the frame counter. Clicks pass through to the counter view beneath.
//
// The counter changes digits at every frame of playback: a digit takes one of images made once and
// repaints only when it shows another, with nothing to lay out or scale.
class OVDigitImageView : public QWidget
{
    Q_OBJECT

public:
    explicit OVDigitImageView(QWidget* parent = nullptr);

    void setImage(const QPixmap& image);
    const QPixmap& image() const { return mImage; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QPixmap mImage;
};
