#pragma once

#include "Stage/StaticLightValueControl.h"
#include "Stage/StaticLightsUndoStep.h"

#include <QPushButton>

#include <memory>

class OVStepperStaticLights;
class SmallServices;
class ZTStaticLightsField;

// A value control of the static lights window: a button the user drags sideways to change one value of
// the selected light (its StaticLightValueControl does the arithmetic), with its number field and its
// arrows. Press to release is one gesture and one undo step; a release anywhere ends it, and pressing or
// releasing a modifier during the drag recomputes the value at once.
class OVSliderStaticLights : public QPushButton
{
    Q_OBJECT

public:
    OVSliderStaticLights(ZTStaticLights& lights, int tag, const QString& title, QWidget* parent = nullptr);
    ~OVSliderStaticLights() override;

    StaticLightValueControl& control() { return mControl; }
    ZTStaticLightsField* field() const { return mField; }
    OVStepperStaticLights* arrow() const { return mArrow; }
    ZTStaticLights& staticLightsObj() const { return mLights; }

    double floatValue() const { return mControl.floatValue(); }
    void setFloatValue(double value) { mControl.setFloatValue(value); }
    // Shows no value (no light selected).
    void clearValue();

    // Opens and closes the undo step of a gesture of the field or the arrows.
    void beginGesture();
    void endGesture();

    // The double-click judge shared by every value control (clicks less than 0.3 s apart).
    static SmallServices& clickTimer();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void changeEvent(QEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void showValue(double value);

    ZTStaticLights& mLights;
    StaticLightValueControl mControl;
    ZTStaticLightsField* mField;
    OVStepperStaticLights* mArrow;
    std::unique_ptr<StaticLightsUndoStep> mUndoStep;
    bool mDragging = false;
    bool mPressed = false;
};
