#pragma once

#include "Stage/BackgroundUndoStep.h"

#include <QDialog>

#include <map>

class OVBackground;
class QAbstractButton;
class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QGridLayout;
class QLabel;
class QLineEdit;
class QToolButton;

// The background's options window: the layout of its texture (fill mode, area, grid, locks) and the settings
// of its movie. Every control acts on the background at once, through the controls' tags, and each edit is
// one undo step. Escape or closing the window stores the high-resolution movie path as it is typed.
class OVWindowBackgroundOptions : public QDialog
{
    Q_OBJECT

public:
    explicit OVWindowBackgroundOptions(OVBackground& background, QWidget* parent = nullptr);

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
    // A value control changed to `value`; a locked partner follows and shows its new value.
    void SetValueToSprite(int tag, float value);
    void SetZeroValueToAllAreaSliders();

    QDoubleSpinBox* valueControl(int tag) const;
    QAbstractButton* buttonOfTag(int tag) const;
    QComboBox* fillPopUp() const { return mFillPopUp; }
    QLineEdit* movieHRPath() const { return mMovieHRPath; }
    QLabel* textureSourceKind() const { return mSourceKind; }
    QLabel* textureFileName() const { return mFileName; }

protected:
    void reject() override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Each edit of the window is one undo step; undo and redo show the background again.
    BackgroundUndoStep undoStep();
    QDoubleSpinBox* addValueControl(QGridLayout& grid, int row, const QString& title, int tag, double minimum,
                                    double maximum, int decimals);
    QCheckBox* addCheckBox(QGridLayout& grid, int row, const QString& title, int tag);
    QToolButton* addLockButton(QGridLayout& grid, int row, int tag);
    QWidget* makeAreaBox();
    QWidget* makeMovieBox();
    // The area controls are live only in the grid modes.
    void SetAreaControls();
    void showLock(int tag, bool locked);
    void showValue(int tag, float value);

    OVBackground& mBackground;
    QLabel* mSourceKind = nullptr;
    QLabel* mFileName = nullptr;
    QComboBox* mFillPopUp = nullptr;
    QLineEdit* mMovieHRPath = nullptr;
    std::map<int, QDoubleSpinBox*> mValueControls;
    std::map<int, QAbstractButton*> mButtons;
    bool mFilling = false;
};
