#pragma once

#include <QDialog>

class FramesEdit;
class InsertDeleteFrames;
class QCheckBox;
class QLabel;
class QLineEdit;
class ZTSprites;

// The modal insert/delete-frames panel: a label with the mode, the count field and the two check boxes
// over the dialog model. OK runs the model's Apply and closes only when the edit ran.
class InsertDeleteFramesDialog : public QDialog
{
    Q_OBJECT

public:
    InsertDeleteFramesDialog(InsertDeleteFrames& model, ZTSprites& sprites, FramesEdit& edit,
                             QWidget* parent = nullptr);

    // Shows the model's mode and values, then runs modally.
    int run();

    QLineEdit* countField() const { return mCountField; }
    QCheckBox* selectedSpritesOnlyBox() const { return mSelectedOnly; }
    QCheckBox* changeDurationBox() const { return mChangeDuration; }

    void accept() override;
    // Cancel keeps what was typed for the next opening, as the panel did.
    void reject() override;

private:
    void showModel();
    void takeFields();

    InsertDeleteFrames& mModel;
    ZTSprites& mSprites;
    FramesEdit& mEdit;
    QLabel* mLabel;
    QLineEdit* mCountField;
    QCheckBox* mSelectedOnly;
    QCheckBox* mChangeDuration;
};
