/*
 * Checks how a per-frame volume table becomes held and ramped segments, and how silent or constant
 * tables are recognised. A span of n frames reads n + 1 entries, since each frame runs from one
 * entry to the next.
 */
#include "Export/VolumeEnvelope.h"

#include <gtest/gtest.h>

namespace {

// Lookup from inside gtest would not find this operator in the unnamed namespace, so the tests
// compare segments within EXPECT_TRUE.
bool operator==(const VolumeEnvelope::Segment& a, const VolumeEnvelope::Segment& b)
{
    return a.frames == b.frames && a.from == b.from && a.to == b.to;
}

TEST(VolumeEnvelopeTest, RunsAreHeldAndChangesRampOverOneFrameButTheLast)
{
    const std::vector<float> table{255, 255, 255, 128, 128, 0};
    const VolumeEnvelope envelope = VolumeEnvelope::fromTable(table, 0, 5);
    // The last change ramps over its whole run: 128, 128, 0 is one two-frame segment, hence 64 at
    // frame 4.
    const std::vector<VolumeEnvelope::Segment> expected{{2, 255, 255}, {1, 255, 128}, {2, 128, 0}};
    ASSERT_EQ(envelope.segments().size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i)
        EXPECT_TRUE(envelope.segments()[i] == expected[i]) << i;
    EXPECT_EQ(envelope.totalFrames(), 5);
    EXPECT_DOUBLE_EQ(envelope.volumeAt(1.0), 255.0);
    EXPECT_DOUBLE_EQ(envelope.volumeAt(2.5), 191.5);
    EXPECT_DOUBLE_EQ(envelope.volumeAt(4.0), 64.0);
    EXPECT_DOUBLE_EQ(envelope.volumeAt(9.0), 0.0);
}

TEST(VolumeEnvelopeTest, AnEnvelopeStartsAtTheFirstExportedEntry)
{
    const std::vector<float> table{0, 0, 300, 300, -4};
    const VolumeEnvelope envelope = VolumeEnvelope::fromTable(table, 2, 2);
    ASSERT_EQ(envelope.segments().size(), 1u);
    // Entries 2 to 4 are read and limited to 0..255: 300 becomes 255 and -4 becomes 0.
    EXPECT_TRUE(envelope.segments()[0] == (VolumeEnvelope::Segment{2, 255, 0}));
}

TEST(VolumeEnvelopeTest, SilentAndConstantVolumes)
{
    EXPECT_FALSE(VolumeEnvelope::isAudible({0, 0, 0}, 2));
    EXPECT_TRUE(VolumeEnvelope::isAudible({0, 0, 1}, 2));
    // An entry past the span does not count.
    EXPECT_FALSE(VolumeEnvelope::isAudible({0, 0, 1}, 1));
    EXPECT_EQ(VolumeEnvelope::constantVolume({255}, 800), 255);
    // The fraction is dropped, not rounded.
    EXPECT_EQ(VolumeEnvelope::constantVolume({200.7f, 200.7f}, 1), 200);
    EXPECT_EQ(VolumeEnvelope::constantVolume({}, 10), 0);
    EXPECT_FALSE(VolumeEnvelope::constantVolume({0, 255}, 1).has_value());
}

} // namespace
