#include "Platform/Media/SongMixer.h"
#include "MediaFixtures.h"
#include "Platform/Media/AudioPlayhead.h"
#include "Platform/Media/AudioSampleQueue.h"
#include "Platform/Media/SongVoice.h"
#include "Platform/Media/SoundOutput.h"
#include "QtTestEnvironment.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QThread>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>
#include <vector>

static auto* const gSongMixerEnvironment =
    ::testing::AddGlobalTestEnvironment(new QtTestEnvironment(QtTestEnvironment::Kind::Core));

namespace {

constexpr int kRate = 48000;
constexpr int kChannels = 2;

double rms(const std::vector<std::int16_t>& samples)
{
    double sum = 0.0;
    for (std::int16_t s : samples)
        sum += static_cast<double>(s) * s;
    return samples.empty() ? 0.0 : std::sqrt(sum / static_cast<double>(samples.size()));
}

TEST(SongMixerArithmetic, ScalesOnTheEightDotEightScaleAndSaturates)
{
    struct Case
    {
        std::int16_t sample;
        int volume;
        std::int32_t expected;
    };
    const Case cases[] = {
        {1000, 256, 1000}, {1000, 255, 996}, {1000, 128, 500},    {-1000, 128, -500},    {1000, 0, 0},
        {1000, 300, 1000}, {1000, -5, 0},    {32767, 256, 32767}, {-32768, 256, -32768},
    };
    for (const Case& c : cases) {
        std::int32_t accumulator = 0;
        SongMixer::addScaled(&accumulator, &c.sample, 1, c.volume);
        EXPECT_EQ(accumulator, c.expected) << c.sample << " at " << c.volume;
    }

    // Two loud voices add beyond 16 bits and are clipped, not wrapped.
    const std::int32_t sums[] = {40000, -40000, 12345, 32767, -32768};
    std::int16_t out[5];
    SongMixer::saturate(out, sums, 5);
    EXPECT_EQ(out[0], 32767);
    EXPECT_EQ(out[1], -32768);
    EXPECT_EQ(out[2], 12345);
    EXPECT_EQ(out[3], 32767);
    EXPECT_EQ(out[4], -32768);
}

// A 3 s tone of 1 kHz for the whole suite.
class SongMixerTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        folder = new QTemporaryDir();
        tonePath = MediaFixtures::makeTone(folder->path(), "tone.wav", 1000, 3.0);
    }
    static void TearDownTestSuite()
    {
        delete folder;
        folder = nullptr;
    }
    void SetUp() override { ASSERT_FALSE(tonePath.isEmpty()) << "ffmpeg could not make the tone"; }

    static std::vector<std::int16_t> mix(SongMixer& mixer, double seconds)
    {
        std::vector<std::int16_t> samples(static_cast<std::size_t>(seconds * kRate) * kChannels);
        mixer.mixInto(samples.data(), samples.size());
        return samples;
    }

    static inline QTemporaryDir* folder = nullptr;
    static inline QString tonePath;
};

TEST_F(SongMixerTest, AToneIsMixedAtItsVolume)
{
    SongMixer mixer(kRate, kChannels);
    SongVoice voice(mixer);
    ASSERT_TRUE(voice.open(tonePath, nullptr));
    EXPECT_NEAR(voice.duration(), 3.0, 0.01);
    voice.play();
    ASSERT_TRUE(voice.isPlaying());
    const double full = rms(mix(mixer, 0.5));
    // ffmpeg's sine is at 1/8 of full scale, each channel of the stereo copy 3 dB down: an RMS of 32767 / 16.
    EXPECT_NEAR(full, 32767.0 / 16.0, 30.0);

    voice.setVolume(127);
    EXPECT_NEAR(rms(mix(mixer, 0.5)) / full, 127.0 / 256.0, 0.01);
    voice.setVolume(0);
    EXPECT_EQ(rms(mix(mixer, 0.1)), 0.0);
    EXPECT_NEAR(voice.currentTime(), 1.1, 1e-6);
}

TEST_F(SongMixerTest, SeveralVoicesAreAddedAndAStoppedOneFallsSilent)
{
    SongMixer mixer(kRate, kChannels);
    SongVoice first(mixer);
    SongVoice second(mixer);
    ASSERT_TRUE(first.open(tonePath, nullptr));
    ASSERT_TRUE(second.open(tonePath, nullptr));
    first.play();
    second.play();
    EXPECT_EQ(mixer.voiceCount(), 2u);
    first.setVolume(128);
    second.setVolume(128);
    // In phase, two halves make one whole tone.
    EXPECT_NEAR(rms(mix(mixer, 0.25)), 32767.0 / 16.0, 30.0);
    second.stop();
    EXPECT_EQ(mixer.voiceCount(), 1u);
    EXPECT_NEAR(rms(mix(mixer, 0.25)), 32767.0 / 32.0, 20.0);
    first.stop();
    EXPECT_EQ(rms(mix(mixer, 0.1)), 0.0);
}

TEST_F(SongMixerTest, SeeksLandWhereAskedAndTheEndIsReported)
{
    SongMixer mixer(kRate, kChannels);
    SongVoice voice(mixer);
    ASSERT_TRUE(voice.open(tonePath, nullptr));
    voice.setCurrentTime(2.5);
    EXPECT_FALSE(voice.isDone());
    voice.play();
    const std::vector<std::int16_t> tail = mix(mixer, 1.0);
    EXPECT_TRUE(voice.isDone());
    // Half a second of sound, then silence.
    const auto half = static_cast<std::size_t>(0.49 * kRate) * kChannels;
    EXPECT_GT(rms({tail.begin(), tail.begin() + static_cast<std::ptrdiff_t>(half)}), 2000.0);
    EXPECT_EQ(rms({tail.end() - static_cast<std::ptrdiff_t>(half), tail.end()}), 0.0);

    voice.setCurrentTime(10.0);
    EXPECT_TRUE(voice.isDone());
    voice.setCurrentTime(0.0);
    EXPECT_FALSE(voice.isDone());
}

TEST_F(SongMixerTest, RewoundSamplesComeBackInOrder)
{
    SongMixer mixer(kRate, kChannels);
    SongVoice voice(mixer);
    ASSERT_TRUE(voice.open(tonePath, nullptr));
    ASSERT_TRUE(voice.prepare(kRate, kChannels));
    std::vector<std::int16_t> first(4800);
    ASSERT_EQ(voice.take(first.data(), first.size()), first.size());
    std::vector<std::int16_t> rest(2000);
    voice.take(rest.data(), rest.size());
    voice.rewind(2000);
    std::vector<std::int16_t> again(2000);
    voice.take(again.data(), again.size());
    EXPECT_EQ(again, rest);
    EXPECT_NEAR(voice.currentTime(), 6800.0 / (kRate * kChannels), 1e-9);
}

// A sound placed to begin a little after the next sample mixed: silence first, then the sound from its start.
TEST_F(SongMixerTest, ATimeBeforeTheStartIsSilenceBeforeTheSound)
{
    SongMixer mixer(kRate, kChannels);
    SongVoice voice(mixer);
    ASSERT_TRUE(voice.open(tonePath, nullptr));
    voice.setCurrentTime(-0.01);
    EXPECT_NEAR(voice.currentTime(), -0.01, 1e-9);
    EXPECT_FALSE(voice.isDone());
    voice.play();
    const std::vector<std::int16_t> samples = mix(mixer, 0.02);
    const std::size_t leadIn = static_cast<std::size_t>(0.01 * kRate) * kChannels;
    EXPECT_EQ(rms({samples.begin(), samples.begin() + static_cast<std::ptrdiff_t>(leadIn)}), 0.0);
    EXPECT_GT(rms({samples.begin() + static_cast<std::ptrdiff_t>(leadIn), samples.end()}), 2000.0);
    EXPECT_NEAR(voice.currentTime(), 0.01, 1e-9);

    // What was taken comes back in order, the silence with it.
    voice.rewind(samples.size());
    std::vector<std::int16_t> again(samples.size());
    voice.take(again.data(), again.size());
    EXPECT_EQ(again, samples);

    // A lead-in is bounded.
    voice.setCurrentTime(-1000.0);
    EXPECT_NEAR(voice.currentTime(), -SongVoice::kLongestLeadIn, 1e-9);
}

// Placing a voice again moves where it is mixed from, forward or back, and leaves the others where they are.
TEST_F(SongMixerTest, APlacedVoiceGoesOnFromItsNewTime)
{
    SongMixer mixer(kRate, kChannels);
    SongVoice moved(mixer);
    SongVoice kept(mixer);
    ASSERT_TRUE(moved.open(tonePath, nullptr));
    ASSERT_TRUE(kept.open(tonePath, nullptr));
    moved.play();
    kept.play();
    EXPECT_TRUE(mixer.isPlaced(moved));
    mix(mixer, 0.5);
    for (double to : {0.25, 1.75, -0.005}) {
        mixer.place(moved, to, 0);
        EXPECT_TRUE(mixer.isPlaced(moved)) << to;
        EXPECT_NEAR(moved.currentTime(), to, 1e-9) << to;
        const double keptBefore = kept.currentTime();
        mix(mixer, 0.1);
        EXPECT_NEAR(moved.currentTime(), to + 0.1, 1e-6) << to;
        EXPECT_NEAR(kept.currentTime(), keptBefore + 0.1, 1e-6) << to;
    }
    SongVoice idle(mixer);
    ASSERT_TRUE(idle.open(tonePath, nullptr));
    mixer.place(idle, 1.0, 0);
    EXPECT_FALSE(mixer.isMixing(idle));
    EXPECT_NEAR(idle.currentTime(), 0.0, 1e-9);
}

// A repeating voice goes on from its repeat time in the same run of samples: no silence between the end and
// the start again, and a rewind back across the repeat gives the same samples and times again.
TEST_F(SongMixerTest, ARepeatIsMixedWithoutAGapAndSurvivesARewind)
{
    SongMixer mixer(kRate, kChannels);
    SongVoice voice(mixer);
    ASSERT_TRUE(voice.open(tonePath, nullptr));
    voice.setRepeatFrom(2.0);
    voice.setCurrentTime(2.5);
    voice.play();
    EXPECT_FALSE(voice.isDone());
    const std::vector<std::int16_t> through = mix(mixer, 0.75);
    EXPECT_EQ(voice.repeats(), 1);
    EXPECT_NEAR(voice.currentTime(), 2.25, 1e-6);
    const std::size_t window = kRate / 100 * kChannels;
    for (std::size_t at = 0; at + window <= through.size(); at += window)
        EXPECT_GT(rms({through.begin() + static_cast<std::ptrdiff_t>(at),
                       through.begin() + static_cast<std::ptrdiff_t>(at + window)}),
                  2000.0)
            << "silence at " << at;

    // Back over the repeat (0.25 s after it, 0.3 s back), then forward again.
    const auto back = static_cast<std::size_t>(0.3 * kRate) * kChannels;
    voice.rewind(back);
    EXPECT_EQ(voice.repeats(), 0);
    EXPECT_NEAR(voice.currentTime(), 2.95, 1e-6);
    std::vector<std::int16_t> again(back);
    voice.take(again.data(), again.size());
    EXPECT_TRUE(std::equal(again.begin(), again.end(), through.end() - static_cast<std::ptrdiff_t>(back)));
    EXPECT_EQ(voice.repeats(), 1);
    EXPECT_NEAR(voice.currentTime(), 2.25, 1e-6);

    // Placed at its very end (or past it), it goes on from the repeat time.
    voice.setCurrentTime(10.0);
    const std::vector<std::int16_t> atTheEnd = mix(mixer, 0.1);
    EXPECT_GT(rms(atTheEnd), 2000.0);
    EXPECT_NEAR(voice.currentTime(), 2.1, 1e-6);

    voice.setRepeatFrom(std::nullopt);
    mix(mixer, 1.0);
    EXPECT_TRUE(voice.isDone());
}

TEST_F(SongMixerTest, TheOutputStartsAndItsSinkDrainsWhatIsPumped)
{
    SongMixer mixer;
    SongVoice voice(mixer);
    ASSERT_TRUE(voice.open(tonePath, nullptr));
    EXPECT_EQ(mixer.output(), nullptr);
    voice.play();
    ASSERT_NE(mixer.output(), nullptr);
    mixer.pump();
    const SoundOutput& output = *mixer.output();
    EXPECT_TRUE(output.isStarted());
    const auto lead = static_cast<std::size_t>(std::ceil(SongMixer::kLeadSeconds * output.sampleRate())) *
                      static_cast<std::size_t>(output.channelCount());
    EXPECT_GE(output.queue().queued() + 4096, lead);

    // The sink (a device, or the null sink at real-time rate) takes samples while the pump keeps up.
    QElapsedTimer clock;
    clock.start();
    while (output.queue().consumedCount() == 0 && clock.elapsed() < 5000) {
        mixer.pump();
        QThread::msleep(16);
    }
    EXPECT_GT(output.queue().consumedCount(), 0u);
    voice.stop();
    EXPECT_EQ(mixer.output(), nullptr);
}

// Songs placed one after another faster than the sink reads: each placement drops the queue and mixes the
// lead anew, and every voice is still heard at the time it was placed at, not ahead by sound that the full
// queue refused.
TEST_F(SongMixerTest, VoicesPlacedInARowAreEachHeardWhereTheyWerePlaced)
{
    SongMixer mixer;
    SongVoice first(mixer);
    SongVoice second(mixer);
    ASSERT_TRUE(first.open(tonePath, nullptr));
    ASSERT_TRUE(second.open(tonePath, nullptr));
    first.play();
    second.play();
    mixer.pump();
    // Every place well inside the 3 s tone: at its end a voice has nothing left to mix, and what is heard of
    // it is silence, not a time of its sound.
    // Each voice is heard going on from its placement, which takes longer on a busy machine: its time may be
    // ahead by that much, never by the sound the full queue refused.
    for (int round = 0; round < 3; ++round) {
        const double firstTo = 0.5 + 0.5 * round;
        const double secondTo = 1.0 + 0.5 * round;
        const std::int64_t firstPlacedAt = AudioPlayhead::nowNanoseconds();
        mixer.place(first, firstTo, firstPlacedAt);
        const std::int64_t secondPlacedAt = AudioPlayhead::nowNanoseconds();
        mixer.place(second, secondTo, secondPlacedAt);
        const std::int64_t now = AudioPlayhead::nowNanoseconds();
        const double sinceFirst = double(now - firstPlacedAt) / 1e9;
        const double sinceSecond = double(now - secondPlacedAt) / 1e9;
        EXPECT_GE(mixer.heardTime(first), firstTo - 0.03) << round;
        EXPECT_LE(mixer.heardTime(first), firstTo + sinceFirst + 0.03) << round;
        EXPECT_GE(mixer.heardTime(second), secondTo - 0.03) << round;
        EXPECT_LE(mixer.heardTime(second), secondTo + sinceSecond + 0.03) << round;
    }
    first.stop();
    second.stop();
}

// A song that keeps time with a picture not yet on the screen waits for it in silence, and is then heard from
// its start at the moment it learns, not after the silence queued meanwhile.
TEST_F(SongMixerTest, AVoiceWaitingForItsMomentIsSilentUntilItIsKnown)
{
    SongMixer mixer;
    SongVoice voice(mixer);
    ASSERT_TRUE(voice.open(tonePath, nullptr));
    std::optional<std::int64_t> moment;
    voice.playWhen([&moment] { return moment; });
    ASSERT_TRUE(voice.isPlaying());
    for (int tick = 0; tick < 6; ++tick) {
        mixer.pump();
        QThread::msleep(16);
    }
    EXPECT_FALSE(mixer.isPlaced(voice));
    EXPECT_NEAR(voice.currentTime(), 0.0, 1e-9) << "nothing of it was mixed";
    moment = AudioPlayhead::nowNanoseconds();
    mixer.pump();
    // A busy machine may let time pass between learning the moment and asking: it is heard on by as much.
    const double sinceMoment = double(AudioPlayhead::nowNanoseconds() - *moment) / 1e9;
    EXPECT_GE(mixer.heardTime(voice), -0.02);
    EXPECT_LE(mixer.heardTime(voice), sinceMoment + 0.02);
    EXPECT_GE(voice.currentTime(), SongMixer::kLeadSeconds - 0.03) << "mixed from the point being heard";
    EXPECT_LE(voice.currentTime(), SongMixer::kLeadSeconds + sinceMoment + 0.03);
    // Placed once the output has taken some of it: only then is what is heard of it judged.
    QElapsedTimer clock;
    clock.start();
    while (!mixer.isPlaced(voice) && clock.elapsed() < 2000)
        QThread::msleep(5);
    EXPECT_TRUE(mixer.isPlaced(voice));
    voice.stop();
}

// A stall of the main thread longer than the lead starves the output, which plays silence meanwhile; the
// voice then moves on by as long, so that what is heard is back in time with the clock.
TEST_F(SongMixerTest, AfterTheOutputRunsDryTheSongIsHeardInTimeAgain)
{
    SongMixer mixer;
    SongVoice voice(mixer);
    ASSERT_TRUE(voice.open(tonePath, nullptr));
    QElapsedTimer clock;
    clock.start();
    voice.play();
    mixer.pump();
    QThread::msleep(static_cast<unsigned long>(SongMixer::kLeadSeconds * 4000));
    ASSERT_GT(mixer.output()->queue().silenceCount(), 0u) << "the output ran dry";
    for (int tick = 0; tick < 8; ++tick) {
        mixer.pump();
        QThread::msleep(16);
    }
    mixer.pump();
    EXPECT_NEAR(mixer.heardTime(voice), static_cast<double>(clock.nsecsElapsed()) * 1e-9, 0.08);
    voice.stop();
}

} // namespace
