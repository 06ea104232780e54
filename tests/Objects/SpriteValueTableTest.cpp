#include "Objects/SpriteValueTable.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

// A table reads the same whether its one value is held in place or its entries on the heap.
TEST(SpriteValueTableTest, ReadsTheValuesItHolds)
{
    struct Case
    {
        const char* name;
        SpriteValueTable table;
        std::vector<float> entries;
        std::vector<std::pair<int, float>> reads;
    };
    const Case cases[] = {
        {"empty", {}, {}, {{0, 0.0f}, {5, 0.0f}}},
        {"constant", {7.5f}, {7.5f}, {{-3, 7.5f}, {0, 7.5f}, {1000, 7.5f}}},
        {"animated", {1.0f, 2.0f, 3.0f}, {1.0f, 2.0f, 3.0f}, {{-1, 1.0f}, {1, 2.0f}, {2, 3.0f}, {9, 3.0f}}},
        {"from a vector of one", std::vector<float>{-0.0f}, {-0.0f}, {{4, -0.0f}}},
        {"from a vector of many",
         std::vector<float>(4, 2.0f),
         {2.0f, 2.0f, 2.0f, 2.0f},
         {{3, 2.0f}, {4, 2.0f}}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.table.size(), c.entries.size()) << c.name;
        EXPECT_EQ(c.table.empty(), c.entries.empty()) << c.name;
        EXPECT_EQ(std::vector<float>(c.table.begin(), c.table.end()), c.entries) << c.name;
        for (const auto& [frame, value] : c.reads)
            EXPECT_EQ(c.table.valueAtFrame(frame), value) << c.name << " at " << frame;
    }
}

// Growing keeps the held value as the first entry, shrinking keeps the first entries, and holding one value
// gives the heap memory back; copies are independent of the original, and a table moved from is empty.
TEST(SpriteValueTableTest, GrowsAndShrinksKeepingItsFirstEntries)
{
    SpriteValueTable table;
    table.hold(4.0f);
    EXPECT_EQ(table.capacity(), 1u);
    table.resize(3);
    EXPECT_EQ(table, (SpriteValueTable{4.0f, 0.0f, 0.0f}));
    table[2] = 9.0f;
    const SpriteValueTable copy = table;
    table.resize(5);
    EXPECT_EQ(table, (SpriteValueTable{4.0f, 0.0f, 9.0f, 0.0f, 0.0f}));
    EXPECT_EQ(copy, (SpriteValueTable{4.0f, 0.0f, 9.0f}));
    SpriteValueTable source = copy;
    const SpriteValueTable moved = std::move(source);
    EXPECT_EQ(moved, copy);
    EXPECT_TRUE(source.empty()) << "a table moved from holds nothing it could be read past";
    table.resize(1);
    EXPECT_EQ(table, SpriteValueTable{4.0f});
    EXPECT_EQ(table.capacity(), 1u);
    table.resize(0);
    EXPECT_TRUE(table.empty());
    EXPECT_EQ(table.valueAtFrame(3), 0.0f);
    table.resize(2);
    EXPECT_EQ(table, (SpriteValueTable{0.0f, 0.0f}));
    table.hold(6.0f);
    EXPECT_EQ(table.size(), 1u);
    EXPECT_EQ(table.capacity(), 1u);
    EXPECT_EQ(table.valueAtFrame(100), 6.0f);
}

// Any table given any other, by copy or by move, holds the other's entries; a table moved from is empty,
// and the one copied from keeps its own. Each of the three forms (empty, one entry, entries on the heap)
// is given each of them, themselves included.
TEST(SpriteValueTableTest, AssignmentTakesTheOtherTablesEntries)
{
    const std::vector<SpriteValueTable> forms{{}, {3.0f}, {1.0f, 2.0f, 5.0f}};
    for (const SpriteValueTable& target : forms) {
        for (const SpriteValueTable& source : forms) {
            SpriteValueTable copied = target;
            copied = source;
            EXPECT_EQ(copied, source);
            SpriteValueTable moved = target;
            SpriteValueTable movedFrom = source;
            moved = std::move(movedFrom);
            EXPECT_EQ(moved, source);
            EXPECT_TRUE(movedFrom.empty());
            EXPECT_EQ(moved.valueAtFrame(2), source.valueAtFrame(2));
        }
        SpriteValueTable self = target;
        SpriteValueTable& alias = self;
        self = alias;
        EXPECT_EQ(self, target);
        self = std::move(alias);
        EXPECT_EQ(self, target);
    }
}
