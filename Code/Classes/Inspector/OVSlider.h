#pragma once

#include "Animation/ValueControlArithmetic.h"

#include <QPointer>
#include <QWidget>

class QLabel;
class QToolButton;
class OVStepper;
class ValueControlOwner;
class ZTInspectorField;

// A value control: a strip the user drags sideways to change one number, drawn with a level bar when its
// range is bounded, with its number field, its arrows, an optional seconds field and an optional key-frame
// button beside it. One press to its release is one edit, reported to the owner, which brackets it for
// undo; the arithmetic (limits, steps, modifiers, seconds) is ValueControlArithmetic's.
class OVSlider : public QWidget
{
    Q_OBJECT

public:
    struct Config
    {
        int tag = 0;
        QString title;
        ValueControlOwner* owner = nullptr;
        bool keyFrameButton = false;
        bool secondsField = false;
        // Whether a double click on the strip resets the value (it never does from the arrows or field).
        bool doubleClickResets = true;
        // A shorter strip and field, for rows that share the docked inspector's width with other controls.
        bool narrow = false;
    };

    OVSlider(const Config& config, QWidget* parent = nullptr);
    ~OVSlider() override;

    int tag() const { return mConfig.tag; }
    const QString& title() const { return mConfig.title; }
    // The caption as the strip draws it: in smaller type where the strip is too short for it, shortened
    // only where even that does not fit (the tool tip holds it whole).
    QString shownTitle() const;
    // The caption drawn on the strip (the camera distance reads "Zoom" for an orthographic camera).
    void setTitle(const QString& title);
    ValueControlOwner& owner() const { return *mConfig.owner; }
    ZTInspectorField* field() const { return mField; }
    OVStepper* arrow() const { return mArrow; }
    QToolButton* keyFrameButton() const { return mKeyFrame; }
    QLabel* secondsField() const { return mSecondsField; }
    // A row of the control and its companions, for a pane's layout.
    QWidget* row() const { return mRow; }

    // Shows a value without sending it (clamped to the limits; timing in the time unit). The value is kept
    // in double, so that a whole number past 2^24 (a long document's end frame) keeps every unit.
    void setValue(double value);
    void setFloatValue(float value) { setValue(value); }
    double value() const { return gNewValue; }
    float floatValue() const { return static_cast<float>(gNewValue); }
    double oldValue() const { return gOldValue; }
    const ValueControlArithmetic::Limits& limits() const { return mLimits; }
    void SetMinMax();

    void setControlEnabled(bool enabled);
    void SetKeyFrameButtonState(bool on);
    // A key-frame button shows "on" (red) or "off" (grey).
    static void showKeyFrameState(QToolButton& button, bool on);
    bool gKeyFrameState() const { return mKeyFrameState; }
    // The face row of a surface control; 0 elsewhere.
    int faceRow() const { return mFaceRow; }
    void setFaceRow(int row) { mFaceRow = row; }

    // The press of the arrows and the field: no double click, the edit opens.
    void mouseDownNoDoubleClick();
    // The release of any press: the edit closes (at most once).
    void EndMouseDown();
    void ArrowChangedValue(double value);
    // Sets 0 and sends it, as a double click does.
    void resetToZeroAndSend();
    bool isEditing() const { return mEditing; }

Q_SIGNALS:
    void keyFrameClicked(int tag, Qt::KeyboardModifiers modifiers);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    QFont captionFont() const;
    void press(bool doubleClick, Qt::KeyboardModifiers modifiers);
    void dragTo(Qt::KeyboardModifiers modifiers);
    void showValue();
    bool secondsUnit() const;

    Config mConfig;
    QWidget* mRow;
    ZTInspectorField* mField;
    OVStepper* mArrow;
    QToolButton* mKeyFrame = nullptr;
    QLabel* mSecondsField = nullptr;
    ValueControlArithmetic::Limits mLimits;
    double gOldValue = 0.0;
    double gNewValue = 0.0;
    bool mKeyFrameState = false;
    int mFaceRow = 0;
    bool mEditing = false;
    bool mDragging = false;
    double mPressX = 0.0;
    double mCurrentX = 0.0;
};
