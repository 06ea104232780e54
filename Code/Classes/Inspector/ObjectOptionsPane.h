#pragma once

#include <QWidget>

#include <vector>

class OVSlider;
class QCheckBox;
class QLabel;
class ValueControlOwner;

// The parameters pane's part common to every object with faces: the render switches (1303 depth, 1304
// smooth surface, 1305 show internal faces, 1306 receive lights, 1307 wire frame, 1308 invert normals) and
// the slices (1301) and radius (1302) of the primitives that have them. A switch applies to every selected
// object that has it, in one undo step named by the new state.
class ObjectOptionsPane : public QWidget
{
    Q_OBJECT

public:
    explicit ObjectOptionsPane(ValueControlOwner& owner, QWidget* parent = nullptr);

    QCheckBox* renderSwitch(int tag) const;
    OVSlider* control(int tag) const;
    const std::vector<OVSlider*>& controls() const { return mControls; }
    QLabel* kindNote() const { return mKindNote; }

    // Fills and enables the controls for the selected sprite (none: all disabled and cleared).
    void showSelection();
    // A render switch was ticked or cleared.
    static void ChooseRenderSwitch(int tag, bool on);

private:
    std::vector<QCheckBox*> mSwitches;
    std::vector<OVSlider*> mControls;
    QLabel* mKindNote;
};
