// Four songs played as a user plays them: sound objects added to the program's document with the Import
// Audio File command, one starting every second, and the animation played by the program's stage window, its
// render timer and its playback clock, with the program's sound output (the default audio device, or without
// one the sink that plays at the real-time rate).
//
// Each song is a click track: one sample every half second of its sound, with a loudness of its own, so
// that the clicks of the four songs can be told apart in what is heard. The sound output reports on its
// own thread the samples it plays and when each is heard; the stage view reports each frame it shows and
// when. For every click heard the program then says how far the song's sound stood from the timeline: the
// click's time in its sound minus the time the timeline showed for the song's sprite at that moment. Within
// one frame means within 1000 / 60 ms either way. It also reports the render ticks that came late.
// Usage: SongPlaybackTicks [seconds]     (10 s by default)
#include "Animation/PlaybackClock.h"
#include "Animation/PlaybackClockGlobals.h"
#include "Application/ApplicationGlobals.h"
#include "Application/SoundAndScriptCommands.h"
#include "Application/ZTPreferences.h"
#include "BenchProgram.h"
#include "CountedRenderTicks.h"
#include "Objects/AnimationGlobals.h"
#include "Platform/Media/AudioPlayhead.h"
#include "Platform/Media/SongMixer.h"
#include "Stage/ZTGLManager.h"
#include "Stage/ZTGLView.h"

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>
#include <QTextStream>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <mutex>
#include <vector>

namespace {

constexpr int kSongs = 4;
constexpr int kFramesBetweenStarts = 60;
constexpr int kSampleRate = 48000;
constexpr int kChannels = 2;
constexpr double kClickPeriod = 0.5;
constexpr double kSongSeconds = 40.0;
constexpr std::array<int, kSongs> kClickLoudness{1000, 2000, 4000, 8000};

void appendLittleEndian(QByteArray& bytes, std::uint32_t value, int size)
{
    for (int i = 0; i < size; ++i)
        bytes.append(static_cast<char>((value >> (8 * i)) & 0xff));
}

// A 16-bit stereo WAV file, silent but for one sample of `loudness` every click period.
bool writeClickTrack(const QString& path, int loudness)
{
    const auto frames = static_cast<std::uint32_t>(kSongSeconds * kSampleRate);
    std::vector<std::int16_t> samples(static_cast<std::size_t>(frames) * kChannels, 0);
    for (double t = 0.0; t < kSongSeconds; t += kClickPeriod) {
        const auto frame = static_cast<std::size_t>(std::llround(t * kSampleRate));
        for (int channel = 0; channel < kChannels; ++channel)
            samples[frame * kChannels + channel] = static_cast<std::int16_t>(loudness);
    }
    const auto dataSize = static_cast<std::uint32_t>(samples.size() * sizeof(std::int16_t));
    QByteArray bytes("RIFF");
    appendLittleEndian(bytes, 36 + dataSize, 4);
    bytes.append("WAVEfmt ");
    appendLittleEndian(bytes, 16, 4);
    appendLittleEndian(bytes, 1, 2);
    appendLittleEndian(bytes, kChannels, 2);
    appendLittleEndian(bytes, kSampleRate, 4);
    appendLittleEndian(bytes, kSampleRate * kChannels * 2, 4);
    appendLittleEndian(bytes, kChannels * 2, 2);
    appendLittleEndian(bytes, 16, 2);
    bytes.append("data");
    appendLittleEndian(bytes, dataSize, 4);
    bytes.append(reinterpret_cast<const char*>(samples.data()), static_cast<qsizetype>(dataSize));
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// A non-zero sample heard: when, and how loud (the sum of the clicks that fell on it).
struct HeardSample
{
    std::int64_t heardNs;
    int value;
};

// A frame the stage view showed, and when.
struct ShownFrame
{
    std::int64_t shownNs;
    int frame;
};

// The songs whose clicks add up to what was heard (each click scaled by the same volume).
std::vector<int> songsInClick(int value)
{
    int bestSet = 0;
    double bestError = 1e9;
    for (int set = 1; set < (1 << kSongs); ++set) {
        int sum = 0;
        for (int song = 0; song < kSongs; ++song)
            if (set & (1 << song))
                sum += kClickLoudness[song];
        // The sum under a volume of 0 .. 256 / 256: compare shapes, not sizes.
        const double error = std::abs(static_cast<double>(value) / sum - 1.0);
        if (error < bestError) {
            bestError = error;
            bestSet = set;
        }
    }
    std::vector<int> songs;
    for (int song = 0; song < kSongs; ++song)
        if (bestSet & (1 << song))
            songs.push_back(song);
    return songs;
}

// The timeline's frame, in fractions, at a moment: between the two frames shown around it.
double timelineFrameAt(const std::vector<ShownFrame>& shown, std::int64_t ns)
{
    const auto after =
        std::upper_bound(shown.begin(), shown.end(), ns,
                         [](std::int64_t value, const ShownFrame& s) { return value < s.shownNs; });
    if (after == shown.begin() || after == shown.end())
        return -1.0;
    const ShownFrame& before = *(after - 1);
    if (after->frame < before.frame)
        return -1.0;
    const double fraction =
        static_cast<double>(ns - before.shownNs) / static_cast<double>(after->shownNs - before.shownNs);
    return before.frame + fraction * (after->frame - before.frame);
}

int run(int seconds)
{
    QTextStream out(stdout);
    QTemporaryDir work;
    BenchProgram program(work.path() + "/home");
    if (!program.waitForRenderer()) {
        out << "the stage view got no context" << Qt::endl;
        return 1;
    }
    gPlayInLoop = false;
    gEndTime = static_cast<int>(kSongSeconds * gTicksPerSecond);

    std::mutex heardLock;
    std::vector<HeardSample> heard;
    SongMixer::shared().setPlayedListener(
        [&](const std::int16_t* samples, std::size_t count, std::int64_t firstHeardNs) {
            const double nsPerSample = 1e9 / (static_cast<double>(kSampleRate) * kChannels);
            const std::lock_guard lock(heardLock);
            for (std::size_t i = 0; i < count; i += kChannels)
                if (samples[i] != 0)
                    heard.push_back({firstHeardNs + static_cast<std::int64_t>(i * nsPerSample), samples[i]});
        });

    SoundAndScriptCommands commands(program.stage().sprites());
    for (int song = 0; song < kSongs; ++song) {
        const QString path = work.filePath(QStringLiteral("clicks%1.wav").arg(song));
        gPlayBackTime = song * kFramesBetweenStarts;
        // As the Import Audio File panel hands over the file it chose.
        if (!writeClickTrack(path, kClickLoudness[song]) ||
            !commands.NewSong(gPreferencesObj->GetFinalPathName(path))) {
            out << "could not add the song " << path << Qt::endl;
            return 1;
        }
    }

    ZTGLManager& manager = *program.stage().manager();
    TickRecord ticks;
    manager.ReleaseRenderTimerWindowedScreen();
    manager.setTickSourceFactory(
        [&ticks] { return std::make_unique<CountedRenderTicks>(gTicksPerSecond, ticks); });
    manager.InitRenderTimerWindowedScreen();
    std::vector<ShownFrame> shown;
    bool audioDevice = false;
    QObject::connect(manager.mainView(), &ZTGLView::frameShown, [&shown, &audioDevice] {
        shown.push_back({AudioPlayhead::nowNanoseconds(), gPlayBackTime});
        if (const SoundOutput* output = SongMixer::shared().output())
            audioDevice = output->hasAudioDevice();
    });

    gPlayBackTime = 0;
    gPlaybackClock->PlayStopMovie();
    BenchProgram::waitFor([] { return false; }, seconds * 1000);
    gPlaybackClock->PlayStopMovie();

    const double frameMs = 1000.0 / gTicksPerSecond;
    std::array<int, kSongs> clicks{};
    std::array<double, kSongs> lowest{};
    std::array<double, kSongs> highest{};
    lowest.fill(1e9);
    highest.fill(-1e9);
    int outsideOneFrame = 0;
    int outsideTwoFrames = 0;
    const std::lock_guard lock(heardLock);
    for (const HeardSample& sample : heard) {
        const double frame = timelineFrameAt(shown, sample.heardNs);
        if (frame < 0.0)
            continue;
        for (int song : songsInClick(sample.value)) {
            const double timelineSeconds = (frame - song * kFramesBetweenStarts) / gTicksPerSecond;
            const double clickSeconds = std::round(timelineSeconds / kClickPeriod) * kClickPeriod;
            const double driftMs = (clickSeconds - timelineSeconds) * 1000.0;
            lowest[song] = std::min(lowest[song], driftMs);
            highest[song] = std::max(highest[song], driftMs);
            ++clicks[song];
            if (std::abs(driftMs) > frameMs)
                ++outsideOneFrame;
            if (std::abs(driftMs) > 2.0 * frameMs)
                ++outsideTwoFrames;
        }
    }
    out << QString("%1 s, %2 songs (one starting every %3 frames), frames shown %4, ticks %5, late ticks %6, "
                   "most frames due at one tick %7; sound output: %8\n")
               .arg(seconds)
               .arg(kSongs)
               .arg(kFramesBetweenStarts)
               .arg(shown.size())
               .arg(ticks.ticks)
               .arg(ticks.lateTicks)
               .arg(ticks.largestDue)
               .arg(audioDevice ? "the audio device" : "the real-time null sink");
    for (int song = 0; song < kSongs; ++song)
        out << QString("  song %1: %2 clicks heard, sound minus timeline %3 .. %4 ms\n")
                   .arg(song + 1)
                   .arg(clicks[song])
                   .arg(clicks[song] ? lowest[song] : 0.0, 0, 'f', 1)
                   .arg(clicks[song] ? highest[song] : 0.0, 0, 'f', 1);
    out << QString("clicks beyond one frame (%1 ms): %2, beyond two frames (%3 ms): %4")
               .arg(frameMs, 0, 'f', 1)
               .arg(outsideOneFrame)
               .arg(2.0 * frameMs, 0, 'f', 1)
               .arg(outsideTwoFrames)
        << Qt::endl;
    return 0;
}

} // namespace

int main(int argc, char* argv[])
{
    BenchProgram::prepareProcess();
    QApplication application(argc, argv);
    BenchProgram::registerKinds();
    const QStringList arguments = QCoreApplication::arguments();
    const int seconds = arguments.size() > 1 ? arguments[1].toInt() : 10;
    if (seconds <= 0 || seconds > kSongSeconds - 5) {
        QTextStream(stderr) << "usage: SongPlaybackTicks [seconds, 1 .. 35]" << Qt::endl;
        return 2;
    }
    return run(seconds);
}
