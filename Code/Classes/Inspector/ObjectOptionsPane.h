#pragma once

#include <QWidget>

#include <array>
#include <vector>

class OVSlider;
class QCheckBox;
class QLabel;
class ValueControlOwner;

// The parameters pane: the animatable parameters of the object kinds (sphere, pie, cone, tube, star, torus
// and revolution angles and radii, the path's travel, strip and texture offsets), each shown only for a kind
// that animates it and filled by the inspector like the geometry pane's controls; then what is common to
// every object with faces: the render switches (1303 depth, 1304 smooth surface, 1305 show internal faces,
// 1306 receive lights, 1307 wire frame, 1308 invert normals) and the slices (1301) and radius (1302) of the
// primitives that have them. A switch applies to every selected object that has it, in one undo step named
// by the new state.
class ObjectOptionsPane : public QWidget
{
    Q_OBJECT

public:
    explicit ObjectOptionsPane(ValueControlOwner& owner, QWidget* parent = nullptr);

    QCheckBox* renderSwitch(int tag) const;
    OVSlider* control(int tag) const;
    // Every value control of the pane: the kind parameters, then slices and radius.
    const std::vector<OVSlider*>& controls() const { return mControls; }
    // Whether the pane has a control of that animatable parameter.
    static bool isKindParameter(int parameter);
    // The name shown above the control of a kind parameter; null for other tags.
    QLabel* parameterCaption(int parameter) const;
    QLabel* kindNote() const { return mKindNote; }

    // Fills and enables the controls for the selected sprite (none: all disabled and cleared); the kind
    // parameters are only shown or hidden by the flags of the sprite's kind.
    void showSelection();
    // A render switch was ticked or cleared.
    static void ChooseRenderSwitch(int tag, bool on);

Q_SIGNALS:
    void keyFrameClicked(int tag, Qt::KeyboardModifiers modifiers);

private:
    void addControl(ValueControlOwner& owner, int tag, const QString& title, bool keyFrame);
    void addKindParameters(ValueControlOwner& owner);

    std::vector<QCheckBox*> mSwitches;
    std::vector<OVSlider*> mControls;
    QLabel* mKindCaption = nullptr;
    std::array<QLabel*, 76> mParameterCaptions{};
    QLabel* mKindNote;
};
