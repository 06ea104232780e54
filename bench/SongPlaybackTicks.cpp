// Four songs played at once through the song mixer while a 60 Hz render clock, paced as the program paces
// it, advances the timeline for ten seconds. Each song starts when the timeline reaches its sprite (a
// second apart, so that a start also remixes the songs already playing) at the time in its sound that its
// sprite's frame asks for. Reports the ticks that came more than a frame late, the longest pump, and how far
// the sound heard strays from the timeline: the time in each song of the sample being heard, minus the
// time the timeline shows for that song's sprite.
#include "Platform/Media/SongMixer.h"
#include "Platform/Media/SongVoice.h"
#include "Platform/Media/SoundOutput.h"
#include "Stage/RenderTickPacer.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

namespace {
constexpr double kFramesPerSecond = 60.0;
constexpr double kFrameMs = 1000.0 / kFramesPerSecond;
constexpr int kSongs = 4;
constexpr int kSeconds = 10;
constexpr int kFramesBetweenStarts = 60;

bool makeTone(const QString& path, int frequency)
{
    QProcess ffmpeg;
    ffmpeg.start("ffmpeg", {"-v", "error", "-y", "-f", "lavfi", "-i",
                            QStringLiteral("sine=frequency=%1:duration=20").arg(frequency), "-ac", "2",
                            "-c:a", "aac", path});
    return ffmpeg.waitForFinished(60000) && ffmpeg.exitCode() == 0;
}

struct Song
{
    std::unique_ptr<SongVoice> voice;
    int startFrame = 0;
};
} // namespace

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    QTemporaryDir folder;
    SongMixer mixer;
    std::vector<Song> songs;
    for (int i = 0; i < kSongs; ++i) {
        const QString path = folder.filePath(QStringLiteral("song%1.m4a").arg(i));
        auto voice = std::make_unique<SongVoice>(mixer);
        if (!makeTone(path, 300 + 200 * i) || !voice->open(path, nullptr)) {
            std::fprintf(stderr, "could not make or open %s\n", qPrintable(path));
            return 1;
        }
        voice->setVolume(64);
        songs.push_back({std::move(voice), i * kFramesBetweenStarts});
    }

    RenderTickPacer pacer(kFramesPerSecond);
    QElapsedTimer clock;
    QElapsedTimer tickClock;
    int frame = 0;
    int ticks = 0;
    int lateTicks = 0;
    int measured = 0;
    double longestPumpMs = 0.0;
    double lowestDriftMs = 1e9;
    double highestDriftMs = -1e9;
    QTimer timer;
    timer.setSingleShot(true);
    timer.setTimerType(Qt::PreciseTimer);
    QObject::connect(&timer, &QTimer::timeout, [&] {
        const RenderTickPacer::Tick due = pacer.tick(clock.nsecsElapsed());
        timer.start(due.delayMilliseconds);
        const double sinceLast = static_cast<double>(tickClock.nsecsElapsed()) * 1e-6;
        tickClock.start();
        if (sinceLast > 2.0 * kFrameMs)
            ++lateTicks;
        ++ticks;
        frame += due.framesDue;
        QElapsedTimer pump;
        pump.start();
        // As a song's sprite does when the timeline enters it while playing: seek, then start.
        for (Song& song : songs) {
            if (!song.voice->isPlaying() && frame >= song.startFrame) {
                song.voice->setCurrentTime((frame - song.startFrame) / kFramesPerSecond);
                song.voice->play();
            }
        }
        mixer.pump();
        longestPumpMs = std::max(longestPumpMs, static_cast<double>(pump.nsecsElapsed()) * 1e-6);
        for (const Song& song : songs) {
            // From a tenth of a second after a start, when its first sample has surely been heard.
            if (!song.voice->isPlaying() || frame < song.startFrame + 6)
                continue;
            const double timelineMs = (frame - song.startFrame) * kFrameMs;
            const double drift = mixer.heardTime(*song.voice) * 1000.0 - timelineMs;
            lowestDriftMs = std::min(lowestDriftMs, drift);
            highestDriftMs = std::max(highestDriftMs, drift);
            ++measured;
        }
        if (clock.elapsed() >= kSeconds * 1000)
            application.quit();
    });
    clock.start();
    tickClock.start();
    pacer.start(0);
    timer.start(static_cast<int>(kFrameMs));
    application.exec();
    std::printf("songs %d (one starting every %d frames), ticks %d and frames %d over %d s, late ticks %d, "
                "longest pump %.3f ms; sound heard minus timeline from %.1f to %.1f ms over %d readings "
                "(device: %s)\n",
                kSongs, kFramesBetweenStarts, ticks, frame, kSeconds, lateTicks, longestPumpMs, lowestDriftMs,
                highestDriftMs, measured,
                mixer.output() && mixer.output()->hasAudioDevice() ? "yes" : "null sink");
    return 0;
}
