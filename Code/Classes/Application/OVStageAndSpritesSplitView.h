#pragma once

#include <QSplitter>

// The column of the one-window layout: the stage pane above the timeline pane. The timeline pane keeps its
// height when the window is resized; the divider is one dark grey point and never reaches the top.
class OVStageAndSpritesSplitView : public QSplitter
{
    Q_OBJECT

public:
    static constexpr int kDividerThickness = 1;

    // Takes both panes as its children.
    OVStageAndSpritesSplitView(QWidget* stagePane, QWidget* timelinePane, QWidget* parent = nullptr);

    int timelineHeight() const { return sizes().value(1); }
    // The timeline pane takes `height`, the stage pane the rest (at least one point).
    void setTimelineHeight(int height);
};
