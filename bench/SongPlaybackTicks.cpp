// Four songs played at once through the song mixer, pumped by a 60 Hz precise timer for ten seconds as the
// playback clock pumps it. Reports the ticks that came more than a frame late, the longest pump, and how far
// the sound heard (samples the output took) strays from the clock.
#include "Platform/Media/SongMixer.h"
#include "Platform/Media/SongVoice.h"
#include "Platform/Media/SoundOutput.h"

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
constexpr double kFrameMs = 1000.0 / 60.0;
constexpr int kSongs = 4;
constexpr int kSeconds = 10;

bool makeTone(const QString& path, int frequency)
{
    QProcess ffmpeg;
    ffmpeg.start("ffmpeg", {"-v", "error", "-y", "-f", "lavfi", "-i",
                            QStringLiteral("sine=frequency=%1:duration=20").arg(frequency), "-ac", "2",
                            "-c:a", "aac", path});
    return ffmpeg.waitForFinished(60000) && ffmpeg.exitCode() == 0;
}
} // namespace

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    QTemporaryDir folder;
    SongMixer mixer;
    std::vector<std::unique_ptr<SongVoice>> voices;
    for (int i = 0; i < kSongs; ++i) {
        const QString path = folder.filePath(QStringLiteral("song%1.m4a").arg(i));
        auto voice = std::make_unique<SongVoice>(mixer);
        if (!makeTone(path, 300 + 200 * i) || !voice->open(path, nullptr)) {
            std::fprintf(stderr, "could not make or open %s\n", qPrintable(path));
            return 1;
        }
        voice->setVolume(64);
        voices.push_back(std::move(voice));
    }
    for (auto& voice : voices)
        voice->play();

    QElapsedTimer clock;
    QElapsedTimer tickClock;
    int ticks = 0;
    int lateTicks = 0;
    double longestPumpMs = 0.0;
    double lowestDriftMs = 1e9;
    double highestDriftMs = -1e9;
    QTimer timer;
    timer.setTimerType(Qt::PreciseTimer);
    timer.setInterval(static_cast<int>(kFrameMs));
    QObject::connect(&timer, &QTimer::timeout, [&] {
        const double sinceLast = static_cast<double>(tickClock.nsecsElapsed()) * 1e-6;
        tickClock.start();
        if (ticks > 0 && sinceLast > 2.0 * kFrameMs)
            ++lateTicks;
        ++ticks;
        QElapsedTimer pump;
        pump.start();
        mixer.pump();
        longestPumpMs = std::max(longestPumpMs, static_cast<double>(pump.nsecsElapsed()) * 1e-6);
        const SoundOutput* output = mixer.output();
        if (output && ticks > 30) {
            const double heardMs = static_cast<double>(output->queue().consumedCount()) /
                                   (output->sampleRate() * output->channelCount()) * 1000.0;
            const double drift = heardMs - static_cast<double>(clock.elapsed());
            lowestDriftMs = std::min(lowestDriftMs, drift);
            highestDriftMs = std::max(highestDriftMs, drift);
        }
        if (clock.elapsed() >= kSeconds * 1000)
            application.quit();
    });
    clock.start();
    tickClock.start();
    mixer.pump();
    timer.start();
    application.exec();
    std::printf(
        "songs %d, ticks %d over %d s, late ticks %d, longest pump %.3f ms, sound heard minus clock from "
        "%.1f to %.1f ms after the first half second (device: %s)\n",
        kSongs, ticks, kSeconds, lateTicks, longestPumpMs, lowestDriftMs, highestDriftMs,
        mixer.output() && mixer.output()->hasAudioDevice() ? "yes" : "null sink");
    return 0;
}
