/*
 * Retypes chart labels through the rich-text editor and works the chart's inspector pane and data
 * table as real widgets. SetUp builds one chart with two captions and two bars. The retype helper
 * answers the modal editor with a scripted runner, so no window waits for a user, and table()
 * reads the chart's data back as text. The event group is closed after the chart is made and after
 * each retype, so that one undo takes back one retype.
 */
#include "Application/ChartCommands.h"
#include "SpriteTreeCommandFixture.h"

#include "Animation/SpriteSelection.h"
#include "Animation/ZTSprite.h"
#include "Animation/ZTTreeNode.h"
#include "Inspector/ChartPane.h"
#include "Inspector/OVChartDataTableView.h"
#include "Inspector/ZTInspector.h"
#include "ObjectKinds/ChartDataCommands.h"
#include "ObjectKinds/OVChartData.h"
#include "ObjectKinds/ZTGLChart.h"
#include "TextEditors/OVTextEditorTextView.h"
#include "TextEditors/OVTextEditorWindow.h"
#include "TextEditors/TextEditorCommands.h"
#include "WidgetTestEnvironment.h"

#include <QCheckBox>
#include <QSignalSpy>
#include <QTest>
#include <QTextCursor>

#include <algorithm>

namespace {

// The initializer runs before main, so the environment is registered before GoogleTest starts the
// tests. GoogleTest then owns the object, and nothing here may delete it.
auto* const gChartLabelEditorEnvironment = ::testing::AddGlobalTestEnvironment(new WidgetTestEnvironment);

// A chart whose labels are retyped in the rich-text editor, as a double click on them does.
class ChartLabelEditorGLTest : public SpriteTreeCommandFixture
{
protected:
    void SetUp() override
    {
        SpriteTreeCommandFixture::SetUp();
        node = ChartCommands(*tree).NewChart(write("Sales.txt", "Sales\tQ1\tQ2\rA\t10\t20\rB\t30\t40"));
        // A fatal failure in SetUp keeps the test body from running, so the tests may use node and
        // chart without checking them.
        ASSERT_TRUE(node);
        chart = ChartDataCommands::chartOf(node->sprite());
        ASSERT_TRUE(chart);
        undoManager.closeEventGroup();
    }

    void TearDown() override
    {
        // The runner is set through a static call and outlives a TextEditorCommands object, so it
        // is cleared here to keep it from answering editors in later tests.
        TextEditorCommands::setModalRunner({});
        SpriteTreeCommandFixture::TearDown();
    }

    // The editor of the element opened, its whole text replaced by `text` and OK pressed.
    void retype(const char* element, const QString& text)
    {
        auto* sprite = dynamic_cast<ZTSprite*>(chart->element(element));
        ASSERT_TRUE(sprite) << element;
        // The runner holds text by reference and is meant to run only inside the EditSprite call
        // below. The next retype replaces it.
        TextEditorCommands::setModalRunner([&text](OVTextEditorWindow& window) {
            QTextCursor cursor(window.textView().document());
            // Selecting the whole document first makes insertText replace the old text instead of
            // adding to it.
            cursor.select(QTextCursor::Document);
            cursor.insertText(text);
            return 1;
        });
        TextEditorCommands editors(*tree, nullptr, {});
        ASSERT_TRUE(editors.EditSprite(sprite));
        undoManager.closeEventGroup();
    }

    QString table() const { return chart->GetChartData().text(); }

    ZTTreeNode* node = nullptr;
    ZTGLChart* chart = nullptr;
};

// The bar labels start on and the key-frame labels off. The first click turns the bar labels off,
// and the second turns both on, although the key-frame labels were off at the start. The last
// click, on the captions' own box, leaves the bar labels on.
TEST_F(ChartLabelEditorGLTest, TheBarLabelsBoxSwitchesTheKeyFrameLabelsTooButNotTheOtherWayRound)
{
    Dict preferences;
    ZTInspector inspector(&preferences);
    inspector.InitVariables(preferences);
    tree->selection().SelectNodes({node});
    const auto shown = [this](const char* folder) {
        return ChartDataCommands::labelFolder(*node->sprite(), QString::fromLatin1(folder))->onOff();
    };
    ChartDataCommands::SetLabelsOn(*node->sprite(), QStringLiteral("folder_barLabels"), true);
    ChartDataCommands::SetLabelsOn(*node->sprite(), QStringLiteral("folder_KFLabels"), false);
    undoManager.closeEventGroup();
    inspector.EnableOutlets();
    ChartPane& pane = inspector.chartPane();

    pane.barLabelsBox()->click();
    EXPECT_FALSE(shown("folder_barLabels"));
    EXPECT_FALSE(shown("folder_KFLabels"));
    pane.barLabelsBox()->click();
    EXPECT_TRUE(shown("folder_barLabels"));
    EXPECT_TRUE(shown("folder_KFLabels")) << "the key-frame labels follow the bar labels' box";
    EXPECT_TRUE(pane.captionsBox()->isChecked());

    pane.captionsBox()->click();
    EXPECT_TRUE(shown("folder_barLabels")) << "the key-frame labels' box switches only them";
    EXPECT_FALSE(shown("folder_KFLabels"));
}

// A caption and a bar's label write their own cells; the title and an undo put things back as they were.
TEST_F(ChartLabelEditorGLTest, RetypedLabelsWriteTheirCellsBackWithUndo)
{
    // Each case gives the whole table expected after the edit. Retyping the title leaves the table
    // as it was, so its first cell still reads "Sales" and not "Revenue".
    const struct
    {
        const char* element;
        const char* text;
        const char* table;
    } cases[] = {
        {"label_1", "Second half", "Sales\tQ1\tSecond half\rA\t10\t20\rB\t30\t40"},
        {"barLabel_1", "Bees", "Sales\tQ1\tQ2\rA\t10\t20\rBees\t30\t40"},
        {"barLabel_0", "Ants", "Sales\tQ1\tQ2\rAnts\t10\t20\rB\t30\t40"},
        {"main_title", "Revenue", "Sales\tQ1\tQ2\rA\t10\t20\rB\t30\t40"},
    };
    const QString before = table();
    for (const auto& edit : cases) {
        retype(edit.element, QString::fromUtf8(edit.text));
        EXPECT_EQ(table(), QString::fromUtf8(edit.table)) << edit.element;
        EXPECT_EQ(chart->GetCastDict().getString("gChartString"), table()) << "the document keeps it";
        // The undo also resets the table for the next case, which starts from the same text.
        undoManager.undo();
        EXPECT_EQ(table(), before) << edit.element;
    }
}

TEST_F(ChartLabelEditorGLTest, AfterABarIsDeletedItsNeighboursLabelStillWritesItsOwnRow)
{
    tree->DeleteItem(dynamic_cast<ZTSprite*>(chart->element("bar_0"))->mItem());
    tree->DeleteItem(dynamic_cast<ZTSprite*>(chart->element("barLabel_0"))->mItem());
    // Deleting the bar took its row out of the table, so B is now in row 1 while its label is
    // still found as barLabel_1. A row worked out from that number would be the wrong one.
    ASSERT_EQ(table(), "Sales\tQ1\tQ2\rB\t30\t40");
    retype("barLabel_1", "Bees");
    EXPECT_EQ(table(), "Sales\tQ1\tQ2\rBees\t30\t40");
}

// The chart's data table stays open in the inspector while one of its labels is retyped: it shows the new
// text at once, and the old one again after an undo.
TEST_F(ChartLabelEditorGLTest, AnOpenDataTableFollowsARetypedLabel)
{
    Dict preferences;
    ZTInspector inspector(&preferences);
    inspector.InitVariables(preferences);
    tree->selection().SelectNodes({node});
    inspector.EnableOutlets();
    OVChartDataTableView& view = *inspector.chartPane().table();
    const QModelIndex bees = view.model()->index(2, 0);
    ASSERT_EQ(bees.data().toString(), "B");
    // A QSignalSpy can be neither copied nor moved, so the pair is built in place on the heap. A
    // new pair starts counting at zero, which separates the signals of the undo from those of the
    // edit.
    const auto told = [&view] {
        return std::make_unique<std::pair<QSignalSpy, QSignalSpy>>(
            std::piecewise_construct, std::forward_as_tuple(view.model(), &QAbstractItemModel::dataChanged),
            std::forward_as_tuple(view.model(), &QAbstractItemModel::modelReset));
    };
    auto spies = told();
    retype("barLabel_1", "Bees");
    EXPECT_EQ(view.model()->index(2, 0).data().toString(), "Bees");
    // Either signal makes a view read its cells again, so the test does not ask which of them was
    // sent.
    EXPECT_GT(spies->first.count() + spies->second.count(), 0) << "the view was not told to show it";
    spies = told();
    undoManager.undo();
    EXPECT_EQ(view.model()->index(2, 0).data().toString(), "B");
    EXPECT_GT(spies->first.count() + spies->second.count(), 0) << "the view was not told of the undo";
}

// A click in row 0 selects the value's whole column, an Option-click on the title the whole row 0; the
// headings (row 0 and the bars' labels) stand on grey, the values do not.
TEST_F(ChartLabelEditorGLTest, HeadingClicksSelectTheirColumnOrRowAndHeadingsStandOnGrey)
{
    tree->selection().SelectNodes({node});
    OVChartData data;
    data.SelectChart(true);
    OVChartDataTableView view(data);
    view.resize(400, 200);
    view.show();
    // Cell rectangles and mouse clicks need a window that is laid out and shown.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    const auto centre = [&view](int row, int column) {
        return view.visualRect(view.model()->index(row, column)).center();
    };
    const auto selected = [&view] {
        QList<QPoint> cells;
        for (const QModelIndex& index : view.selectionModel()->selectedIndexes())
            cells.append(QPoint(index.column(), index.row()));
        // selectedIndexes promises no order, so the cells are sorted by column and then by row.
        // Each point holds the column as x and the row as y.
        std::sort(cells.begin(), cells.end(),
                  [](QPoint a, QPoint b) { return std::pair(a.x(), a.y()) < std::pair(b.x(), b.y()); });
        return cells;
    };
    QTest::mouseClick(view.viewport(), Qt::LeftButton, Qt::NoModifier, centre(0, 2));
    EXPECT_EQ(selected(), (QList<QPoint>{{2, 0}, {2, 1}, {2, 2}}));
    QTest::mouseClick(view.viewport(), Qt::LeftButton, Qt::AltModifier, centre(0, 0));
    EXPECT_EQ(selected(), (QList<QPoint>{{0, 0}, {1, 0}, {2, 0}}));

    // A selected or current cell may be drawn in other colours, so both are cleared before the
    // picture is taken.
    view.clearSelection();
    view.setCurrentIndex(QModelIndex());
    const QImage shot = view.viewport()->grab().toImage();
    const auto shade = [&](int row, int column) {
        // Near a cell's left edge, clear of its right-aligned text.
        const QRect cell = view.visualRect(view.model()->index(row, column));
        return shot.pixelColor(cell.left() + 3, cell.center().y());
    };
    for (const auto& [row, column] : {std::pair(0, 0), std::pair(0, 2), std::pair(2, 0)})
        EXPECT_EQ(shade(row, column), OVChartData::kHeadingBackground) << row << "," << column;
    EXPECT_NE(shade(1, 1), OVChartData::kHeadingBackground);
}

} // namespace
