#pragma once

#include "Animation/SpriteCommands.h"

#include <QDialog>

#include <map>
#include <optional>
#include <vector>

class QDoubleSpinBox;
class QSpinBox;

// The multiple-duplicate dialog: the number of sprites after the duplication (the source included), the
// frames added to the start and to the duration of each further copy, and, for each parameter the
// selected sprite animates, a value added to it and a number of frames its curve moves, per copy. OK with
// a total below 2 shows an alert and keeps the dialog open.
class MultipleDuplicateDialog : public QDialog
{
    Q_OBJECT

public:
    MultipleDuplicateDialog(const std::vector<int>& parameters, QWidget* parent);

    // The values chosen, or nothing when cancelled.
    static std::optional<SpriteCommands::MultipleDuplicate> run(const std::vector<int>& parameters,
                                                                QWidget* parent);
    SpriteCommands::MultipleDuplicate values() const;

    void accept() override;

private:
    QWidget* parameterTab(const std::vector<int>& parameters, std::map<int, QDoubleSpinBox*>& fields);

    QSpinBox* mTotal;
    QSpinBox* mStartDelay;
    QSpinBox* mDurationDelay;
    std::map<int, QDoubleSpinBox*> mOffsets;
    std::map<int, QDoubleSpinBox*> mCurveDelays;
};
