/*
 * Checks how chart data gets from outside bytes to an edited table. textFromBytes decodes and
 * bounds the raw bytes, fromText splits the text into padded rows of cells, valueOfCell reads
 * numbers, and text() writes the table back. Refused input gives an empty result and an error
 * text, while too small a table is valid but empty.
 */
#include "ObjectKinds/ChartTable.h"

#include <gtest/gtest.h>

namespace {

TEST(ChartTableTest, RowsEndWithAnyLineEndAndShortRowsArePadded)
{
    for (const QString& text : {QStringLiteral("Sales\tQ1\tQ2\rA\t10\t20\rB\t30"),
                                QStringLiteral("Sales\tQ1\tQ2\nA\t10\t20\nB\t30\n"),
                                QStringLiteral("Sales\tQ1\tQ2\r\nA\t10\t20\r\nB\t30\r\n")}) {
        const auto table = ChartTable::fromText(text, nullptr);
        ASSERT_TRUE(table);
        EXPECT_EQ(table->rowCount(), 3);
        EXPECT_EQ(table->columnCount(), 3);
        // The heading row and the name column are not counted, so 3 by 3 cells leave 2 and 2.
        EXPECT_EQ(table->barCount(), 2);
        EXPECT_EQ(table->valueCount(), 2);
        EXPECT_EQ(table->cell(0, 0), "Sales");
        EXPECT_EQ(table->cell(2, 2), "") << "the short row is padded";
        EXPECT_EQ(table->cell(3, 0), "") << "outside the table";
        // Whatever the input used, rows are joined by \r with none at the end, and the padded cell
        // leaves a trailing tab.
        EXPECT_EQ(table->text(), "Sales\tQ1\tQ2\rA\t10\t20\rB\t30\t");
    }
}

TEST(ChartTableTest, TablesWithoutTwoRowsAndTwoColumnsAreEmpty)
{
    for (const QString& text : {QStringLiteral(""), QStringLiteral("Title\tQ1"), QStringLiteral("A\rB\rC")}) {
        const auto table = ChartTable::fromText(text, nullptr);
        ASSERT_TRUE(table);
        EXPECT_TRUE(table->isEmpty()) << text.toStdString();
    }
}

TEST(ChartTableTest, CellsReadTheNumberTheyStartWith)
{
    // Leading spaces and trailing text are ignored; no number, or one too large for a float such
    // as 1e999, reads as 0.
    const std::pair<QString, float> cases[] = {{"10", 10.0f},    {"-2.5", -2.5f}, {" 7kg", 7.0f},
                                               {"1e3", 1000.0f}, {".5", 0.5f},    {"abc", 0.0f},
                                               {"", 0.0f},       {"1e999", 0.0f}, {"+3.", 3.0f}};
    for (const auto& [cell, value] : cases)
        EXPECT_FLOAT_EQ(ChartTable::valueOfCell(cell), value) << cell.toStdString();
}

TEST(ChartTableTest, OutsideBytesAreBoundedAndMustBeText)
{
    QString error;
    EXPECT_FALSE(ChartTable::textFromBytes(QByteArray("A\t\xff\xfe\r1\t2"), &error));
    EXPECT_TRUE(error.contains("UTF-8"));
    // The explicit length is needed, as the constructor would otherwise stop at the NUL byte under
    // test.
    EXPECT_FALSE(ChartTable::textFromBytes(QByteArray("A\t\0B", 4), &error));
    EXPECT_FALSE(ChartTable::textFromBytes(QByteArray(ChartTable::kMaxBytes + 1, 'a'), &error));
    EXPECT_EQ(ChartTable::textFromBytes(QByteArray("T\xc3\xa9\t1"), &error), QStringLiteral("T\u00e9\t1"));

    EXPECT_FALSE(ChartTable::fromText(QString("a\n").repeated(ChartTable::kMaxRows + 1), &error));
    EXPECT_TRUE(error.contains("rows"));
    EXPECT_FALSE(ChartTable::fromText(QString("a\t").repeated(ChartTable::kMaxColumns + 1), &error));
    // An overlong cell is cut to the limit, whereas too many rows or columns refuse the whole
    // text.
    const auto longCell = ChartTable::fromText(QString(5000, 'x') + "\t1\ra\t2", nullptr);
    ASSERT_TRUE(longCell);
    EXPECT_EQ(longCell->cell(0, 0).size(), ChartTable::kMaxCellLength);
}

TEST(ChartTableTest, RowIdsStayWithTheirRowsWhenOthersGo)
{
    auto table = ChartTable::fromText("T\tv\rA\t1\rB\t2\rC\t3", nullptr);
    ASSERT_TRUE(table);
    // Row 0 is the heading, so C is row 3; removing A moves it to row 2 while its id stays the
    // same.
    const int idOfC = table->rows()[3].id;
    table->removeRowWithId(table->rows()[1].id);
    EXPECT_EQ(table->rowOfId(idOfC), 2);
    EXPECT_TRUE(table->setCell(table->rowOfId(idOfC), 1, "30"));
    EXPECT_EQ(table->text(), "T\tv\rB\t2\rC\t30");
    EXPECT_FALSE(table->setCell(5, 0, "x"));
    EXPECT_EQ(table->rowOfId(999), -1);
}

} // namespace
