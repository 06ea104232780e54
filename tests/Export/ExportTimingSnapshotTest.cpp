/*
 * Stretches a small sprite tree's timing as an export does, restores it, and checks that nothing
 * was left changed. The fixture sets the tree and the clock globals, and state() records the
 * sprites so that before and after can be compared by index. Other tests check the stretched
 * values and the repainting of the bars.
 */
#include "Export/ExportTimingSnapshot.h"
#include "Animation/PlaybackClockGlobals.h"
#include "Animation/SpriteTreeViews.h"
#include "DocumentTreeFixture.h"
#include "Export/ExportFramePlan.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace SpriteFixtures;

namespace {

struct SpriteState
{
    float start;
    float duration;
    Dict dict;
    SpriteValueTables tables;
};

bool sameBits(float a, float b)
{
    // Compares the bits, not the values: unlike == it tells -0.0 from 0.0, and unlike
    // EXPECT_FLOAT_EQ it allows no rounding.
    return std::memcmp(&a, &b, sizeof a) == 0;
}

class ExportTimingSnapshotTest : public DocumentTreeFixture
{
protected:
    void SetUp() override
    {
        DocumentTreeFixture::SetUp();
        // Starts and durations whose stretched values are no whole frames; curves with keys between frames.
        load(
            {leaf("A", 13, 131, Dict{{"kTimeGenPosX", curveThrough({{0, 1}, {17, 5}, {131, -3}}).toValue()}}),
             folder("F",
                    {leaf("B", 41, 77, Dict{{"kTimeGenVolu", curveThrough({{0, 255}, {77, 0}}).toValue()}}),
                     leaf("C", 0, 799)})});
        gEndTime = 799;
        gPlayBackTime = 123;
    }

    std::vector<SpriteState> state() const
    {
        std::vector<SpriteState> states;
        for (ZTSprite* sprite : tree->SpritesDescendentOfItem(tree->rootNode()))
            states.push_back(
                {sprite->start(), sprite->duration(), sprite->GetDict(), sprite->mParametersCode()});
        return states;
    }
};

TEST_F(ExportTimingSnapshotTest, StretchAndRestoreGiveBackEveryBitAtEveryRate)
{
    // Taken once for all eight passes, so an error left by one restore shows in the later ones
    // too.
    const std::vector<SpriteState> before = state();
    for (const double rate : {29.97, 25.0, 24.0, 30.0}) {
        for (const int blur : {1, 8}) {
            const ExportFramePlan plan(0, gEndTime, rate, blur);
            ExportTimingSnapshot snapshot(*tree);
            snapshot.stretch(plan.resampleFactor);
            // The end time is cut to a whole frame: a factor of 0.5 makes 399.5 into 399, and
            // dividing back would give 798, not 799.
            ASSERT_EQ(gEndTime, int(799 * plan.resampleFactor));
            // Without a real change here, a restore that did nothing would pass the comparisons
            // below.
            ASSERT_NE(tree->SpritesDescendentOfItem(tree->rootNode())[0]->start(), before[0].start);
            gPlayBackTime = 5000;
            snapshot.restore();

            const std::vector<SpriteState> after = state();
            ASSERT_EQ(after.size(), before.size());
            for (size_t i = 0; i < after.size(); ++i) {
                EXPECT_TRUE(sameBits(after[i].start, before[i].start))
                    << rate << "/" << blur << " sprite " << i;
                EXPECT_TRUE(sameBits(after[i].duration, before[i].duration)) << rate << "/" << blur;
                EXPECT_EQ(after[i].dict, before[i].dict) << rate << "/" << blur << " sprite " << i;
                EXPECT_EQ(after[i].tables, before[i].tables) << rate << "/" << blur << " sprite " << i;
            }
            EXPECT_EQ(gEndTime, 799);
            EXPECT_EQ(gPlayBackTime, 123);
        }
    }
}

TEST_F(ExportTimingSnapshotTest, StretchScalesStartsDurationsAndCurvesWithoutRounding)
{
    ExportTimingSnapshot snapshot(*tree);
    snapshot.stretch(2.5f);
    ZTSprite* a = tree->SpritesDescendentOfItem(tree->rootNode())[0];
    // A comes first in the list: 13 * 2.5 = 32.5 and 131 * 2.5 = 327.5.
    EXPECT_FLOAT_EQ(a->start(), 32.5f);
    EXPECT_FLOAT_EQ(a->duration(), 327.5f);
    // The key at local frame 17 is now at 42.5: the value there is the key's.
    gPlayBackTime = int(32.5f + 42.5f);
    // 32.5 + 42.5 is exactly 75, so the int play position meets the key without truncation.
    EXPECT_NEAR(a->GetTimeParameter(0), 5.0f, 0.2f);
    snapshot.restore();
}

} // namespace

// The bars view paints from the sprites' timing: once it is put back the bars must be painted again, or they
// stay drawn stretched after the run.
TEST_F(ExportTimingSnapshotTest, TheBarsArePaintedAgainOnceTheTimingIsBack)
{
    struct BarRedraws : SpriteTreeViews
    {
        int count = 0;
        void RedrawBars() override { ++count; }
    } views;
    SpriteTreeViews::install(&views);
    ExportTimingSnapshot snapshot(*tree);
    snapshot.stretch(4.0f);
    // Read after stretch(), so that only redraws made during restore() can raise the count.
    const int whileStretched = views.count;
    snapshot.restore();
    EXPECT_GT(views.count, whileStretched);
    // views is a local, so it must be uninstalled before the test returns.
    SpriteTreeViews::install(nullptr);
}
