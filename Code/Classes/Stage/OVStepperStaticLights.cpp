/*
 * Paints two arrows and, while the button is held, steps the owning slider's value through its
 * control. A press fixes direction and increment, opens the slider's undo step, steps once and
 * starts mRepeat, whose timeouts step again. Release or hiding leads to stopTracking, which stops
 * the timer and closes the undo step.
 */
#include "Stage/OVStepperStaticLights.h"

#include "Stage/OVSliderStaticLights.h"

#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOption>

namespace {

constexpr int kFirstRepeatMs = 400;
constexpr int kRepeatMs = 60;

} // namespace

OVStepperStaticLights::OVStepperStaticLights(OVSliderStaticLights* slider)
    : QWidget(slider), mValueControl(slider)
{
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    connect(&mRepeat, &QTimer::timeout, this, [this] {
        // The timer starts with 400 ms and drops to 60 at its first timeout: steps fall at about
        // 0, 400, 460 and 520 ms.
        mRepeat.setInterval(kRepeatMs);
        step();
    });
}

void OVStepperStaticLights::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    QStyleOption option;
    option.initFrom(this);
    const int half = height() / 2;
    option.rect = QRect(0, 0, width(), half);
    style()->drawPrimitive(QStyle::PE_IndicatorArrowUp, &option, &painter, this);
    option.rect = QRect(0, half, width(), height() - half);
    style()->drawPrimitive(QStyle::PE_IndicatorArrowDown, &option, &painter, this);
}

void OVStepperStaticLights::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    StaticLightValueControl& control = mValueControl->control();
    mIncrement = control.arrowIncrement(event->modifiers());
    // At height 22, y = 10.9 gives 1 and y = 11 gives -1.
    mDirection = event->position().y() < height() / 2.0 ? 1 : -1;
    mValueControl->beginGesture();
    control.mouseDownNoDoubleClick();
    step();
    mRepeat.start(kFirstRepeatMs);
}

void OVStepperStaticLights::step()
{
    StaticLightValueControl& control = mValueControl->control();
    control.ArrowChangedValue(control.arrowValue(control.floatValue(), mDirection, mIncrement));
}

void OVStepperStaticLights::stopTracking()
{
    // Direction 0 means that no press is active, so a hide after the release does not end the
    // gesture twice.
    if (mDirection == 0)
        return;
    mRepeat.stop();
    mDirection = 0;
    mValueControl->endGesture();
}

void OVStepperStaticLights::mouseReleaseEvent(QMouseEvent*)
{
    stopTracking();
}

void OVStepperStaticLights::hideEvent(QHideEvent* event)
{
    stopTracking();
    QWidget::hideEvent(event);
}
