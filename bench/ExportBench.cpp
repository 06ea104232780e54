// Speed of the movie export against the encoder alone: a 1280 x 720 reference document (50 animated
// primitives with an image texture, 2 lights) is exported to H.264 ("medium" preset) at 30 frames per second
// by the export driver, and in the same run ffmpeg encodes the same number of frames, read back from that
// movie as raw pictures, with the same encoder settings. Reported: both rates and their ratio, with 1 and
// with 8 motion-blur sub-frames (the latter against the encoder-alone rate / 8), on 2 cores and on all cores.
// With 1 sub-frame it also reports the rate of the same movie written uncompressed (codec "None"), drawn
// exactly as before but with no encoder work: the renderer's own ceiling, against which the ratio is read.
// The last run exports with the stage's antialiasing off (on in the others, as a new user has it), on all
// cores, against the encoder alone.
// The export, the encoder alone and the drawing alone take turns in rounds, so that all see the same load.
// Run under a display: `xvfb-run -a build/bench/ExportBench`; PAIR_CORES and ALL_CORES choose the two core sets.
#include "BenchDocuments.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QThread>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

constexpr int kFrames = 150;
constexpr int kRounds = 3;

QCoreApplication& application()
{
    static int argc = 1;
    static char name[] = "ExportBench";
    static char* argv[] = {name, nullptr};
    static QCoreApplication* app = new QCoreApplication(argc, argv);
    return *app;
}

// The cores a run of `cores` (2, or 0 for all) is pinned to: PAIR_CORES and ALL_CORES name them in taskset's
// form where the first cores are taken by something else; by default the first two, and no pinning for all.
QString coreSet(int cores)
{
    const QString chosen = qEnvironmentVariable(cores > 0 ? "PAIR_CORES" : "ALL_CORES");
    if (!chosen.isEmpty())
        return chosen;
    return cores > 0 ? QString("0-%1").arg(cores - 1) : QString();
}

// Runs a program, pinned to the cores coreSet(cores) names; answers its wall time in seconds, or -1.
double timed(const QString& program, const QStringList& arguments, int cores, const QString& home = QString())
{
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    if (!home.isEmpty())
        environment.insert("HOME", home);
    process.setProcessEnvironment(environment);
    process.setProcessChannelMode(QProcess::MergedChannels);
    QElapsedTimer clock;
    clock.start();
    if (const QString set = coreSet(cores); !set.isEmpty())
        process.start("taskset", QStringList{"-c", set, program} + arguments);
    else
        process.start(program, arguments);
    if (!process.waitForFinished(-1) || process.exitCode() != 0) {
        std::fprintf(stderr, "%s failed: %s\n", qPrintable(program), process.readAll().constData());
        return -1.0;
    }
    const QString output = QString::fromUtf8(process.readAll());
    // The driver reports the export's own time, without the program's start-up:
    // "exported N frames in S s (R frames/s)".
    static const QRegularExpression exported("exported \\d+ frames in ([0-9.]+) s");
    const QRegularExpressionMatch match = exported.match(output);
    if (match.hasMatch())
        return match.captured(1).toDouble();
    return clock.elapsed() / 1000.0;
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.empty() ? -1.0 : values[values.size() / 2];
}

// The export and the encoder alone take turns (A, B, A, B, ...) so that both see the same load; each figure
// is the median of its rounds.
void BM_ExportAgainstEncoder(benchmark::State& state)
{
    application();
    const int blur = int(state.range(0));
    const int cores = int(state.range(1));
    const bool antialias = state.range(2) != 0;
    QTemporaryDir dir;
    const int endTime = kFrames * 2 - 1;
    const QString document = BenchDocuments::writeExportDocument(dir.path(), endTime);
    const QString home = dir.filePath("home");
    QDir().mkpath(home);
    const QString movie = dir.filePath("export.mov");
    const QString raw = dir.filePath("frames.rgba");
    // The same encoder settings as the export's quality 512: CRF 40 - 22 x 512 / 1023.
    const QString crf = QString::number(40.0 - 22.0 * 512.0 / 1023.0, 'f', 3);
    const QStringList exportArguments{document, "--movie", movie, "--fps", "30", "--blur", QString::number(blur),
                                      "--size", "1280x720", "--quality", "512", "--antialias",
                                      antialias ? "on" : "off"};
    const QStringList encoderArguments{
        "-v",   "error", "-y",      "-f",     "rawvideo", "-pix_fmt", "rgba", "-s",      "1280x720",
        "-r",   "30",    "-i",      raw,      "-c:v",     "libx264",  "-preset", "medium", "-crf",
        crf,    "-g",    "30",      "-pix_fmt", "yuv420p", dir.filePath("encoder.mov")};
    const QStringList drawOnlyArguments{document, "--movie", dir.filePath("uncompressed.mov"), "--codec", "raw ",
                                        "--fps", "30", "--blur", "1", "--size", "1280x720", "--antialias", "on"};
    std::vector<double> exportSeconds, encoderSeconds, drawSeconds;
    for (auto _ : state) {
        for (int round = 0; round < kRounds; ++round) {
            exportSeconds.push_back(timed(ORVANTI_EXPORT_DRIVER, exportArguments, cores, home));
            if (round == 0)
                timed("ffmpeg", {"-v", "error", "-y", "-i", movie, "-f", "rawvideo", "-pix_fmt", "rgba", raw}, 0);
            encoderSeconds.push_back(timed("ffmpeg", encoderArguments, cores));
            if (blur == 1 && antialias)
                drawSeconds.push_back(timed(ORVANTI_EXPORT_DRIVER, drawOnlyArguments, cores, home));
        }
        state.SetIterationTime(median(exportSeconds));
    }
    const double exportRate = kFrames / median(exportSeconds);
    const double encoderRate = kFrames / median(encoderSeconds);
    if (blur == 1 && antialias) {
        const double drawRate = kFrames / median(drawSeconds);
        state.counters["draw_only_fps"] = drawRate;
        state.counters["draw_only_ratio"] = drawRate / encoderRate;
        // The export's rate against what drawing and encoding one after the other would give, and against
        // the slower of the two when they overlap.
        state.counters["vs_serial"] = exportRate * (1.0 / drawRate + 1.0 / encoderRate);
        state.counters["vs_slower"] = exportRate / std::min(drawRate, encoderRate);
    }
    state.counters["export_fps"] = exportRate;
    state.counters["encoder_fps"] = encoderRate;
    state.counters["ratio"] = exportRate / (encoderRate / blur);
    state.SetLabel(QString("K=%1, cores %2%3")
                       .arg(blur)
                       .arg(coreSet(cores).isEmpty() ? "all" : coreSet(cores))
                       .arg(antialias ? "" : ", no antialiasing")
                       .toStdString());
}
// Arguments: sub-frames K, cores (2, or 0 for all), antialiasing.
BENCHMARK(BM_ExportAgainstEncoder)
    ->ArgsProduct({{1, 8}, {2, 0}, {1}})
    ->Args({1, 0, 0})
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kSecond);

} // namespace
