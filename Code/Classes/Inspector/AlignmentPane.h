#pragma once

#include <QWidget>

#include <functional>

class QPushButton;

// The alignment pane: lines up the selected sprites (or the sprites of a single selected folder) at the
// current frame, by their positions (minimum sides, centres, maximum sides, centres spread evenly) or by
// their anchors, per axis; each command is one undo step.
class AlignmentPane : public QWidget
{
    Q_OBJECT

public:
    // `showValues` shows the values of the current frame again after a command.
    explicit AlignmentPane(std::function<void()> showValues, QWidget* parent = nullptr);

    QPushButton* positionsButton() const { return mPositions; }
    QPushButton* anchorsButton() const { return mAnchors; }
    void setCommandsEnabled(bool enabled);

    // Tags 0-11: four operations per axis X, Y, Z (minimum, centre, maximum, distribute).
    void ChooseAlignPositions(int tag);
    void ChooseAlignAnchors(int tag);

private:
    QPushButton* makeButton(const QString& title, bool anchors);
    void run(int tag, bool anchors);

    std::function<void()> mShowValues;
    QPushButton* mPositions;
    QPushButton* mAnchors;
};
