#include "ImageComparison.h"
#include "MediaFixtures.h"
#include "Platform/Media/AudioPlayhead.h"
#include "Platform/Media/AudioSampleQueue.h"
#include "Platform/Media/AudioTrackDecoder.h"
#include "Platform/Media/MoviePlayer.h"
#include "Platform/Media/VideoFrameDecoder.h"
#include "QtTestEnvironment.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <memory>
#include <numeric>
#include <thread>
#include <vector>

static auto* const gMediaDecodingEnvironment =
    ::testing::AddGlobalTestEnvironment(new QtTestEnvironment(QtTestEnvironment::Kind::Core));

namespace {

// One movie for the whole suite: 4 s of 320 x 240 at 25 frames per second, a key frame every 30 frames
// (so that most seeks land between key frames), with a 440 Hz tone.
class MediaDecodingTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        folder = new QTemporaryDir();
        moviePath = MediaFixtures::makeMovie(folder->path(), "frames.mov", QSize(320, 240), 25, 4.0, 30);
    }
    static void TearDownTestSuite()
    {
        delete folder;
        folder = nullptr;
    }
    void SetUp() override { ASSERT_FALSE(moviePath.isEmpty()) << "ffmpeg could not make the test movie"; }

    static QImage frameImage(const std::vector<std::uint8_t>& pixels, QSize size, int rowBytes)
    {
        return QImage(pixels.data(), size.width(), size.height(), rowBytes, QImage::Format_ARGB32).copy();
    }

    static inline QTemporaryDir* folder = nullptr;
    static inline QString moviePath;
};

// A mono 16-bit PCM WAV of `samples` samples of silence at `rate` Hz.
QString writeSilentWav(const QString& path, std::uint32_t rate, std::uint32_t samples)
{
    QByteArray bytes;
    const auto put32 = [&bytes](std::uint32_t value) {
        for (int shift = 0; shift < 32; shift += 8)
            bytes.append(char((value >> shift) & 0xFF));
    };
    const auto put16 = [&bytes](std::uint16_t value) {
        bytes.append(char(value & 0xFF));
        bytes.append(char(value >> 8));
    };
    bytes.append("RIFF");
    put32(36 + samples * 2);
    bytes.append("WAVEfmt ");
    put32(16);
    put16(1);
    put16(1);
    put32(rate);
    put32(rate * 2);
    put16(2);
    put16(16);
    bytes.append("data");
    put32(samples * 2);
    bytes.append(QByteArray(int(samples * 2), '\0'));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        return QString();
    return path;
}

TEST(AudioSampleQueueTest, KeepsOrderAcrossTheWrapAndRefusesWhatDoesNotFit)
{
    AudioSampleQueue queue(8);
    const std::int16_t first[6] = {1, 2, 3, 4, 5, 6};
    EXPECT_EQ(queue.push(first, 6), 6u);
    std::int16_t out[8] = {};
    EXPECT_EQ(queue.pop(out, 4), 4u);
    const std::int16_t second[8] = {7, 8, 9, 10, 11, 12, 13, 14};
    EXPECT_EQ(queue.push(second, 8), 6u) << "only the free room is taken";
    EXPECT_EQ(queue.queued(), 8u);
    EXPECT_EQ(queue.pop(out, 8), 8u);
    const std::vector<std::int16_t> expected{5, 6, 7, 8, 9, 10, 11, 12};
    EXPECT_EQ(std::vector<std::int16_t>(out, out + 8), expected);
    EXPECT_EQ(queue.pop(out, 8), 0u);
}

TEST(AudioSampleQueueTest, DiscardDropsOnlyWhatWasQueuedBeforeIt)
{
    AudioSampleQueue queue(16);
    const std::int16_t old[4] = {1, 2, 3, 4};
    queue.push(old, 4);
    queue.discardQueued();
    EXPECT_EQ(queue.queued(), 0u);
    const std::int16_t fresh[2] = {9, 10};
    queue.push(fresh, 2);
    std::int16_t out[8] = {};
    ASSERT_EQ(queue.pop(out, 8), 2u);
    EXPECT_EQ(out[0], 9);
    EXPECT_EQ(out[1], 10);
    EXPECT_EQ(queue.consumedCount(), 6u);
    EXPECT_EQ(queue.playedCount(), 2u) << "what was dropped is never heard";
}

// A device takes a block at a time and plays it in real time: between two takes what is heard moves on
// with the clock from where the device's buffer stood, never past what it took.
TEST(AudioPlayheadTest, ADeviceIsHeardInRealTimeBetweenItsTakes)
{
    constexpr double kRate = 1000.0; // samples a second
    constexpr std::int64_t kSecond = 1000000000;
    AudioSampleQueue queue(10000);
    std::vector<std::int16_t> samples(3000);
    queue.push(samples.data(), samples.size());
    AudioPlayhead playhead;
    playhead.setDeviceLatency(400);
    std::vector<std::int16_t> taken(1000);
    queue.pop(taken.data(), taken.size());
    EXPECT_EQ(playhead.heard(queue, 5 * kSecond, kRate), 600u) << "before a take: what it took less its buffer";

    // It holds 500 samples once it has the 1000 it took at 10 s.
    playhead.deviceTook(queue.playedCount(), 500, 10 * kSecond);
    const struct
    {
        std::int64_t atNs;
        std::uint64_t heard;
    } cases[] = {{10 * kSecond, 500},
                 {10 * kSecond + kSecond / 10, 600},
                 {10 * kSecond + kSecond / 2, 1000},
                 {12 * kSecond, 1000},
                 {9 * kSecond, 500}};
    for (const auto& c : cases)
        EXPECT_EQ(playhead.heard(queue, c.atNs, kRate), c.heard) << c.atNs;

    // A restart forgets the takes of the run before.
    playhead.setDeviceLatency(100);
    EXPECT_EQ(playhead.heard(queue, 12 * kSecond, kRate), 900u);
}

// The producer may drop and refill faster than the consumer reads: what it drops holds its room until the
// consumer passes it, and the free space says so, so that a producer never mixes more than the queue takes.
TEST(AudioSampleQueueTest, DroppedSamplesHoldTheirRoomUntilTheConsumerPassesThem)
{
    AudioSampleQueue queue(8);
    const std::int16_t first[6] = {1, 2, 3, 4, 5, 6};
    queue.push(first, 6);
    queue.discardQueued();
    EXPECT_EQ(queue.queued(), 0u);
    EXPECT_EQ(queue.freeSpace(), 2u);
    const std::int16_t fresh[4] = {7, 8, 9, 10};
    EXPECT_EQ(queue.push(fresh, 4), 2u) << "a push takes what the free space said";
    EXPECT_EQ(queue.freeSpace(), 0u);
    std::int16_t out[8] = {};
    ASSERT_EQ(queue.pop(out, 8), 2u);
    EXPECT_EQ(out[0], 7);
    EXPECT_EQ(out[1], 8);
    EXPECT_EQ(queue.freeSpace(), 8u);
}

TEST(AudioSampleQueueTest, ConsumerThreadSeesEverySampleInOrder)
{
    AudioSampleQueue queue(64);
    constexpr int kTotal = 200000;
    std::atomic<bool> orderKept{true};
    std::thread consumer([&] {
        std::int16_t buffer[17];
        int expected = 0;
        while (expected < kTotal) {
            const std::size_t count = queue.pop(buffer, 17);
            for (std::size_t i = 0; i < count; ++i, ++expected)
                if (buffer[i] != static_cast<std::int16_t>(expected))
                    orderKept = false;
        }
    });
    std::vector<std::int16_t> chunk(13);
    for (int next = 0; next < kTotal;) {
        const int count = std::min<int>(13, kTotal - next);
        for (int i = 0; i < count; ++i)
            chunk[i] = static_cast<std::int16_t>(next + i);
        next += static_cast<int>(queue.push(chunk.data(), count));
    }
    consumer.join();
    EXPECT_TRUE(orderKept);
}

// A header may claim a rate far below any sound's: resampled to the output's rate, each of its frames would
// grow by the ratio of the two rates (a frame of a thousand samples at 1 Hz into tens of millions). Such a
// file is refused with its rate; sound at the lowest rates in use still plays.
TEST_F(MediaDecodingTest, SoundAtARateBelowAnySoundsIsRefusedWithTheRate)
{
    struct Case
    {
        std::uint32_t rate;
        bool opens;
    };
    for (const Case& c : {Case{1, false}, Case{999, false}, Case{4000, true}, Case{8000, true}}) {
        SCOPED_TRACE(c.rate);
        const QString path =
            writeSilentWav(folder->path() + QStringLiteral("/rate%1.wav").arg(c.rate), c.rate, 20000);
        ASSERT_FALSE(path.isEmpty());
        AudioTrackDecoder decoder;
        QString error;
        ASSERT_EQ(decoder.open(path, &error), c.opens) << error.toStdString();
        if (!c.opens) {
            EXPECT_TRUE(error.contains(path)) << error.toStdString();
            EXPECT_TRUE(error.contains(QStringLiteral("%1 Hz").arg(c.rate))) << error.toStdString();
            continue;
        }
        ASSERT_TRUE(decoder.setOutputFormat(48000, 2));
        std::vector<std::int16_t> samples;
        while (decoder.decodeInto(samples)) {
        }
        EXPECT_NEAR(samples.size() / 2.0 / 48000.0, 20000.0 / c.rate, 0.05);
    }
}

TEST_F(MediaDecodingTest, SizeDurationAndTimeScaleAgreeWithFfprobe)
{
    VideoFrameDecoder decoder;
    QString error;
    ASSERT_TRUE(decoder.open(moviePath, &error)) << error.toStdString();
    EXPECT_EQ(decoder.naturalSize(), MediaFixtures::probedSize(moviePath));
    EXPECT_NEAR(decoder.durationSeconds(), MediaFixtures::probedDuration(moviePath), 1e-3);
    EXPECT_GT(decoder.timeScale(), 0);
}

// Each row is a time asked for, in the order asked (jumps back, small steps on, jumps across key frames),
// and the start of the frame that shows at that time.
TEST_F(MediaDecodingTest, FrameAtEachTimeMatchesTheFrameFfmpegExtracts)
{
    struct Row
    {
        double seconds;
        double frameStart;
    };
    const Row rows[] = {{0.0, 0.0},  {2.52, 2.52}, {1.0, 1.0}, {1.01, 1.0}, {1.04, 1.04},
                        {1.1, 1.08}, {3.96, 3.96}, {0.4, 0.4}, {2.0, 2.0},  {9.0, 3.96}};
    VideoFrameDecoder decoder;
    ASSERT_TRUE(decoder.open(moviePath, nullptr));
    const QSize size = decoder.naturalSize();
    const int rowBytes = 512 * 4;
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(rowBytes) * 256);
    decoder.setOutput(pixels.data(), rowBytes);
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << "time " << row.seconds);
        decoder.showFrameAt(row.seconds);
        EXPECT_NEAR(decoder.shownFrameTime(), row.frameStart, 1e-6);
        const QImage reference = MediaFixtures::referenceFrame(moviePath, row.frameStart, folder->path());
        ASSERT_FALSE(reference.isNull());
        EXPECT_TRUE(ImageComparison::imagesMatch(frameImage(pixels, size, rowBytes), reference, 12));
    }
}

// A caller sizes its buffer for the picture exactly, rows packed: nothing may be written past it, whatever
// the width (the converter writes some widths in blocks longer than the row).
TEST_F(MediaDecodingTest, FramesOfEveryWidthStayInsideABufferOfTheirExactSize)
{
    constexpr std::uint8_t kGuard = 0xAB;
    constexpr std::size_t kGuardBytes = 256;
    for (const QSize size : {QSize(24, 16), QSize(40, 16), QSize(1000, 16), QSize(18, 10), QSize(320, 240)}) {
        SCOPED_TRACE(testing::Message() << size.width() << " x " << size.height());
        const QString path = MediaFixtures::makeMovie(folder->path(), QString("w%1.mov").arg(size.width()), size,
                                                      25, 0.2, 5, false);
        VideoFrameDecoder decoder;
        ASSERT_TRUE(decoder.open(path, nullptr));
        ASSERT_EQ(decoder.naturalSize(), size);
        const int rowBytes = size.width() * 4;
        const std::size_t pictureBytes = static_cast<std::size_t>(rowBytes) * size.height();
        std::vector<std::uint8_t> pixels(pictureBytes + kGuardBytes, kGuard);
        decoder.setOutput(pixels.data(), rowBytes);
        ASSERT_TRUE(decoder.showFrameAt(0.0));
        EXPECT_EQ(std::count(pixels.begin() + pictureBytes, pixels.end(), kGuard), kGuardBytes);
        const QImage reference = MediaFixtures::referenceFrame(path, 0.0, folder->path());
        ASSERT_FALSE(reference.isNull());
        EXPECT_TRUE(ImageComparison::imagesMatch(frameImage(pixels, size, rowBytes), reference, 12));
    }
}

TEST_F(MediaDecodingTest, SameFrameTwiceDoesNotRedraw)
{
    VideoFrameDecoder decoder;
    ASSERT_TRUE(decoder.open(moviePath, nullptr));
    std::vector<std::uint8_t> pixels(320 * 4 * 240);
    decoder.setOutput(pixels.data(), 320 * 4);
    EXPECT_TRUE(decoder.showFrameAt(1.0));
    EXPECT_FALSE(decoder.showFrameAt(1.02)) << "1.02 s still shows the frame of 1.0 s";
    EXPECT_TRUE(decoder.showFrameAt(1.04));
}

// Frame after frame of one movie goes through one pixel converter, whatever the picture's format: the
// full-range formats of MJPEG movies once made a new converter for every frame.
TEST_F(MediaDecodingTest, OneConverterServesEveryFrameOfAMovie)
{
    const QString mjpeg = folder->path() + "/frames-mjpeg.mov";
    ASSERT_TRUE(MediaFixtures::ffmpeg(
        {"-f", "lavfi", "-i", "testsrc2=size=160x120:rate=25:duration=1", "-c:v", "mjpeg", mjpeg}));
    for (const QString& path : {moviePath, mjpeg}) {
        SCOPED_TRACE(path.toStdString());
        VideoFrameDecoder decoder;
        ASSERT_TRUE(decoder.open(path, nullptr));
        const QSize size = decoder.naturalSize();
        const int rowBytes = size.width() * 4;
        std::vector<std::uint8_t> pixels(static_cast<std::size_t>(rowBytes) * size.height());
        decoder.setOutput(pixels.data(), rowBytes);
        for (int frame = 0; frame < 12; ++frame)
            ASSERT_TRUE(decoder.showFrameAt(frame / 25.0)) << frame;
        EXPECT_EQ(decoder.converterSetups(), 1);
        const QImage reference = MediaFixtures::referenceFrame(path, 11 / 25.0, folder->path());
        ASSERT_FALSE(reference.isNull());
        EXPECT_TRUE(ImageComparison::imagesMatch(frameImage(pixels, size, rowBytes), reference, 12));
    }
}

TEST_F(MediaDecodingTest, DamagedAndTruncatedMoviesFailOrDecodeWithoutCrashing)
{
    const QString truncated = MediaFixtures::truncatedCopy(moviePath, 0.4, folder->path() + "/truncated.mov");
    const QString headerOnly = MediaFixtures::truncatedCopy(moviePath, 0.001, folder->path() + "/stub.mov");
    const QString damaged = MediaFixtures::damagedCopy(moviePath, 0.3, 4000, folder->path() + "/damaged.mov");
    const QString missing = folder->path() + "/missing.mov";
    for (const QString& path : {truncated, headerOnly, damaged, missing}) {
        SCOPED_TRACE(path.toStdString());
        VideoFrameDecoder decoder;
        QString error;
        if (!decoder.open(path, &error)) {
            EXPECT_TRUE(error.contains(path)) << error.toStdString();
            continue;
        }
        std::vector<std::uint8_t> pixels(320 * 4 * 240);
        decoder.setOutput(pixels.data(), 320 * 4);
        for (double seconds : {0.0, 3.0, 1.5, 3.9})
            decoder.showFrameAt(seconds);
    }
}

// Picture packets that never decode are given up on within a bounded number of packets, with a reason naming
// the file: the whole file was read for the first frame. Good frames behind more garbage than the bound show
// that the search stopped before them; the sound of such a movie still plays.
TEST_F(MediaDecodingTest, AMovieWhosePicturePacketsNeverDecodeIsRefusedWithoutReadingItAll)
{
    // Motion JPEG: the container gives the picture's size, so the movie opens however its packets read.
    const QString movie = folder->path() + "/many.mov";
    ASSERT_TRUE(MediaFixtures::ffmpeg({"-f", "lavfi", "-i", "testsrc2=size=16x16:rate=100:duration=12", "-f",
                                       "lavfi", "-i", "sine=frequency=440:duration=12", "-c:v", "mjpeg",
                                       "-pix_fmt", "yuvj420p", "-c:a", "aac", movie}));
    const struct
    {
        const char* name;
        int garbledPackets;
    } cases[] = {{"garbled-all.mov", -1}, {"garbled-lead.mov", 1100}};
    for (const auto& each : cases) {
        SCOPED_TRACE(each.name);
        const QString garbled =
            MediaFixtures::garbledPictureCopy(movie, each.garbledPackets, folder->path() + '/' + each.name);
        ASSERT_FALSE(garbled.isEmpty());
        VideoFrameDecoder decoder;
        QString error;
        EXPECT_FALSE(decoder.open(garbled, &error));
        EXPECT_TRUE(error.contains(garbled) && error.contains("picture")) << error.toStdString();

        MoviePlayer player;
        ASSERT_TRUE(player.open(garbled, &error)) << error.toStdString();
        EXPECT_FALSE(player.hasVideo());
        AudioTrackDecoder sound;
        ASSERT_TRUE(sound.open(garbled, &error)) << error.toStdString();
        ASSERT_TRUE(sound.setOutputFormat(44100, 2));
        std::vector<std::int16_t> samples;
        while (samples.size() < 44100 * 2 * 11 && sound.decodeInto(samples)) {
        }
        EXPECT_GE(samples.size(), 44100u * 2 * 11);
    }
}

TEST_F(MediaDecodingTest, PictureSizeBeyondTheLimitIsRefusedBeforeAnyBufferIsMade)
{
    const QString wide = folder->path() + "/wide.mov";
    ASSERT_TRUE(MediaFixtures::ffmpeg({"-f", "lavfi", "-i", "color=size=9000x2:duration=0.04:rate=25", "-c:v",
                                       "rawvideo", "-pix_fmt", "gray", wide}));
    VideoFrameDecoder decoder;
    QString error;
    EXPECT_FALSE(decoder.open(wide, &error));
    EXPECT_TRUE(error.contains("9000 x 2")) << error.toStdString();
    EXPECT_TRUE(error.contains(wide));
}

TEST_F(MediaDecodingTest, SoundAfterASeekIsTheToneResampledToTheOutputRate)
{
    AudioTrackDecoder decoder;
    QString error;
    ASSERT_TRUE(decoder.open(moviePath, &error)) << error.toStdString();
    ASSERT_TRUE(decoder.setOutputFormat(48000, 2));
    decoder.seek(1.0);
    std::vector<std::int16_t> samples;
    while (samples.size() < 48000 * 2 && decoder.decodeInto(samples)) {
    }
    ASSERT_GE(samples.size(), 48000u * 2);
    int crossings = 0;
    for (std::size_t i = 2; i < 48000 * 2; i += 2)
        if ((samples[i - 2] < 0) != (samples[i] < 0))
            ++crossings;
    EXPECT_NEAR(crossings / 2.0, 440.0, 3.0) << "one second of a 440 Hz tone";
    std::vector<std::int16_t> rest;
    while (decoder.decodeInto(rest)) {
    }
    const double total = (samples.size() + rest.size()) / 2.0 / 48000.0;
    EXPECT_NEAR(total, 3.0, 0.05) << "the three seconds after the seek";
}

TEST_F(MediaDecodingTest, APlayingMovieRunsOnItsClockAndItsSoundReachesTheAudioThread)
{
    MoviePlayer player;
    QString error;
    ASSERT_TRUE(player.open(moviePath, &error)) << error.toStdString();
    ASSERT_TRUE(player.hasVideo());
    ASSERT_TRUE(player.hasAudio());
    std::vector<std::uint8_t> pixels(320 * 4 * 240);
    player.setFrameBuffer(pixels.data(), 320 * 4);
    int framesDrawn = 0;
    player.setFrameDrawnCallback([&] { ++framesDrawn; });
    player.setCurrentTime(1.0);
    // The wall clock brackets play(): on a busy machine starting the sound output alone can take a while.
    QElapsedTimer wall;
    wall.start();
    player.play();
    const double startedWithin = wall.elapsed() / 1000.0;
    while ((wall.elapsed() < 400 || framesDrawn < 5) && wall.elapsed() < 10000) {
        player.task();
        QThread::msleep(16);
    }
    const double played = player.currentTime() - 1.0;
    const double elapsed = wall.elapsed() / 1000.0;
    player.stop();
    EXPECT_FALSE(player.isPlaying());
    EXPECT_GE(played, elapsed - startedWithin - 0.1);
    EXPECT_LE(played, elapsed + 0.1);
    EXPECT_GE(framesDrawn, 5);
    EXPECT_GT(player.soundSamplesConsumed(), 0u) << "the sink drained the queue on its own thread";
    const double stoppedAt = player.currentTime();
    QThread::msleep(50);
    EXPECT_EQ(player.currentTime(), stoppedAt) << "a stopped movie keeps its time";
}

// While the movie plays its picture is decoded on the worker: task() only copies the ready frame, which is
// the frame of its time, whole. Once stopped, the frame of the stopped time is decoded at once, exactly.
TEST_F(MediaDecodingTest, APlayingMovieIsDecodedOffTheTaskAndAStoppedOneExactlyInIt)
{
    MoviePlayer player;
    ASSERT_TRUE(player.open(moviePath, nullptr));
    const QSize size = player.naturalSize();
    const int rowBytes = 512 * 4;
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(rowBytes) * 256);
    player.setFrameBuffer(pixels.data(), rowBytes);
    int framesDrawn = 0;
    player.setFrameDrawnCallback([&] { ++framesDrawn; });
    player.setCurrentTime(1.0);
    player.task();
    EXPECT_EQ(player.framesDecodedInTask(), 1u);
    EXPECT_DOUBLE_EQ(player.drawnFrameTime(), 1.0);
    player.play();
    QElapsedTimer wall;
    wall.start();
    double lastDrawn = player.drawnFrameTime();
    bool timesOnlyMoveOn = true;
    bool framesNeverAheadOfTheClock = true;
    while ((wall.elapsed() < 400 || framesDrawn < 6) && wall.elapsed() < 10000) {
        player.task();
        timesOnlyMoveOn = timesOnlyMoveOn && player.drawnFrameTime() >= lastDrawn;
        framesNeverAheadOfTheClock =
            framesNeverAheadOfTheClock && player.drawnFrameTime() <= player.currentTime();
        lastDrawn = player.drawnFrameTime();
        QThread::msleep(16);
    }
    EXPECT_EQ(player.framesDecodedInTask(), 1u) << "no frame decoded inside task() while playing";
    EXPECT_GE(player.framesDecodedAhead(), 5u);
    EXPECT_GE(framesDrawn, 6);
    EXPECT_TRUE(timesOnlyMoveOn);
    EXPECT_TRUE(framesNeverAheadOfTheClock);
    EXPECT_GT(player.drawnFrameTime(), 1.0);
    const QImage playedReference =
        MediaFixtures::referenceFrame(moviePath, player.drawnFrameTime(), folder->path());
    ASSERT_FALSE(playedReference.isNull());
    EXPECT_TRUE(ImageComparison::imagesMatch(frameImage(pixels, size, rowBytes), playedReference, 12))
        << "the frame copied from the ring at " << player.drawnFrameTime();

    player.stop();
    player.task();
    // A machine busy enough to play the movie to its end stops it on its last frame.
    const double lastFrame = std::round(player.duration() * 25.0 - 1.0) / 25.0;
    const double stoppedFrame = std::min(std::floor(player.currentTime() * 25.0 + 1e-6) / 25.0, lastFrame);
    EXPECT_NEAR(player.drawnFrameTime(), stoppedFrame, 1e-6);
    const QImage stoppedReference = MediaFixtures::referenceFrame(moviePath, stoppedFrame, folder->path());
    ASSERT_FALSE(stoppedReference.isNull());
    EXPECT_TRUE(ImageComparison::imagesMatch(frameImage(pixels, size, rowBytes), stoppedReference, 12));
    for (const double seconds : {0.4, 2.52}) {
        player.setCurrentTime(seconds);
        player.task();
        EXPECT_NEAR(player.drawnFrameTime(), seconds, 1e-6) << "a seek after playing is exact";
    }
}

// The worker may be in the middle of a frame, or of a seek the clock's jump asked for, when the movie goes:
// closing it stops and joins the worker before the decoder and the frames are freed. Each row is how long
// the movie plays before it goes, and whether its clock jumps around meanwhile.
TEST_F(MediaDecodingTest, AMovieClosedWhilePlayingStopsItsWorkerFirst)
{
    struct Row
    {
        int playMilliseconds;
        bool jumps;
    };
    const Row rows[] = {{0, false}, {3, false}, {40, false}, {0, true}, {40, true}};
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << row.playMilliseconds << " ms, jumps " << row.jumps);
        std::vector<std::uint8_t> pixels(320 * 4 * 240);
        auto player = std::make_unique<MoviePlayer>();
        ASSERT_TRUE(player->open(moviePath, nullptr));
        player->setFrameBuffer(pixels.data(), 320 * 4);
        player->play();
        QElapsedTimer wall;
        wall.start();
        double jumpTo = 3.5;
        do {
            if (row.jumps) {
                player->setCurrentTime(jumpTo);
                jumpTo = 3.9 - jumpTo;
            }
            player->task();
        } while (wall.elapsed() < row.playMilliseconds);
        player.reset();
    }
}

TEST_F(MediaDecodingTest, AMovieThatPlaysToItsEndStopsThereAndIsDone)
{
    MoviePlayer player;
    ASSERT_TRUE(player.open(moviePath, nullptr));
    player.setCurrentTime(3.9);
    EXPECT_FALSE(player.isDone());
    player.play();
    QElapsedTimer wall;
    wall.start();
    while (player.isPlaying() && wall.elapsed() < 2000) {
        player.task();
        QThread::msleep(10);
    }
    EXPECT_FALSE(player.isPlaying());
    EXPECT_TRUE(player.isDone());
    EXPECT_DOUBLE_EQ(player.currentTime(), player.duration());
}

} // namespace
