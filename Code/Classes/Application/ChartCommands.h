#pragma once

#include <QCoreApplication>
#include <QString>

class ZTSprites;
class ZTTreeNode;

// NewChart: a bar chart from a text table file, inserted where the selection says and generated in place.
class ChartCommands
{
    Q_DECLARE_TR_FUNCTIONS(ChartCommands)

public:
    explicit ChartCommands(ZTSprites& tree) : mTree(tree) {}

    // Answers the chart's node, or nullptr after an alert naming the file and the reason.
    ZTTreeNode* NewChart(const QString& path);

private:
    ZTSprites& mTree;
};
