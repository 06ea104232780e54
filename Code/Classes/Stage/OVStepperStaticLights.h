#pragma once

#include <QTimer>
#include <QWidget>

class OVSliderStaticLights;

// The arrows of a value control: a press on the upper or lower half steps the value by the row's plain
// factor (Option's or Control's while held), repeating while the button stays down. Position and target
// values wrap at the ends of their range, the others stop there. Press to release is one undo step.
class OVStepperStaticLights : public QWidget
{
    Q_OBJECT

public:
    explicit OVStepperStaticLights(OVSliderStaticLights* slider);

    QSize sizeHint() const override { return {16, 22}; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void step();
    void stopTracking();

    OVSliderStaticLights* mValueControl;
    QTimer mRepeat;
    double mIncrement = 0.0;
    int mDirection = 0;
};
