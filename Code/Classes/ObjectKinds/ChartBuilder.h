#pragma once

#include "Platform/PropertyList/Value.h"

#include <QByteArray>
#include <QRectF>
#include <QString>

#include <functional>
#include <initializer_list>
#include <utility>

class ZTGLChart;
class ZTSprites;
class ZTTreeNode;

// Generates a bar chart's children from its table into the document tree, each child an ordinary sprite
// inserted with the tree's undo: the bars' camera, the "Bars" folder with one bar per table row (its height
// keyed to each value, held 100 frames and moved to the next value over 100 frames, coloured around the
// hue circle), the "Bars Labels" folder with a label at the foot of each bar, the captions' camera, the
// title, and the "KeyFrame Labels" folder with one caption per value, fading in and out while its value is
// shown. The chart's map of elements is rebuilt from what was made.
class ChartBuilder
{
public:
    // The timeline item of a 2D text of the rich text, in a frame, over a span; the text kinds make it.
    using TextItemMaker = std::function<Dict(const QByteArray& rtf, const QString& plainText,
                                             const QRectF& frame, int start, int duration)>;

    // Without a text maker the chart has no labels, title or captions.
    ChartBuilder(ZTSprites& tree, ZTTreeNode& chartNode, TextItemMaker makeText = {});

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
    void AddBarLabels();
    void AddCameraForKFLabels();
    void AddMainTitle();
    void AddKFLabels();
    // A text element with parameter values; none for an empty text or without a text maker.
    ZTTreeNode* addText(ZTTreeNode& parent, const QString& text, int style, int start, int duration,
                        std::initializer_list<std::pair<int, float>> values);
    void setDuration();

    ZTSprites& mTree;
    ZTTreeNode& mChartNode;
    TextItemMaker mMakeText;
};
