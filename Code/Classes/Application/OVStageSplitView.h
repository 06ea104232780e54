#pragma once

#include <QSplitter>

// The main split of the one-window layout: the stage-and-timeline column on the left, the inspector column
// on the right. The inspector column is at most 252 points wide and keeps its width when the window is
// resized; the divider is one white point.
class OVStageSplitView : public QSplitter
{
    Q_OBJECT

public:
    static constexpr int kDividerThickness = 1;
    static constexpr int kInspectorWidth = 252;

    // Takes both columns as its children.
    OVStageSplitView(QWidget* stageColumn, QWidget* inspectorColumn, QWidget* parent = nullptr);

    int inspectorWidth() const { return sizes().value(1); }
    // The inspector column takes `width` (clamped to 0 .. 252), the stage column the rest.
    void setInspectorWidth(int width);
};
