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
//
// The error against the frames shown has two parts, reported apart. The frames reach the screen some time
// after their tick, and a frame slow to draw or a late tick reaches it later than the others: the picture
// itself strays from an even 60 frames per second. A sound, which runs evenly, can only follow the even line
// through the frames shown (the median of their lateness), which is what the songs keep time with; so the
// program also says how far the frames shown stray from that line (the picture's part) and how far the
// clicks stand from it (the part of the songs' timekeeping). A song placed again while playing is heard as
// a jump between two of its clicks; the jumps are counted.
// Usage: SongPlaybackTicks [seconds] [window size, e.g. 320x200]     (10 s and 1280x800 by default)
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
#include <QSize>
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

double frameNanoseconds()
{
    return 1e9 / gTicksPerSecond;
}

// The even line through the frames shown: the moment frame 0 would be shown, had every frame come as late as
// the median one.
double evenLineStartNs(const std::vector<ShownFrame>& shown)
{
    std::vector<double> starts;
    for (const ShownFrame& s : shown)
        starts.push_back(static_cast<double>(s.shownNs) - s.frame * frameNanoseconds());
    if (starts.empty())
        return 0.0;
    const auto middle = starts.begin() + static_cast<std::ptrdiff_t>(starts.size() / 2);
    std::nth_element(starts.begin(), middle, starts.end());
    return *middle;
}

// How far a song's clicks, or the frames shown, stood from a picture, in milliseconds.
struct Spread
{
    double lowest = 1e9;
    double highest = -1e9;
    int beyondOneFrame = 0;

    void add(double ms)
    {
        lowest = std::min(lowest, ms);
        highest = std::max(highest, ms);
        if (std::abs(ms) > frameNanoseconds() * 1e-6)
            ++beyondOneFrame;
    }
    QString range() const
    {
        return lowest > highest ? QStringLiteral("none")
                                : QString("%1 .. %2 ms").arg(lowest, 0, 'f', 1).arg(highest, 0, 'f', 1);
    }
};

// The click's time in the sound minus the song's time at `frame`, for the click nearest to it.
double clickDriftMs(double frame, int song)
{
    const double timelineSeconds = (frame - song * kFramesBetweenStarts) / gTicksPerSecond;
    const double clickSeconds = std::round(timelineSeconds / kClickPeriod) * kClickPeriod;
    return (clickSeconds - timelineSeconds) * 1000.0;
}

struct SongReport
{
    int clicks = 0;
    Spread againstShown;
    Spread againstLine;
    int jumps = 0;
    std::int64_t lastClickNs = -1;
};

int run(int seconds, QSize windowSize)
{
    QTextStream out(stdout);
    QTemporaryDir work;
    BenchProgram program(work.path() + "/home");
    if (!program.waitForRenderer()) {
        out << "the stage view got no context" << Qt::endl;
        return 1;
    }
    program.window().resize(windowSize);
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

    // As a user presses play a while after the window appears, with the render timer running; what is counted
    // starts with the playback.
    BenchProgram::waitFor([] { return false; }, 500);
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

    const double lineStartNs = evenLineStartNs(shown);
    Spread pictureAgainstLine;
    for (const ShownFrame& s : shown)
        pictureAgainstLine.add((static_cast<double>(s.shownNs) - lineStartNs - s.frame * frameNanoseconds()) *
                               1e-6);
    std::array<SongReport, kSongs> songs{};
    const std::lock_guard lock(heardLock);
    for (const HeardSample& sample : heard) {
        const double frame = timelineFrameAt(shown, sample.heardNs);
        if (frame < 0.0)
            continue;
        const double lineFrame = (static_cast<double>(sample.heardNs) - lineStartNs) / frameNanoseconds();
        for (int song : songsInClick(sample.value)) {
            SongReport& report = songs[song];
            ++report.clicks;
            report.againstShown.add(clickDriftMs(frame, song));
            report.againstLine.add(clickDriftMs(lineFrame, song));
            // Clicks come every click period of the sound; another spacing is a placement heard.
            const double sinceLast = static_cast<double>(sample.heardNs - report.lastClickNs) * 1e-9;
            if (report.lastClickNs >= 0 && std::abs(sinceLast - kClickPeriod) > 1e-3)
                ++report.jumps;
            report.lastClickNs = sample.heardNs;
        }
    }
    out << QString("%1 s at %2 x %3, %4 songs (one starting every %5 frames), frames shown %6, ticks %7, late "
                   "ticks %8, most frames due at one tick %9; sound output: %10\n")
               .arg(seconds)
               .arg(windowSize.width())
               .arg(windowSize.height())
               .arg(kSongs)
               .arg(kFramesBetweenStarts)
               .arg(shown.size())
               .arg(ticks.ticks)
               .arg(ticks.lateTicks)
               .arg(ticks.largestDue)
               .arg(audioDevice ? "the audio device" : "the real-time null sink");
    out << QString("  frames shown minus the even line through them: %1, %2 frames beyond one frame\n")
               .arg(pictureAgainstLine.range())
               .arg(pictureAgainstLine.beyondOneFrame);
    int beyondShown = 0;
    int beyondLine = 0;
    for (int song = 0; song < kSongs; ++song) {
        const SongReport& report = songs[song];
        out << QString("  song %1: %2 clicks heard, sound minus frames shown %3, sound minus the even line %4, "
                       "jumps %5\n")
                   .arg(song + 1)
                   .arg(report.clicks)
                   .arg(report.againstShown.range())
                   .arg(report.againstLine.range())
                   .arg(report.jumps);
        beyondShown += report.againstShown.beyondOneFrame;
        beyondLine += report.againstLine.beyondOneFrame;
    }
    out << QString("clicks beyond one frame (%1 ms): %2 against the frames shown, %3 against the even line")
               .arg(frameNanoseconds() * 1e-6, 0, 'f', 1)
               .arg(beyondShown)
               .arg(beyondLine)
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
    const QStringList size = arguments.size() > 2 ? arguments[2].split('x') : QStringList{"1280", "800"};
    const QSize windowSize(size.value(0).toInt(), size.value(1).toInt());
    if (seconds <= 0 || seconds > kSongSeconds - 5 || windowSize.width() < 64 || windowSize.height() < 64) {
        QTextStream(stderr) << "usage: SongPlaybackTicks [seconds, 1 .. 35] [window size, e.g. 320x200]"
                            << Qt::endl;
        return 2;
    }
    return run(seconds, windowSize);
}
