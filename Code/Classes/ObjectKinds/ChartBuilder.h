#pragma once

#include <QString>

class ZTGLChart;
class ZTSprites;
class ZTTreeNode;

// Generates a bar chart's children from its table into the document tree, each child an ordinary sprite
// inserted with the tree's undo: the bars' camera, the "Bars" folder with one bar per table row (its height
// keyed to each value, held 100 frames and moved to the next value over 100 frames, coloured around the
// hue circle), and the captions' camera. The chart's map of elements is rebuilt from what was made.
class ChartBuilder
{
public:
    ChartBuilder(ZTSprites& tree, ZTTreeNode& chartNode);

    // CreateChartsWithChartString: sets the chart's length and generates its children. False when the node
    // holds no chart or the table is empty.
    bool CreateChartsWithChartString();
    // SetChartObjectKind: deletes the bars (their rows stay) and builds them again in the other shape, in the
    // same folder, with the same values and colours.
    void SetChartObjectKind(int kind);

private:
    ZTGLChart* chart() const;
    ZTTreeNode* addChild(ZTTreeNode& parent, int kind, const QString& name);
    void AddCameraForObjects();
    void AddBars(ZTTreeNode& folder);
    void AddBar(ZTTreeNode& folder, int bar);
    void AddCameraForKFLabels();
    void setDuration();

    ZTSprites& mTree;
    ZTTreeNode& mChartNode;
};
