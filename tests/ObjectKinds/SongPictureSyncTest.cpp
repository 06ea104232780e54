#include "ObjectKinds/SongPictureSync.h"
#include "Animation/PictureClock.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <vector>

namespace {

constexpr std::int64_t kMs = 1000000;
constexpr std::int64_t kPeriod = 1000000000 / 60;
constexpr double kFrame = 1.0 / 60.0;

// A stage that shows frame f at f periods plus its drawing time, and a song tied to a frame whose sound is
// heard off the picture by a given amount at each frame shown.
class SongPictureSyncTest : public ::testing::Test
{
protected:
    static constexpr std::int64_t kDrawing = 30 * kMs;

    std::int64_t shownAt(int frame) const { return frame * kPeriod + kDrawing; }

    // Shows `frame` and asks the song once, the sound heard `away` seconds off its due time.
    std::optional<double> showAndAsk(int frame, double away)
    {
        picture.frameShown(frame, shownAt(frame));
        const double due = soundAtTie + (frame - tieFrame) * kFrame;
        return sync.placement(due + away, picture, shownAt(frame));
    }

    PictureClock picture;
    SongPictureSync sync;
    int tieFrame = 100;
    double soundAtTie = 2.5;
};

TEST_F(SongPictureSyncTest, ASoundThatStaysAwayIsPlacedWhereThePictureStands)
{
    struct Case
    {
        const char* name;
        std::vector<double> away; // at successive frames
        int placedAt;             // index of the frame at which it is placed, -1 never
    };
    const double ahead = 2.0 * kFrame;
    const Case cases[] = {
        {"in time", {0.0, 0.01, -0.01, 0.016, -0.016, 0.0}, -1},
        {"ahead by two frames", {ahead, ahead, ahead, ahead}, 2},
        {"behind by two frames", {-ahead, -ahead, -ahead}, 2},
        {"one late frame", {0.0, ahead, 0.0, ahead, ahead, 0.0}, -1},
        {"ahead, then behind", {ahead, ahead, -ahead, -ahead, -ahead}, 4},
    };
    for (const Case& c : cases) {
        SongPictureSync fresh;
        sync = fresh;
        picture.forget();
        sync.tie(soundAtTie, tieFrame);
        int placedAt = -1;
        for (std::size_t i = 0; i < c.away.size() && placedAt < 0; ++i) {
            const int frame = tieFrame + static_cast<int>(i);
            if (const std::optional<double> due = showAndAsk(frame, c.away[i])) {
                placedAt = static_cast<int>(i);
                EXPECT_NEAR(*due, soundAtTie + i * kFrame, 1e-6) << c.name;
            }
        }
        EXPECT_EQ(placedAt, c.placedAt) << c.name;
    }
}

TEST_F(SongPictureSyncTest, NothingIsPlacedWithoutATieOrAPicture)
{
    EXPECT_FALSE(sync.placement(10.0, picture, 0));
    sync.tie(soundAtTie, tieFrame);
    // The picture has shown nothing yet.
    for (int i = 0; i < SongPictureSync::kFramesBeforePlacing; ++i)
        EXPECT_FALSE(sync.placement(10.0, picture, shownAt(tieFrame + i)));
    sync.untie();
    for (int i = 0; i < SongPictureSync::kFramesBeforePlacing + 1; ++i)
        EXPECT_FALSE(showAndAsk(tieFrame + i, 1.0));
}

// A song tied when the clock reached a frame is due with that frame on the screen, which comes later.
TEST_F(SongPictureSyncTest, TheTieHoldsWhenTheFrameIsShownNotWhenItIsDrawn)
{
    for (int frame = 90; frame < 100; ++frame)
        picture.frameShown(frame, shownAt(frame));
    // Drawn at its own period, shown kDrawing later: heard with the clock, the sound is kDrawing ahead.
    sync.tie(soundAtTie, tieFrame);
    std::optional<double> due;
    for (int frame = tieFrame; frame < tieFrame + SongPictureSync::kFramesBeforePlacing && !due; ++frame) {
        picture.frameShown(frame, shownAt(frame));
        const double heardWithClock = soundAtTie + (shownAt(frame) - tieFrame * kPeriod) * 1e-9;
        due = sync.placement(heardWithClock, picture, shownAt(frame));
    }
    ASSERT_TRUE(due);
    EXPECT_NEAR(*due, soundAtTie + (SongPictureSync::kFramesBeforePlacing - 1) * kFrame, 1e-6);
}

// After its end the sound starts again from its start offset and keeps the pace it had.
TEST_F(SongPictureSyncTest, ARepeatFollowsTheEndOfTheSound)
{
    sync.tie(soundAtTie, tieFrame);
    const double end = 3.0;
    const double startAt = 0.5;
    sync.repeated(end, startAt);
    soundAtTie -= end - startAt;
    for (int i = 0; i < 5; ++i)
        EXPECT_FALSE(showAndAsk(tieFrame + i, 0.0)) << i;
}

// The picture loops while the sound plays through: from then on the sound is followed from where it is.
TEST_F(SongPictureSyncTest, ALoopOfThePictureTiesTheSoundWhereItIs)
{
    sync.tie(soundAtTie, tieFrame);
    for (int i = 0; i < 3; ++i)
        EXPECT_FALSE(showAndAsk(tieFrame + i, 0.0));
    // Frame 0 comes after frame 102; the sound goes on at 2.5 + 3 frames, a second away from any frame 0.
    const double heard = soundAtTie + 3 * kFrame;
    const std::int64_t loopNs = shownAt(103);
    picture.frameShown(0, loopNs);
    EXPECT_FALSE(sync.placement(heard, picture, loopNs));
    for (int frame = 1; frame < 6; ++frame) {
        const std::int64_t ns = loopNs + frame * kPeriod;
        picture.frameShown(frame, ns);
        EXPECT_FALSE(sync.placement(heard + frame * kFrame, picture, ns)) << frame;
    }
    // And it is still kept there.
    std::optional<double> due;
    for (int frame = 6; frame < 6 + SongPictureSync::kFramesBeforePlacing && !due; ++frame) {
        const std::int64_t ns = loopNs + frame * kPeriod;
        picture.frameShown(frame, ns);
        due = sync.placement(heard + frame * kFrame + 0.1, picture, ns);
    }
    ASSERT_TRUE(due);
    EXPECT_NEAR(*due, heard + (6 + SongPictureSync::kFramesBeforePlacing - 1) * kFrame, 1e-6);
}

} // namespace
