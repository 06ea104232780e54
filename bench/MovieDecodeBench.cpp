// Decodes and uploads 600 frames of a 1280 x 720 movie (10 s at 60 frames per second, H.264, a key frame
// every 2 s) through the movie texture, stepping it frame by frame as an export does. Compare with
//     ffmpeg -benchmark -i <the same file> -f null -
// which decodes without conversion or upload. Run under a display (xvfb-run -a).
#include "Objects/AnimationGlobals.h"
#include "Objects/ZTGLTexMovie.h"

#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QProcess>
#include <QTemporaryDir>

#include <GL/gl.h>

#include <cstdio>
#include <memory>

namespace {

constexpr int kFrames = 600;

struct BenchEnvironment
{
    BenchEnvironment()
    {
        QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
        application = std::make_unique<QGuiApplication>(argc, argv);
        surface = std::make_unique<QOffscreenSurface>();
        surface->create();
        context = std::make_unique<QOpenGLContext>();
        context->create();
        context->makeCurrent(surface.get());
        moviePath = folder.path() + "/bench.mp4";
        QProcess ffmpeg;
        ffmpeg.start("ffmpeg", {"-v", "error", "-nostdin", "-y", "-f", "lavfi", "-i",
                                "testsrc2=size=1280x720:rate=60:duration=10", "-c:v", "libx264", "-preset",
                                "veryfast", "-g", "120", "-pix_fmt", "yuv420p", moviePath});
        ffmpeg.waitForFinished(300000);
        std::fprintf(stderr, "movie: %s\n", qPrintable(moviePath));
    }

    int argc = 1;
    char name[16] = "MovieDecode";
    char* argv[2] = {name, nullptr};
    std::unique_ptr<QGuiApplication> application;
    std::unique_ptr<QOffscreenSurface> surface;
    std::unique_ptr<QOpenGLContext> context;
    QTemporaryDir folder;
    QString moviePath;
};

BenchEnvironment& environment()
{
    static BenchEnvironment instance;
    return instance;
}

void decodeAndUpload600Frames(benchmark::State& state)
{
    BenchEnvironment& bench = environment();
    ZTGLTexMovie movie;
    if (!movie.initWithMoviePath(bench.moviePath)) {
        state.SkipWithError("the movie could not be opened");
        return;
    }
    gIsExporting = true;
    gExportResampleFactor = 1.0;
    for (auto _ : state) {
        for (int frame = 0; frame < kFrames; ++frame) {
            gPlayBackTime = frame;
            gExportFrameCounter = frame + 1;
            movie.SetMediaTime(static_cast<float>(frame) / 60.0f);
            movie.updateMovieTexture();
        }
        glFinish();
    }
    gIsExporting = false;
    state.counters["frames_per_second"] =
        benchmark::Counter(static_cast<double>(kFrames) * state.iterations(), benchmark::Counter::kIsRate);
}

BENCHMARK(decodeAndUpload600Frames)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

} // namespace
