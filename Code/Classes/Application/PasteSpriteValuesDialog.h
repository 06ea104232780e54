#pragma once

#include <QDialog>

#include <optional>
#include <vector>

class QCheckBox;

// The paste-values dialog: one ticked box per parameter the copied sprite animates (17 to a column), and
// whether the start and the duration are pasted too and the curves rescaled to each receiving sprite's
// duration.
class PasteSpriteValuesDialog : public QDialog
{
    Q_OBJECT

public:
    struct Choice
    {
        std::vector<int> parameters;
        bool changeStart = false;
        bool changeDuration = false;
        bool changeResample = false;
    };
    static constexpr int kBoxesPerColumn = 17;

    PasteSpriteValuesDialog(const std::vector<int>& parameters, QWidget* parent);

    static std::optional<Choice> run(const std::vector<int>& parameters, QWidget* parent);
    Choice choice() const;

private:
    std::vector<std::pair<int, QCheckBox*>> mParameterBoxes;
    QCheckBox* mStart;
    QCheckBox* mDuration;
    QCheckBox* mResample;
};
