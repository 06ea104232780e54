/*
 * Checks how hit records become a picked object, with no drawing involved: records() builds the
 * buffers by hand and StagePicker reads them. HitOrderTest loads three sprites whose positions in
 * pickSprites serve as the names in the records, and tests the ordering done by
 * SortSelectedBuffer. The StagePickerBuffer tests cover NearestRecordName, which answers with the
 * name itself. Both functions give -1 when there is no usable hit.
 */
#include "Stage/StagePicker.h"
#include "StageTreeFixture.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Hit records of one name each: {name, minimum depth}.
std::vector<uint32_t> records(std::initializer_list<std::pair<uint32_t, uint32_t>> hits)
{
    std::vector<uint32_t> buffer(StagePicker::kSelectBufferSize, 0);
    size_t at = 0;
    for (const auto& [name, depth] : hits) {
        // Each record takes four words: name count, minimum depth, maximum depth, name. {0, 900}
        // becomes 1, 900, 910, 0.
        buffer[at++] = 1;
        buffer[at++] = depth;
        buffer[at++] = depth + 10;
        buffer[at++] = name;
    }
    return buffer;
}

class HitOrderTest : public StageTreeFixture
{
protected:
    void SetUp() override
    {
        StageTreeFixture::SetUp();
        load({rectangle("a", 0, 0, 0, 10), rectangle("b", 0, 0, 0, 10), rectangle("c", 0, 0, 0, 10)});
        pickSprites = {sprite({0}), sprite({1}), sprite({2})};
    }
    void setDepthTest(int index, bool on) { pickSprites[size_t(index)]->gCastOfSprite()->SetDepth(on); }
    int choose(const std::vector<uint32_t>& buffer, int hits, bool second = false)
    {
        sorted.clear();
        return StagePicker::SortSelectedBuffer(buffer.data(), hits, second, sorted, pickSprites);
    }

    std::vector<ZTSprite*> pickSprites;
    std::vector<SelectionHit> sorted;
};

TEST_F(HitOrderTest, DepthTestedObjectsNearestFirstAndControlTakesTheSecond)
{
    // Sorted by depth the names are 1 (300), 2 (600), 0 (900), so asking for the second gives 2.
    const auto buffer = records({{0, 900}, {1, 300}, {2, 600}});
    EXPECT_EQ(choose(buffer, 3), 1);
    ASSERT_EQ(sorted.size(), 3u);
    EXPECT_EQ(sorted[1].name, 2);
    EXPECT_EQ(sorted[2].name, 0);
    EXPECT_EQ(choose(buffer, 3, true), 2);
    EXPECT_EQ(choose(records({{0, 900}}), 1, true), 0)
        << "a single hit is taken even when asked for the second";
}

TEST_F(HitOrderTest, WithoutDepthTestingTheLaterDrawnWins)
{
    setDepthTest(2, false);
    EXPECT_EQ(choose(records({{0, 100}, {2, 900}}), 2), 2) << "one with, one without depth testing";
    setDepthTest(0, false);
    // The records are swapped compared with the call above, so the result cannot come from their
    // order in the buffer.
    EXPECT_EQ(choose(records({{2, 900}, {0, 100}}), 2), 2);
    setDepthTest(0, true);
    setDepthTest(2, true);
    EXPECT_EQ(choose(records({{0, 500}, {1, 500}}), 2), 1) << "equal depths: the later drawn";
}

TEST_F(HitOrderTest, UnsignedDepthsCompareAsUnsigned)
{
    // Read as a signed number, 0x90000000 would be negative and sort as nearest; unsigned it is
    // the farther one.
    EXPECT_EQ(choose(records({{0, 0x90000000u}, {1, 0x10000000u}}), 2), 1);
}

TEST_F(HitOrderTest, UnusableRecordsAndOverflowCountAsNoHit)
{
    // With three picked sprites the valid names are 0 to 2.
    EXPECT_EQ(choose(records({{7, 10}, {3, 20}}), 2), -1) << "names that index no picked sprite";
    EXPECT_EQ(choose(records({{7, 10}, {2, 20}}), 2), 2);
    EXPECT_EQ(choose(records({{0, 10}}), -1), -1) << "an overflowing pass reports a negative count";
    EXPECT_EQ(choose(records({}), 0), -1);
    pickSprites.clear();
    EXPECT_EQ(choose(records({{0, 10}}), 1), -1);
}

TEST(StagePickerBuffer, RecordsRunningPastTheBufferAreIgnored)
{
    std::vector<uint32_t> buffer(StagePicker::kSelectBufferSize, 0);
    buffer[0] = 1000; // claims more names than the buffer holds
    EXPECT_EQ(StagePicker::NearestRecordName(buffer.data(), 1), -1);
    EXPECT_EQ(StagePicker::NearestRecordName(buffer.data(), 500), -1);
}

TEST(StagePickerBuffer, FacePickAnswersTheNearestRecord)
{
    const auto buffer = records({{3000, 500}, {uint32_t(StagePicker::kOutsideFaceName), 700}, {1000, 200}});
    EXPECT_EQ(StagePicker::NearestRecordName(buffer.data(), 3), 1000);
    // The outside face at 100 lies in front of face 3000 at 500, so its own name is returned and
    // not the face behind it.
    const auto blocked = records({{3000, 500}, {uint32_t(StagePicker::kOutsideFaceName), 100}});
    EXPECT_EQ(StagePicker::NearestRecordName(blocked.data(), 2), StagePicker::kOutsideFaceName);
    EXPECT_EQ(StagePicker::NearestRecordName(buffer.data(), 0), -1);
}

} // namespace
