#pragma once

#include "Inspector/ValueControlOwner.h"
#include "Stage/BackgroundUndoStep.h"

#include <QDialog>

#include <map>
#include <memory>

class OVBackground;
class OVSlider;
class QAbstractButton;
class QCheckBox;
class QComboBox;
class QGridLayout;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QToolButton;

// The background's options window: the layout of its texture (fill mode, area, grid, locks) and the settings
// of its movie. The numbers are edited with the inspector's value controls (drag, arrows, typing, double
// click for the default); every control acts on the background at once, and each press or each other edit is
// one undo step. A locked scale or repeat partner keeps the ratio it had to the pressed control when the
// press began. Escape or closing the window stores the high-resolution movie path as it is typed; Space
// starts or stops the animation.
class OVWindowBackgroundOptions : public QDialog, public ValueControlOwner
{
    Q_OBJECT

public:
    explicit OVWindowBackgroundOptions(OVBackground& background, QWidget* parent = nullptr);
    ~OVWindowBackgroundOptions() override;

    // Fills the controls from the background and brings the window to the front (nothing without a slot).
    void OpenOptionWindow();
    // Fills the controls from the background (after an undo, too).
    void ShowBackground();
    void CloseOptionWindow();
    void SetMovieFields();
    void SetSourceKindField();
    // A check box or a lock button was clicked.
    void ChooseCheckBox(int tag);
    void ChooseFillPopUp();
    // Origin 0 and size 1 on both axes, as one step.
    void SetZeroValueToAllAreaSliders();

    OVSlider* valueControl(int tag) const;
    QAbstractButton* buttonOfTag(int tag) const;
    QComboBox* fillPopUp() const { return mFillPopUp; }
    QLineEdit* movieHRPath() const { return mMovieHRPath; }
    QLabel* textureSourceKind() const { return mSourceKind; }
    QLabel* textureFileName() const { return mFileName; }

    // ---- The value controls' owner ----
    bool acceptsEdits(const OVSlider& control) const override;
    double startingValue(const OVSlider& control) const override;
    ValueControlArithmetic::Limits limitsAtPress(const OVSlider& control) const override;
    double draggedValue(int tag, double base, float d, Qt::KeyboardModifiers modifiers) const override;
    float stepperIncrement(int tag, Qt::KeyboardModifiers modifiers, bool secondsUnit) const override;
    void beginEdit(OVSlider& control) override;
    void valueChanged(OVSlider& control) override;
    void endEdit(OVSlider& control) override;
    void doubleClicked(OVSlider& control, bool shift) override;

protected:
    void reject() override;
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    // Each edit of the window is one undo step; undo and redo show the background again.
    BackgroundUndoStep undoStep();
    OVSlider* addValueControl(QGridLayout& grid, int row, const QString& title, int tag);
    QCheckBox* addCheckBox(QGridLayout& grid, int row, const QString& title, int tag);
    QToolButton* addLockButton(QGridLayout& grid, int row, int tag);
    QWidget* makeAreaBox();
    QWidget* makeMovieBox();
    // The area controls are live only in the grid modes.
    void SetAreaControls();
    void showLock(int tag, bool locked);
    void showValue(int tag, float value);
    void resetArea();

    OVBackground& mBackground;
    QLabel* mSourceKind = nullptr;
    QLabel* mFileName = nullptr;
    QComboBox* mFillPopUp = nullptr;
    QLineEdit* mMovieHRPath = nullptr;
    std::map<int, OVSlider*> mValueControls;
    std::map<int, QAbstractButton*> mButtons;
    // The press being made: its undo step and the ratio of its locked partner, noted when it began.
    std::unique_ptr<BackgroundUndoStep> mPressStep;
    float gBrotherValueRatio = 0.0f;
};
