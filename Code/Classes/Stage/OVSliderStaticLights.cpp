/*
 * Turns a sideways drag on a button into changes of a static light value and brackets them in one
 * undo step. A press opens the step and puts an event filter on the application; the moves go to
 * mControl, which hands the value to show back through a handler to the number field. Release, or
 * hiding the widget while pressed, removes the filter and commits the step. mPressed marks the
 * whole gesture, mDragging that its first move has come.
 */
#include "Stage/OVSliderStaticLights.h"

#include "Platform/System/ModifierKeys.h"
#include "Stage/OVStepperStaticLights.h"
#include "Stage/SmallServices.h"
#include "Stage/ZTStaticLightsField.h"

#include <QApplication>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QMouseEvent>

OVSliderStaticLights::OVSliderStaticLights(ZTStaticLights& lights, int tag, const QString& title,
                                           QWidget* parent)
    : QPushButton(title, parent), mLights(lights), mControl(lights, tag),
      mField(new ZTStaticLightsField(this)), mArrow(new OVStepperStaticLights(this))
{
    setCursor(Qt::SizeHorCursor);
    setFocusPolicy(Qt::NoFocus);
    mControl.setEnabled(isEnabled());
    // The handler uses mField, which the initializer list has already set.
    mControl.setValueShownHandler([this](double value) { showValue(value); });
}

OVSliderStaticLights::~OVSliderStaticLights()
{
    qApp->removeEventFilter(this);
}

SmallServices& OVSliderStaticLights::clickTimer()
{
    // One object for the whole program, so a press on one control and the next on another are
    // judged together.
    static SmallServices services;
    return services;
}

void OVSliderStaticLights::showValue(double value)
{
    mField->showValue(value);
}

void OVSliderStaticLights::clearValue()
{
    mField->clear();
}

void OVSliderStaticLights::beginGesture()
{
    mUndoStep = std::make_unique<StaticLightsUndoStep>(mLights);
}

void OVSliderStaticLights::endGesture()
{
    if (!mUndoStep)
        return;
    mUndoStep->commit(QCoreApplication::translate("ZTStaticLights", "Change Static Light"));
    mUndoStep.reset();
}

void OVSliderStaticLights::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton || !mControl.isEnabled()) {
        event->ignore();
        return;
    }
    mPressed = true;
    mDragging = false;
    beginGesture();
    mControl.mouseDown(clickTimer().isDoubleClick(), event->modifiers());
    // The button takes no focus, so key events go to other widgets; a filter on the application
    // lets the drag see modifier keys.
    qApp->installEventFilter(this);
    setDown(true);
}

void OVSliderStaticLights::mouseMoveEvent(QMouseEvent* event)
{
    if (!mPressed)
        return;
    const double x = event->position().x();
    // The first move only gives its x to beginDrag; dragTo runs from the second move on.
    if (!mDragging) {
        mDragging = true;
        mControl.beginDrag(x);
        return;
    }
    mControl.dragTo(x, event->modifiers());
}

void OVSliderStaticLights::mouseReleaseEvent(QMouseEvent* event)
{
    // hideEvent may already have ended the gesture; a late release then commits nothing.
    if (!mPressed) {
        event->ignore();
        return;
    }
    mPressed = false;
    mDragging = false;
    qApp->removeEventFilter(this);
    setDown(false);
    endGesture();
}

bool OVSliderStaticLights::eventFilter(QObject* watched, QEvent* event)
{
    const bool keyEvent = event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease;
    if (mDragging && keyEvent) {
        const auto* key = static_cast<QKeyEvent*>(event);
        // A held key keeps sending press events; only the real press and release change the
        // modifiers.
        if (!key->isAutoRepeat())
            mControl.modifiersChanged(ModifierKeys::afterKeyEvent(*key));
    }
    return QPushButton::eventFilter(watched, event);
}

void OVSliderStaticLights::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::EnabledChange) {
        mControl.setEnabled(isEnabled());
        mField->setEnabled(isEnabled());
        mArrow->setEnabled(isEnabled());
        // Disabling empties the number field; nothing in this handler fills it again on enabling.
        if (!isEnabled())
            clearValue();
    }
    QPushButton::changeEvent(event);
}

void OVSliderStaticLights::hideEvent(QHideEvent* event)
{
    // A window closed in the middle of a drag still ends the gesture.
    if (mPressed) {
        mPressed = mDragging = false;
        qApp->removeEventFilter(this);
        setDown(false);
        endGesture();
    }
    QPushButton::hideEvent(event);
}
