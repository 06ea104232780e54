#include "Platform/Media/PictureEncodeThread.h"

#include <gtest/gtest.h>

#include <QStringList>

extern "C" {
#include <libavutil/frame.h>
#include <libavutil/pixfmt.h>
}

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

constexpr int kEncodedPictureWidth = 64;
constexpr int kEncodedPictureHeight = 16;

// Fills a picture with the number of its frame, so that the encoder can tell a picture written over while it
// waited from the one it was given.
void fillWithFrameNumber(AVFrame* picture, int frame)
{
    for (int y = 0; y < kEncodedPictureHeight; ++y)
        std::memset(picture->data[0] + y * picture->linesize[0], frame % 256, kEncodedPictureWidth);
    picture->pts = frame;
}

bool holdsFrameNumber(const AVFrame* picture, int frame)
{
    for (int y = 0; y < kEncodedPictureHeight; ++y) {
        const std::uint8_t* row = picture->data[0] + y * picture->linesize[0];
        if (std::any_of(row, row + kEncodedPictureWidth,
                        [frame](std::uint8_t value) { return value != frame % 256; }))
            return false;
    }
    return true;
}

// Many more frames than pictures go through, each seen by the encoder whole and in order, and stopping
// encodes the frames still queued.
TEST(PictureEncodeThreadTest, EveryFrameReachesTheEncoderWholeAndInOrder)
{
    constexpr int kFrames = 300;
    std::vector<int> seen;
    int damaged = 0;
    PictureEncodeThread thread;
    ASSERT_TRUE(thread.start(AV_PIX_FMT_GRAY8, kEncodedPictureWidth, kEncodedPictureHeight,
                             [&](AVFrame* picture, QString*) {
                                 if (!holdsFrameNumber(picture, int(picture->pts)))
                                     ++damaged;
                                 seen.push_back(int(picture->pts));
                                 return true;
                             }));
    for (int frame = 0; frame < kFrames; ++frame) {
        fillWithFrameNumber(thread.nextPicture(), frame);
        EXPECT_TRUE(thread.encodeNext().isEmpty());
    }
    thread.stop();
    ASSERT_EQ(int(seen.size()), kFrames);
    for (int frame = 0; frame < kFrames; ++frame)
        ASSERT_EQ(seen[size_t(frame)], frame);
    EXPECT_EQ(damaged, 0);
}

// A frame the encoder fails on is reported once, by a later hand-over or by the drain, whichever comes
// first, and the frames after it are still encoded.
TEST(PictureEncodeThreadTest, AFailureIsReportedOnceAndTheFramesAfterItGoOn)
{
    constexpr int kFrames = 12;
    constexpr int kFailing = 5;
    int encoded = 0;
    PictureEncodeThread thread;
    ASSERT_TRUE(thread.start(AV_PIX_FMT_GRAY8, kEncodedPictureWidth, kEncodedPictureHeight,
                             [&](AVFrame* picture, QString* error) {
                                 if (picture->pts == kFailing) {
                                     *error = QStringLiteral("frame %1 refused").arg(picture->pts);
                                     return false;
                                 }
                                 ++encoded;
                                 return true;
                             }));
    QStringList reported;
    for (int frame = 0; frame < kFrames; ++frame) {
        fillWithFrameNumber(thread.nextPicture(), frame);
        if (const QString error = thread.encodeNext(); !error.isEmpty())
            reported << error;
    }
    if (const QString error = thread.drain(); !error.isEmpty())
        reported << error;
    EXPECT_TRUE(thread.drain().isEmpty());
    EXPECT_EQ(reported, QStringList{"frame 5 refused"});
    EXPECT_EQ(encoded, kFrames - 1);
}

} // namespace
