#pragma once

#include "Platform/PropertyList/Value.h"

#include <QDialog>

#include <array>

class QCheckBox;
class QSpinBox;

// The grid window: for each axis X, Y and Z, whether its plane is shown in the 3D views, the number of
// steps on each side, the step size and the two sides. OK answers Accepted; the values are read with
// values() (the fifteen "grid…" keys of "gridDict").
class GridSettingsDialog : public QDialog
{
    Q_OBJECT

public:
    explicit GridSettingsDialog(const Dict& gridDict, QWidget* parent = nullptr);

    Dict values() const;

private:
    struct AxisControls
    {
        QCheckBox* on = nullptr;
        QSpinBox* steps = nullptr;
        QSpinBox* size = nullptr;
        QCheckBox* positive = nullptr;
        QCheckBox* negative = nullptr;
    };

    std::array<AxisControls, 3> mAxes;
};
