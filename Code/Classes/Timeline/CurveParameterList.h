#pragma once

#include "Platform/Geometry/RGBAColor.h"

#include <QWidget>

#include <array>
#include <functional>
#include <vector>

class QCheckBox;
class QLineEdit;
class QToolButton;

// The parameter list of the curve window: one row 26 points high per parameter the sprite's kind animates,
// packed from the top, each with a key-frame button, the parameter's name (a click selects its curve), the
// value of the key last selected or moved, a visibility box and a colour well.
class CurveParameterList : public QWidget
{
    Q_OBJECT

public:
    static constexpr int kRowHeight = 26;
    static constexpr int kAxisCount = 76;
    static constexpr int kWidth = 250;

    struct Actions
    {
        std::function<void(int axis, Qt::KeyboardModifiers modifiers)> createPoint;
        std::function<void(int axis, bool shift)> selectCurve;
        std::function<void(int axis, bool visible, bool solo)> turnOnOff;
        std::function<void(int axis)> chooseColor;
        // A value typed into the field of the curve whose key point is selected.
        std::function<void(int axis, double value)> setValue;
    };

    explicit CurveParameterList(Actions actions, QWidget* parent = nullptr);

    // Rows for the parameters whose flag is set; no rows for an empty list.
    void FillUpDrawer(const std::vector<int>& axes, const std::array<bool, kAxisCount>& visible,
                      const std::vector<RGBAColor>& colors);
    bool hasRow(int axis) const { return axis >= 0 && axis < kAxisCount && mNames[axis]; }
    void UpdateDrawerLabels(const std::vector<int>& selectedAxes);
    void UpdateDrawerField(int axis, double value);
    void setFieldEditable(int axis);
    void setChecked(int axis, bool checked);
    void setColor(int axis, const RGBAColor& color);
    QToolButton* keyFrameButton(int axis) const { return hasRow(axis) ? mKeys[axis] : nullptr; }
    QToolButton* nameButton(int axis) const { return hasRow(axis) ? mNames[axis] : nullptr; }
    QCheckBox* checkBox(int axis) const { return hasRow(axis) ? mChecks[axis] : nullptr; }
    QLineEdit* valueField(int axis) const { return hasRow(axis) ? mFields[axis] : nullptr; }

private:
    void addRow(int axis, int row, bool visible, const RGBAColor& color);

    Actions mActions;
    std::array<QToolButton*, kAxisCount> mKeys{};
    std::array<QToolButton*, kAxisCount> mNames{};
    std::array<QLineEdit*, kAxisCount> mFields{};
    std::array<QCheckBox*, kAxisCount> mChecks{};
    std::array<QToolButton*, kAxisCount> mWells{};
};
