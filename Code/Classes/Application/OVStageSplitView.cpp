/*
 * A horizontal splitter that gives extra width to the stage column and caps the inspector column.
 */
#include "Application/OVStageSplitView.h"

#include <algorithm>

OVStageSplitView::OVStageSplitView(QWidget* stageColumn, QWidget* inspectorColumn, QWidget* parent)
    : QSplitter(Qt::Horizontal, parent)
{
    setHandleWidth(kDividerThickness);
    setStyleSheet(QStringLiteral("QSplitter::handle:horizontal { background: white; }"));
    inspectorColumn->setMaximumWidth(kInspectorWidth);
    addWidget(stageColumn);
    addWidget(inspectorColumn);
    setStretchFactor(0, 1);
    setStretchFactor(1, 0);
    setCollapsible(0, false);
}

void OVStageSplitView::setInspectorWidth(int width)
{
    const int inspector = std::clamp(width, 0, kInspectorWidth);
    const int total = std::max(0, this->width() - handleWidth());
    // With a total of 1000, a request for 300 gives 748 and 252. The max keeps the stage size from
    // going negative in a narrow window.
    setSizes({std::max(0, total - inspector), inspector});
}
