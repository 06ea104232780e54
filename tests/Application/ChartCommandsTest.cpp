/*
 * Builds charts from tab-separated text tables and checks that their labels, their data, the
 * sprite tree and the undo stack stay in step through edits, deletions and a reload. newChart
 * keeps the new chart's tree node in a member, and the element lookup reads through that member,
 * so a test has to call newChart first. Table edits go through an OVChartData on which
 * SelectChart(true) was called. Closing the undo event group once the chart exists keeps later
 * undos from taking back the chart itself.
 */
#include "Application/ChartCommands.h"
#include "SpriteTreeCommandFixture.h"

#include "Animation/KeyFrameCurve.h"
#include "Animation/SpriteCommands.h"
#include "Animation/SpriteSelection.h"
#include "Animation/ZTSprite.h"
#include "Animation/ZTTreeNode.h"
#include "ObjectKinds/ChartDataCommands.h"
#include "ObjectKinds/OVChartData.h"
#include "ObjectKinds/ZTGLChart.h"
#include "Objects/StyledTextObject.h"

#include <QTextDocument>

namespace {

class ChartCommandsTest : public SpriteTreeCommandFixture
{
protected:
    ZTGLChart* newChart(const QByteArray& table)
    {
        // A failed import leaves node null and yields a null chart, so the caller's ASSERT_TRUE
        // stops the test before element() dereferences node.
        node = ChartCommands(*tree).NewChart(write("Sales.txt", table));
        return node ? ChartDataCommands::chartOf(node->sprite()) : nullptr;
    }
    ZTSprite* element(const char* name) const
    {
        return dynamic_cast<ZTSprite*>(ChartDataCommands::chartOf(node->sprite())->element(name));
    }
    static QString textOf(ZTSprite* sprite)
    {
        // A missing sprite, or one whose cast is not styled text, reads as an empty string, so a
        // wrong label shows up as a failed comparison and not as a crash.
        auto* text = sprite ? dynamic_cast<StyledTextObject*>(sprite->gCastOfSprite()) : nullptr;
        return text ? text->GetString()->toPlainText() : QString();
    }
    // The names of a node's children and theirs, depth first, folders' children in brackets.
    static QString outline(const ZTTreeNode& parent)
    {
        QStringList names;
        for (int i = 0; i < parent.numberOfChildren(); ++i) {
            const ZTTreeNode& child = *parent.childAtIndex(i);
            names << (child.numberOfChildren() > 0 ? child.name() + "[" + outline(child) + "]"
                                                   : child.name());
        }
        return names.join(' ');
    }
    static std::vector<QPointF> keys(ZTSprite* sprite, int axis)
    {
        std::vector<QPointF> points;
        // A missing sprite or an axis without a curve gives an empty list, which cannot equal a
        // list of expected keys.
        const BezierPath* curve = sprite ? sprite->axisCurve(axis) : nullptr;
        for (int i = 0; curve && i < curve->elementCount(); ++i)
            points.push_back(KeyFrameCurve::keyPoint(*curve, i));
        return points;
    }

    ZTTreeNode* node = nullptr;
};

TEST_F(ChartCommandsTest, AChartShowsItsLabelsTitleAndCaptionsEachInItsOwnTime)
{
    // Row 0 holds the title and the captions, and each later row holds a bar's label and its
    // values. The last row starts with a tab, so its bar has no label.
    ZTGLChart* chart = newChart("Sales\tQ1\tQ2\nA\t10\t20\n\t30\t40\n");
    ASSERT_TRUE(chart);
    // The space in "Bars[A ]" comes from the second bar: its name is empty, and joining "A" and ""
    // with a space gives "A ".
    EXPECT_EQ(outline(*node),
              "Camera Bars Bars[A ] Bars Labels[A] Camera Labels Sales KeyFrame Labels[Q1 Q2]")
        << "a bar without a label gets no label element";
    EXPECT_EQ(textOf(element("barLabel_0")), "A");
    EXPECT_EQ(element("barLabel_1"), nullptr);
    EXPECT_EQ(textOf(element("main_title")), "Sales");
    ZTSprite* first = element("label_0");
    ZTSprite* second = element("label_1");
    ASSERT_TRUE(first && second);
    EXPECT_EQ(textOf(second), "Q2");
    EXPECT_FLOAT_EQ(first->start(), 0.0f);
    EXPECT_FLOAT_EQ(first->duration(), 100.0f);
    // The first caption ends at frame 100 and the second runs from 170 to 170 + 130 = 300, so the
    // two are not shown together. Its key at 50 below therefore stands at frame 220 of the
    // timeline.
    EXPECT_FLOAT_EQ(second->start(), 170.0f);
    EXPECT_FLOAT_EQ(second->duration(), 130.0f);
    // Keys are kept in the sprite's own frames.
    EXPECT_EQ(keys(second, 15), (std::vector<QPointF>{{0, 0}, {50, 100}, {80, 100}, {130, 0}}));
    EXPECT_FLOAT_EQ(element("barLabel_0")->axisEntry(0).constant(), -60.0f);
    EXPECT_FLOAT_EQ(element("barLabel_0")->axisEntry(3).constant(), -90.0f);
    EXPECT_FLOAT_EQ(element("main_title")->axisEntry(1).constant(), 180.0f);
}

TEST_F(ChartCommandsTest, TheDataTableRetypesTitleCaptionsAndLabelsWithUndo)
{
    ASSERT_TRUE(newChart("Sales\tQ1\tQ2\rA\t10\t20\rB\t30\t40"));
    undoManager.closeEventGroup();
    OVChartData data;
    data.SelectChart(true);
    ASSERT_TRUE(data.setData(data.index(0, 2), "Second half"));
    EXPECT_EQ(textOf(element("label_1")), "Second half");
    EXPECT_EQ(element("label_1")->mItem()->name(), "Second half");
    ASSERT_TRUE(data.setData(data.index(0, 0), "Revenue"));
    EXPECT_EQ(textOf(element("main_title")), "Revenue");
    ASSERT_TRUE(data.setData(data.index(2, 0), "Bees"));
    EXPECT_EQ(textOf(element("barLabel_1")), "Bees");

    // The undos run backwards through the three edits: the first gives back the bar's label, the
    // next two the title and the caption.
    undoManager.undo();
    EXPECT_EQ(textOf(element("barLabel_1")), "B");
    undoManager.undo();
    undoManager.undo();
    EXPECT_EQ(textOf(element("label_1")), "Q2");
    EXPECT_EQ(element("label_1")->mItem()->name(), "Q2");
    EXPECT_EQ(ChartDataCommands::chartOf(node->sprite())->GetChartData().cell(0, 2), "Q2");
}

TEST_F(ChartCommandsTest, ABarDeletedFromTheTableTakesItsLabelInOneUndoStep)
{
    ASSERT_TRUE(newChart("Sales\tQ1\tQ2\rA\t10\t20\rB\t30\t40"));
    undoManager.closeEventGroup();
    const QString whole = outline(*node);
    OVChartData data;
    data.SelectChart(true);
    ASSERT_TRUE(data.DeleteSelectedRow(1));
    EXPECT_EQ(outline(*node), "Camera Bars Bars[B] Bars Labels[B] Camera Labels Sales KeyFrame Labels[Q1 Q2]");
    undoManager.undo();
    EXPECT_EQ(outline(*node), whole);
    EXPECT_EQ(textOf(element("barLabel_0")), "A");
    // Retyping row 1 after the undo proves that the restored label is tied to its row again, and
    // does not merely stand in the tree.
    ASSERT_TRUE(data.setData(data.index(1, 0), "Ants"));
    EXPECT_EQ(textOf(element("barLabel_0")), "Ants");
}

// A label whose bar went without it (deleted on the timeline) belongs to no row once the document is read
// again: retyping the next bar's label retypes that bar's own.
TEST_F(ChartCommandsTest, AReopenedChartGivesEachLabelItsOwnRow)
{
    ASSERT_TRUE(newChart("Sales\tQ1\tQ2\rA\t10\t20\rB\t30\t40\rC\t50\t60"));
    undoManager.closeEventGroup();
    OVChartData data;
    data.SelectChart(true);
    // Deleting only bar A's sprite leaves its label behind and moves B and C up to rows 1 and 2.
    // Deleting row 2 then removes C with its label, so bar B remains beside the labels A and B.
    tree->DeleteItem(element("bar_0")->mItem());
    ASSERT_TRUE(data.DeleteSelectedRow(2));
    undoManager.closeEventGroup();
    ASSERT_TRUE(tree->LoadSpritesDict(tree->GetSpritesDict()));
    // The loaded tree has nodes of its own, so node is fetched again, the chart is linked to its
    // sprites, and its sprite is made the selected one before SelectChart(true).
    node = tree->rootNode()->childAtIndex(0);
    ChartDataCommands::chartOf(node->sprite())->LinkMeToSpritesWithDict(nullptr);
    gSpritesSelectedSprite = node->sprite();
    data.SelectChart(true);
    ASSERT_EQ(data.rowCount(), 2);
    ASSERT_TRUE(data.setData(data.index(1, 0), "Bees"));
    EXPECT_EQ(outline(*node),
              "Camera Bars Bars[B] Bars Labels[A Bees] Camera Labels Sales KeyFrame Labels[Q1 Q2]");
}

TEST_F(ChartCommandsTest, TheLabelSwitchesHideTheirFoldersUndoably)
{
    ASSERT_TRUE(newChart("Sales\tQ1\tQ2\rA\t10\t20"));
    undoManager.closeEventGroup();
    ZTTreeNode* captions = ChartDataCommands::labelFolder(*node->sprite(), "folder_KFLabels");
    ASSERT_TRUE(captions);
    ChartDataCommands::SetLabelsOn(*node->sprite(), "folder_KFLabels", false);
    EXPECT_FALSE(captions->onOff());
    EXPECT_EQ(undoManager.undoActionName(), "Set Key Frame Labels Off");
    // SetLabelsOn acts on the named folder alone, so the bar labels stay on.
    EXPECT_TRUE(ChartDataCommands::labelFolder(*node->sprite(), "folder_barLabels")->onOff());
    undoManager.undo();
    EXPECT_TRUE(captions->onOff());
}

} // namespace

// Parts of a chart can outlive it: Ungroup takes them out and deletes the chart, and a part moved out of the
// chart stays when the chart is deleted. None may still name the chart as an owner, or the next change of
// its timing, which tells its owners, reaches a destroyed sprite.
TEST_F(ChartCommandsTest, PartsThatOutliveTheirChartNoLongerNameIt)
{
    for (const bool ungroup : {true, false}) {
        SCOPED_TRACE(ungroup ? "ungrouped" : "a camera moved out, the chart deleted");
        ASSERT_TRUE(tree->LoadSpritesDict(Dict{{"checkBoxEnabled", true}, {"onOff", true}}));
        ASSERT_TRUE(newChart("Sales\tQ1\tQ2\nA\t10\t20\nB\t30\t40\n"));
        undoManager.closeEventGroup();
        if (ungroup) {
            tree->selection().SelectNodes({node});
            ASSERT_EQ(SpriteCommands(*tree).ChooseUngroupSprites(), 1);
        } else {
            // The camera has to leave the chart before the chart's node is deleted, or it would be
            // deleted along with it.
            ASSERT_TRUE(tree->MoveItemToParentIndex(element("cam_bars")->mItem(), tree->rootNode(), 0));
            tree->DeleteItem(node);
        }
        undoManager.closeEventGroup();
        const std::vector<ZTSprite*> left = tree->SpritesDescendentOfItem(tree->rootNode());
        // With no sprite left, the loop below would pass without checking anything.
        ASSERT_FALSE(left.empty());
        for (ZTSprite* part : left) {
            EXPECT_TRUE(part->mOwners().empty()) << part->name().toStdString();
            part->SetTimingTo(ZTSprite::kTagDuration, part->duration() + 10.0f);
        }
    }
}
