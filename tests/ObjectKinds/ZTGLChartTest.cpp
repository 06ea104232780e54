/*
 * Checks that a chart and the bars drawn from its table stay in step. makeChart puts a chart into
 * an otherwise empty document and lets ChartBuilder create its sprites; the tests then edit cells,
 * delete bars, change the bar shape, undo, or save and reload. What they compare is the outline of
 * the tree, the table as text and the key frames on a bar's value axis. Bars are found by their
 * path in the tree, while edits go by bar number or by table row, and these differ once a bar is
 * deleted.
 */
#include "ObjectKinds/ZTGLChart.h"
#include "Animation/KeyFrameCurve.h"
#include "Animation/PlaybackClockGlobals.h"
#include "Animation/SpriteSelection.h"
#include "DocumentTreeFixture.h"
#include "ObjectKinds/ChartBuilder.h"
#include "ObjectKinds/ChartDataCommands.h"
#include "ObjectKinds/OVChartData.h"
#include "Objects/AnimationGlobals.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

class ZTGLChartTest : public DocumentTreeFixture
{
protected:
    // A chart of the table at frame 0, generated as the New Chart command does.
    ZTGLChart* makeChart(const QString& table)
    {
        Dict castDict{
            {"className", "ZTGLChart"}, {"newObject", true}, {"gObjectsKind", 4}, {"gChartString", table}};
        // The item starts as a group; its kind and castDict are set before it is handed over,
        // because the tree makes the sprite from this dictionary.
        Dict item = SpriteFixtures::groupItem("Sales", SpriteFixtures::groupSpriteDict(0, 800), {}, true);
        item.set("kind", kCastKindChart);
        item["spriteDict"].dict().set("castDict", castDict);
        // Emptying the document first makes the chart the root's only child, so the paths
        // beginning with 0 lead to it.
        load({});
        chartNode = tree->AddNewItemWithDictToParentIndex(item, tree->rootNode(), 0);
        if (!chartNode)
            return nullptr;
        ChartBuilder(*tree, *chartNode).CreateChartsWithChartString();
        endEvent();
        // Null when the sprite's cast is not a chart, hence the assertion after makeChart in the
        // tests.
        return dynamic_cast<ZTGLChart*>(chartNode->sprite()->gCastOfSprite());
    }

    // The keys as (time, value) points. A missing sprite or curve gives an empty list, so
    // comparing it with expected keys fails instead of dereferencing null.
    static std::vector<QPointF> keys(ZTSprite* sprite, int axis)
    {
        std::vector<QPointF> points;
        const BezierPath* curve = sprite ? sprite->axisCurve(axis) : nullptr;
        for (int i = 0; curve && i < curve->elementCount(); ++i)
            points.push_back(KeyFrameCurve::keyPoint(*curve, i));
        return points;
    }

    // The path is the chart, its child 1 (the group of bars), then the position in it. Positions
    // close up after a deletion, and position 0 belongs to table row 1, since row 0 holds the
    // titles.
    ZTSprite* bar(int position) const { return sprite({0, 1, position}); }

    ZTTreeNode* chartNode = nullptr;
};

// Carriage returns separate rows and tabs separate cells. Row 0 holds the chart's name and the
// column captions, column 0 the bar names, so cell (2, 1) is 30.
const QString kSales = QStringLiteral("Sales\tQ1\tQ2\rA\t10\t20\rB\t30\t40");

TEST_F(ZTGLChartTest, ATableBuildsCamerasAndKeyedBars)
{
    // Shorter than the chart needs, so that the check below shows the document's end being moved
    // out to 300.
    gEndTime = 200;
    ZTGLChart* chart = makeChart(kSales);
    ASSERT_TRUE(chart);
    // The chart has three children: "Camera Bars", the group "Bars" with A and B, and "Camera
    // Labels". The paths used in these tests depend on this order.
    EXPECT_EQ(outline(), "Sales[Camera Bars Bars[A B] Camera Labels]");
    EXPECT_FLOAT_EQ(chartNode->sprite()->duration(), 300.0f);
    EXPECT_EQ(gEndTime, 300);
    ASSERT_TRUE(bar(0) && bar(1));
    EXPECT_FLOAT_EQ(bar(0)->axisEntry(0).constant(), -60.0f);
    EXPECT_FLOAT_EQ(bar(1)->axisEntry(0).constant(), 60.0f);
    // A value column gives two keys, which hold its value for 100: Q1 from 0 to 100, Q2 from 200
    // to 300, with the change in between.
    EXPECT_EQ(keys(bar(0), ZTGLChart::kCubeValueAxis),
              (std::vector<QPointF>{{0, 10}, {100, 10}, {200, 20}, {300, 20}}));
    EXPECT_EQ(keys(bar(1), ZTGLChart::kCubeValueAxis),
              (std::vector<QPointF>{{0, 30}, {100, 30}, {200, 40}, {300, 40}}));
    // Element names count bars from 0, so bar_1 is B, in table row 2.
    EXPECT_EQ(chart->element("bar_1"), bar(1));
    EXPECT_EQ(chart->element("cam_label"), sprite({0, 2}));
    // The link goes both ways: the chart finds a bar by name, and the bar lists the chart's sprite
    // among its owners.
    EXPECT_NE(std::find(bar(0)->mOwners().begin(), bar(0)->mOwners().end(), chartNode->sprite()),
              bar(0)->mOwners().end());
}

TEST_F(ZTGLChartTest, AfterDeletingABarEditsLandOnTheRightRow)
{
    ZTGLChart* chart = makeChart(kSales + "\rC\t50\t60");
    ASSERT_TRUE(chart);
    tree->DeleteItem(tree->NodeOfHierarchicalIndex(HierarchicalIndex({0, 1, 0})));
    EXPECT_EQ(chart->GetChartData().text(), "Sales\tQ1\tQ2\rB\t30\t40\rC\t50\t60");
    // The first argument is the number C got when the chart was built, not its place. The deletion
    // moved C to position 1 and from row 3 to row 2, but it is still bar 2.
    chart->ModifyBarValue(2, 2, "99");
    EXPECT_EQ(chart->GetChartData().text(), "Sales\tQ1\tQ2\rB\t30\t40\rC\t50\t99");
    EXPECT_EQ(keys(sprite({0, 1, 1}), ZTGLChart::kCubeValueAxis),
              (std::vector<QPointF>{{0, 50}, {100, 50}, {200, 99}, {300, 99}}));
    // Row 1 now holds B, which keeps its number 1; before the deletion this row was bar 0.
    EXPECT_EQ(chart->barOfRow(1), 1);
    // The dictionary that gets saved must follow the live table, or a reloaded chart would show
    // the old values.
    EXPECT_EQ(chart->GetCastDict().getString("gChartString"), chart->GetChartData().text());
}

TEST_F(ZTGLChartTest, ChangingTheBarShapeKeepsValuesAndColours)
{
    ZTGLChart* chart = makeChart(kSales);
    ASSERT_TRUE(chart);
    // Copied before the shape changes, to have something to compare the new bar with.
    const RGBAColor colour = bar(1)->gCastOfSprite()->GetColorFromFace(0);
    ChartBuilder(*tree, *chartNode).SetChartObjectKind(kCastKindCone);
    EXPECT_EQ(outline(), "Sales[Camera Bars Bars[A B] Camera Labels]");
    EXPECT_EQ(bar(1)->mSpriteKind(), kCastKindCone);
    EXPECT_EQ(chart->GetChartData().rowCount(), 3) << "the rebuild keeps every row";
    // Round shapes carry their value on another axis than cubes, so the same keys must turn up
    // there.
    EXPECT_EQ(keys(bar(1), ZTGLChart::kRoundValueAxis),
              (std::vector<QPointF>{{0, 30}, {100, 30}, {200, 40}, {300, 40}}));
    EXPECT_FLOAT_EQ(bar(1)->axisEntry(3).constant(), -90.0f);
    const RGBAColor after = bar(1)->gCastOfSprite()->GetColorFromFace(0);
    EXPECT_FLOAT_EQ(after.r, colour.r);
    EXPECT_FLOAT_EQ(after.g, colour.g);
    EXPECT_FLOAT_EQ(after.b, colour.b);
}

TEST_F(ZTGLChartTest, AChartReadFromADocumentFindsItsElements)
{
    ZTGLChart* chart = makeChart(kSales);
    ASSERT_TRUE(chart);
    const Dict saved = tree->GetSpritesDict();
    ASSERT_TRUE(tree->LoadSpritesDict(saved));
    // Looked up again after loading, since the earlier pointer belongs to the chart from before.
    auto* reread = dynamic_cast<ZTGLChart*>(sprite({0})->gCastOfSprite());
    ASSERT_TRUE(reread);
    // Links the chart read back to its sprites, which has to happen before elements are looked up
    // or bars edited through it.
    reread->LinkMeToSpritesWithDict(nullptr);
    EXPECT_EQ(reread->element("bar_1"), sprite({0, 1, 1}));
    // Bar 0 and column 1 mean A's Q1, so both keys of that column change and those of Q2 stay.
    reread->ModifyBarValue(0, 1, "12");
    EXPECT_EQ(keys(sprite({0, 1, 0}), ZTGLChart::kCubeValueAxis),
              (std::vector<QPointF>{{0, 12}, {100, 12}, {200, 20}, {300, 20}}));
}

// The stored table separates cells by tabs and rows by line ends: a cell typed or pasted with either, or a
// caption retyped on two lines in its editor, must not give the chart read back more rows or columns, which
// would set every later bar on another bar's row.
TEST_F(ZTGLChartTest, CellsTypedWithSeparatorsReadBackInTheirPlace)
{
    ZTGLChart* chart = makeChart(kSales);
    ASSERT_TRUE(chart);
    OVChartData data;
    data.SelectChart(true);
    ASSERT_TRUE(data.setData(data.index(1, 0), "North\tAmerica"));
    // A line end of two characters becomes one space, not two. The single "\r" closing the next
    // cell also becomes a space, which stays as the blank at the end of "41 ".
    ASSERT_TRUE(data.setData(data.index(0, 0), "Sales\r\nby region"));
    ASSERT_TRUE(data.setData(data.index(2, 2), "41\r"));
    // What reads the same once flattened changes nothing, and so makes no step to undo.
    EXPECT_FALSE(data.setData(data.index(1, 0), "North\nAmerica"));
    // Ties the sprite to the caption it stands for, so that the update below knows which cell to
    // change. Captions count from 0 after the name column: label_1 is column 2, "Q2".
    chart->LinkParameterToSprite(sprite({0, 2}), QStringLiteral("label_1"));
    chart->UpdateDataChartSprite(sprite({0, 2}), QStringLiteral("Second\nquarter"));
    const QString stored = chart->GetCastDict().getString("gChartString");
    EXPECT_EQ(stored, "Sales by region\tQ1\tSecond quarter\rNorth America\t10\t20\rB\t30\t41 ");

    const Dict saved = tree->GetSpritesDict();
    ASSERT_TRUE(tree->LoadSpritesDict(saved));
    auto* reread = dynamic_cast<ZTGLChart*>(sprite({0})->gCastOfSprite());
    ASSERT_TRUE(reread);
    reread->LinkMeToSpritesWithDict(nullptr);
    EXPECT_EQ(reread->GetChartData().rowCount(), 3);
    EXPECT_EQ(reread->GetChartData().columnCount(), 3);
    EXPECT_EQ(reread->GetChartData().text(), stored);
    reread->ModifyBarValue(reread->barOfRow(2), 1, "33");
    EXPECT_EQ(keys(sprite({0, 1, 1}), ZTGLChart::kCubeValueAxis).front(), QPointF(0, 33));
}

TEST_F(ZTGLChartTest, UndoingABarDeletionBringsItsRowBack)
{
    ZTGLChart* chart = makeChart(kSales + "\rC\t50\t60");
    ASSERT_TRUE(chart);
    const QString whole = chart->GetChartData().text();
    // B goes first and A second, so the undos bring back A and then B. B's row has to return
    // between A and C, not at the end of the table.
    tree->DeleteItem(tree->NodeOfHierarchicalIndex(HierarchicalIndex({0, 1, 1})));
    endEvent();
    tree->DeleteItem(tree->NodeOfHierarchicalIndex(HierarchicalIndex({0, 1, 0})));
    endEvent();
    EXPECT_EQ(chart->GetChartData().text(), "Sales\tQ1\tQ2\rC\t50\t60");
    undoManager.undo();
    undoManager.undo();
    EXPECT_EQ(chart->GetChartData().text(), whole);
    EXPECT_EQ(outline(), "Sales[Camera Bars Bars[A B C] Camera Labels]");
    // The bar brought back edits its own row again.
    chart->ModifyBarValue(chart->barOfRow(2), 1, "77");
    EXPECT_EQ(chart->GetChartData().cell(2, 1), "77");
    EXPECT_EQ(keys(bar(1), ZTGLChart::kCubeValueAxis),
              (std::vector<QPointF>{{0, 77}, {100, 77}, {200, 40}, {300, 40}}));
    // Repeats the step undone last, the deletion of B, and the 77 typed into its row goes with it.
    // The direct edit above has left this step available.
    undoManager.redo();
    EXPECT_EQ(chart->GetChartData().text(), "Sales\tQ1\tQ2\rA\t10\t20\rC\t50\t60");
}

TEST_F(ZTGLChartTest, DataTableEditsMoveTheRightKeysAndUndo)
{
    ZTGLChart* chart = makeChart(kSales);
    ASSERT_TRUE(chart);
    OVChartData data;
    data.SelectChart(true);
    ASSERT_EQ(data.rowCount(), 3);
    ASSERT_EQ(data.columnCount(), 3);
    EXPECT_EQ(data.headerData(2, Qt::Horizontal).toString(), "02");
    const QString creation = undoManager.undoActionName();
    EXPECT_FALSE(data.setData(data.index(2, 2), "40")) << "the same text changes nothing";
    // The name of the latest step is still that of the chart's creation, so the edit without
    // effect recorded nothing.
    EXPECT_EQ(undoManager.undoActionName(), creation);

    ASSERT_TRUE(data.setData(data.index(2, 2), "250"));
    EXPECT_EQ(keys(bar(1), ZTGLChart::kCubeValueAxis),
              (std::vector<QPointF>{{0, 30}, {100, 30}, {200, 250}, {300, 250}}));
    // The other bar is checked as well, to show that the edit reached one row only.
    EXPECT_EQ(keys(bar(0), ZTGLChart::kCubeValueAxis),
              (std::vector<QPointF>{{0, 10}, {100, 10}, {200, 20}, {300, 20}}));
    ASSERT_TRUE(data.setData(data.index(0, 1), "First"));
    EXPECT_EQ(chart->GetChartData().cell(0, 1), "First");
    EXPECT_EQ(undoManager.undoActionName(), "Edit Chart Data");

    // The two edits are separate steps: the first undo restores the caption, the second the value
    // and its keys.
    undoManager.undo();
    EXPECT_EQ(chart->GetChartData().cell(0, 1), "Q1");
    undoManager.undo();
    EXPECT_EQ(chart->GetChartData().cell(2, 2), "40");
    EXPECT_EQ(keys(bar(1), ZTGLChart::kCubeValueAxis),
              (std::vector<QPointF>{{0, 30}, {100, 30}, {200, 40}, {300, 40}}));
    ASSERT_TRUE(data.setData(data.index(2, 1), "5")) << "the bar still edits its row after the undo";
    EXPECT_EQ(keys(bar(1), ZTGLChart::kCubeValueAxis).front(), QPointF(0, 5));

    EXPECT_FALSE(data.DeleteSelectedRow(0)) << "the title row stays";
    // The argument is a table row, so 1 means A; its bar leaves the tree together with the row.
    EXPECT_TRUE(data.DeleteSelectedRow(1));
    EXPECT_EQ(outline(), "Sales[Camera Bars Bars[B] Camera Labels]");
    EXPECT_EQ(data.rowCount(), 2);

    // With no sprite selected, the table has no chart to show and reports no rows.
    gSpritesSelectedSprite = nullptr;
    data.SelectChart(false);
    EXPECT_EQ(data.rowCount(), 0);
}

TEST_F(ZTGLChartTest, ChangingTheBarShapeIsOneUndoStep)
{
    ZTGLChart* chart = makeChart(kSales);
    ASSERT_TRUE(chart);
    // Goes through the command, which records an undo step, where the earlier shape test calls
    // ChartBuilder directly.
    ChartDataCommands::SetChartObjectKind(*chartNode->sprite(), kCastKindCone);
    EXPECT_EQ(bar(0)->mSpriteKind(), kCastKindCone);
    EXPECT_EQ(undoManager.undoActionName(), "Change Bar Shape");
    undoManager.undo();
    EXPECT_EQ(outline(), "Sales[Camera Bars Bars[A B] Camera Labels]");
    EXPECT_EQ(bar(0)->mSpriteKind(), kCastKindCube);
    EXPECT_EQ(chart->objectsKind(), kCastKindCube);
    EXPECT_EQ(chart->GetChartData().text(), kSales);
    // The chart pointer is the one from before the change: the bars are expected to be rebuilt
    // under the same chart, and to be linked to their rows again after the undo.
    chart->ModifyBarValue(chart->barOfRow(1), 1, "11");
    EXPECT_EQ(keys(bar(0), ZTGLChart::kCubeValueAxis).front(), QPointF(0, 11));
}

} // namespace
