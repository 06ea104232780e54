/*
 * A vertical splitter that gives extra height to the stage pane and sets the timeline height on
 * request.
 */
#include "Application/OVStageAndSpritesSplitView.h"

#include <algorithm>

OVStageAndSpritesSplitView::OVStageAndSpritesSplitView(QWidget* stagePane, QWidget* timelinePane,
                                                       QWidget* parent)
    : QSplitter(Qt::Vertical, parent)
{
    setHandleWidth(kDividerThickness);
    setStyleSheet(QStringLiteral("QSplitter::handle:vertical { background: rgb(51, 51, 51); }"));
    addWidget(stagePane);
    addWidget(timelinePane);
    setStretchFactor(0, 1);
    setStretchFactor(1, 0);
    setCollapsible(0, false);
}

void OVStageAndSpritesSplitView::setTimelineHeight(int height)
{
    const int total = std::max(0, this->height() - handleWidth());
    // With a total of 400, a request for 500 gives the timeline 399 and the stage 1. A total of 0
    // makes both bounds 0.
    const int timeline = std::clamp(height, 0, std::max(0, total - 1));
    setSizes({total - timeline, timeline});
}
