#pragma once

#include <QString>

class ZTGLChart;
class ZTTreeNode;
class ZTSprite;

// The edits of a bar chart's data table, each one undo step: a cell typed in (the title or a caption in
// row 0, a bar's label in column 0, a value elsewhere, which moves the two keys holding it), a bar deleted
// with its row, and the shape of the bars changed.
class ChartDataCommands
{
public:
    // The chart of a sprite, null for any other sprite.
    static ZTGLChart* chartOf(const ZTSprite* sprite);

    // Answers whether the cell changed (typing the text it has changes nothing).
    static bool SetCell(ZTSprite& chartSprite, int row, int column, const QString& text);
    // Deletes the bar of table row `row` (above 0) and its label; answers whether one went.
    static bool DeleteBarOfRow(ZTSprite& chartSprite, int row);
    // Builds the bars again in the shape of `kind`, in one step.
    static void SetChartObjectKind(ZTSprite& chartSprite, int kind);

    // The folders of the bars' labels ("folder_barLabels") and of the captions ("folder_KFLabels"): whether
    // one is shown (null: the chart has none), and showing or hiding it in one step.
    static ZTTreeNode* labelFolder(const ZTSprite& chartSprite, const QString& element);
    static void SetLabelsOn(ZTSprite& chartSprite, const QString& element, bool on);
};
