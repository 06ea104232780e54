// The export driver for tests and benchmarks: starts the program on a document and runs one export with the
// settings of the command line through the program's export controller, as the dialogs would, then quits.
//
//   OrvantiExportDriver DOCUMENT (--movie FILE | --images BASE) [--fps R] [--blur N] [--size WxH]
//                       [--from F --to T] [--codec FOUR] [--quality Q] [--format BMP|GIF|JPG|PNG|TIFF]
//                       [--digits N] [--stop-after N] [--grid on|off] [--antialias on|off] [--select-all]
//                       [--play] [--window]
//
// --grid shows or hides the stage's grid, --antialias turns the stage's antialiasing (which the export
// follows) on or off, --select-all selects every sprite and --play starts the animation
// before the run, as a user editing the scene would have them. --window shows the run's progress window, as
// the program does for the user. --stop-after 0 stops the run as soon as it is asked for.
//
// Once the run has drawn its first frame it prints one line "while exporting: ..." with the program's state:
// whether the animation plays, the sprites selected, the tool, whether the inspector's panes and the curve
// window's zoom take the user, whether the stage window still draws as before the run and whether the
// progress window is on the screen.
// It prints "progress window shown" each time the run's progress window shows.
// It prints one line "exported N frames in S s (R frames/s)", one line "timing restored: yes|no" (every
// sprite's timing and curves, gEndTime and gPlayBackTime as before the run) and one line "selection restored:
// yes|no" (as many sprites selected as before), and exits with 0 only when the run completed (or was stopped
// as asked) and the timing came back.
#include "Animation/PlaybackClock.h"
#include "Animation/PlaybackClockGlobals.h"
#include "Animation/ZTSprites.h"
#include "Application/ApplicationWindow.h"
#include "Application/OVApp.h"
#include "Export/FrameExportSettings.h"
#include "Export/MovieExportSettings.h"
#include "ExportMovie/ExportProgressWindow.h"
#include "ExportMovie/OVExportMovie.h"
#include "Inspector/InspectorWindow.h"
#include "Inspector/ZTInspector.h"
#include "Objects/AnimationGlobals.h"
#include "Platform/System/LogAlertService.h"
#include "Platform/System/ProcessHeap.h"
#include "Stage/StageCommands.h"
#include "Stage/StageViewGlobals.h"
#include "Stage/ZTGLManager.h"
#include "Stage/ZTGLView.h"
#include "Timeline/ZTBeziers.h"
#include "Timeline/ZTBeziersWindow.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QElapsedTimer>
#include <QSlider>
#include <QSurfaceFormat>
#include <QTimer>
#include <QWindow>

#include <cstdio>

namespace {

// Alerts are printed, never shown: the driver runs unattended.
class PrintedAlerts : public LogAlertService
{
public:
    // The driver never saves the document: a save prompt is answered "Don't Save".
    int runAlert(const QString& title, const QString& text, const QStringList& buttons) override
    {
        std::printf("alert: %s %s\n", qPrintable(title), qPrintable(text));
        std::fflush(stdout);
        return std::max<int>(0, int(buttons.indexOf("Don't Save")));
    }
};

struct Request
{
    QString document;
    QString movie;
    QString images;
    double fps = 60.0;
    int blur = 1;
    QSize size{512, 320};
    int from = -1;
    int to = -1;
    QString codec = "avc1";
    int quality = 1023;
    QString format = "PNG";
    int digits = 3;
    int stopAfter = -1;
    QString grid;
    QString antialias;
    bool selectAll = false;
    bool play = false;
    bool window = false;
};

struct TimingState
{
    Dict sprites;
    int endTime;
    int playBackTime;
    bool operator==(const TimingState&) const = default;
};

TimingState timingState()
{
    return {gSpritesObj ? gSpritesObj->GetSpritesDict() : Dict(), gEndTime, gPlayBackTime};
}

std::optional<Request> parse(const QStringList& arguments)
{
    QCommandLineParser parser;
    for (const char* option : {"movie", "images", "fps", "blur", "size", "from", "to", "codec", "quality",
                               "format", "digits", "stop-after", "grid", "antialias"})
        parser.addOption(QCommandLineOption(option, option, "value"));
    parser.addOption(QCommandLineOption("select-all"));
    parser.addOption(QCommandLineOption("play"));
    parser.addOption(QCommandLineOption("window"));
    parser.addPositionalArgument("document", "the document");
    if (!parser.parse(arguments) || parser.positionalArguments().size() != 1 ||
        parser.isSet("movie") == parser.isSet("images"))
        return std::nullopt;
    Request request;
    request.document = parser.positionalArguments().front();
    request.movie = parser.value("movie");
    request.images = parser.value("images");
    auto number = [&parser](const char* name, auto fallback) {
        return parser.isSet(name) ? decltype(fallback)(parser.value(name).toDouble()) : fallback;
    };
    request.fps = number("fps", request.fps);
    request.blur = number("blur", request.blur);
    request.from = number("from", request.from);
    request.to = number("to", request.to);
    request.quality = number("quality", request.quality);
    request.digits = number("digits", request.digits);
    request.stopAfter = number("stop-after", request.stopAfter);
    if (parser.isSet("size")) {
        const QStringList sides = parser.value("size").split('x');
        if (sides.size() == 2)
            request.size = QSize(sides[0].toInt(), sides[1].toInt());
    }
    if (parser.isSet("codec"))
        request.codec = parser.value("codec").leftJustified(4, ' ').left(4);
    if (parser.isSet("format"))
        request.format = parser.value("format");
    request.grid = parser.value("grid");
    request.antialias = parser.value("antialias");
    request.selectAll = parser.isSet("select-all");
    request.play = parser.isSet("play");
    request.window = parser.isSet("window");
    return request;
}

void prepareStage(const Request& request)
{
    if (!request.grid.isEmpty())
        glView->SetGrid(request.grid == "on");
    if (!request.antialias.isEmpty())
        gAntialiasOn = request.antialias == "on";
    if (request.selectAll)
        glManager->SelectSprites(gSpritesObj->SpritesDescendentOfItem(gSpritesObj->rootNode()));
    if (request.play && !gIsPlaying)
        gPlaybackClock->PlayStopMovie();
}

const char* yesNo(bool value)
{
    return value ? "yes" : "no";
}

bool progressWindowOnScreen()
{
    for (QWidget* window : QApplication::topLevelWidgets())
        if (qobject_cast<ExportProgressWindow*>(window) && window->isVisible() && window->windowHandle() &&
            window->windowHandle()->isExposed())
            return true;
    return false;
}

// What the program looks like to the user once the run has started; `stageBefore` is the stage window's
// picture before the run.
void printStateWhileExporting(const QImage& stageBefore)
{
    const bool stageUnchanged = !stageBefore.isNull() && glView->grabFramebuffer() == stageBefore;
    std::printf("while exporting: playing %s, selected %d, arrow tool %s, inspector panes %s, curve zoom %s, "
                "stage unchanged %s, progress window %s\n",
                yesNo(gIsPlaying), int(gSpritesObj->selection().selectedNodes().size()),
                yesNo(gSelector == StageCommands::kArrowTool),
                yesNo(inspectorManagerObj && inspectorManagerObj->window().panesEnabled()),
                yesNo(gBeziersObj && gBeziersObj->beziersWindow().zoomSlider().isEnabled()),
                yesNo(stageUnchanged), yesNo(progressWindowOnScreen()));
    std::fflush(stdout);
}

bool startExport(const Request& request)
{
    const bool range = request.from >= 0 && request.to >= 0;
    if (!request.movie.isEmpty()) {
        MovieExportSettings settings =
            MovieExportSettings::fromPreferences(Dict(), 0, gEndTime, request.size);
        const QByteArray code = request.codec.toLatin1();
        settings.codec = std::uint32_t(std::uint8_t(code[0])) << 24 |
                         std::uint32_t(std::uint8_t(code[1])) << 16 |
                         std::uint32_t(std::uint8_t(code[2])) << 8 | std::uint32_t(std::uint8_t(code[3]));
        settings.quality = request.quality;
        settings.framesPerSecond = float(request.fps);
        settings.motionBlurFrames = request.blur;
        settings.range = range ? MovieExportSettings::kFrameRange : MovieExportSettings::kAllFrames;
        settings.fromFrame = request.from;
        settings.toFrame = request.to;
        return gExportMovieObj->runMovie(settings, request.movie);
    }
    FrameExportSettings settings;
    settings.format = ImageSequenceFormat::fromTitle(request.format);
    settings.framesPerSecond = float(request.fps);
    settings.motionBlurFrames = request.blur;
    settings.width = request.size.width();
    settings.height = request.size.height();
    settings.range = range ? FrameExportSettings::kFrameRange : FrameExportSettings::kAllFrames;
    settings.fromFrame = request.from;
    settings.toFrame = request.to;
    settings.counterDigitsTag = request.digits;
    return gExportMovieObj->runImages(settings, request.images);
}

// Waits for the document and the stage's renderer, runs the export, checks the timing and quits.
class DriverSession : public QObject
{
public:
    explicit DriverSession(Request request) : mRequest(std::move(request)) {}

    void begin()
    {
        qApp->installEventFilter(this);
        QTimer::singleShot(0, this, [this] { waitForStage(); });
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Show && qobject_cast<ExportProgressWindow*>(watched)) {
            std::printf("progress window shown\n");
            std::fflush(stdout);
        }
        return QObject::eventFilter(watched, event);
    }

private:
    void waitForStage()
    {
        if (!gExportMovieObj || !glManager || !glManager->rendererReady() || !gSpritesObj ||
            !gSpritesObj->rootNode()) {
            if (++mWaits > 600)
                return quit(3, "the document or the stage never became ready");
            QTimer::singleShot(50, this, [this] { waitForStage(); });
            return;
        }
        prepareStage(mRequest);
        mBefore = timingState();
        mSelectedBefore = int(gSpritesObj->selection().selectedNodes().size());
        const QImage stageBefore = mRequest.play ? QImage() : glView->grabFramebuffer();
        gExportMovieObj->setShowsProgressWindow(mRequest.window);
        connect(gExportMovieObj, &OVExportMovie::exportStarted, this,
                [stageBefore] { printStateWhileExporting(stageBefore); });
        connect(gExportMovieObj, &OVExportMovie::exportFinished, this,
                [this](bool completed, const QString& problems) { finished(completed, problems); });
        mClock.start();
        if (!startExport(mRequest))
            return quit(4, "the export did not start");
        if (mRequest.stopAfter >= 0)
            watchForStop();
    }

    void watchForStop()
    {
        if (!gExportMovieObj->isRunning())
            return;
        if (gExportMovieObj->framesExported() >= mRequest.stopAfter) {
            gExportMovieObj->CancelExport();
            return;
        }
        QTimer::singleShot(0, this, [this] { watchForStop(); });
    }

    void finished(bool completed, const QString& problems)
    {
        const double seconds = mClock.elapsed() / 1000.0;
        const bool restored = timingState() == mBefore;
        const int frames = gExportMovieObj->framesExported();
        std::printf("exported %d frames in %.3f s (%.2f frames/s)\n", frames, seconds,
                    seconds > 0.0 ? frames / seconds : 0.0);
        std::printf("timing restored: %s\n", restored ? "yes" : "no");
        std::printf("selection restored: %s\n",
                    int(gSpritesObj->selection().selectedNodes().size()) == mSelectedBefore ? "yes" : "no");
        if (!problems.isEmpty())
            std::printf("problems: %s\n", qPrintable(problems));
        const bool stoppedAsAsked = mRequest.stopAfter >= 0 && !completed;
        quit(restored && (completed || stoppedAsAsked) ? 0 : 1, nullptr);
    }

    // Quits as the user's Quit does, so that the program ends in its own order.
    void quit(int code, const char* reason)
    {
        if (reason)
            std::fprintf(stderr, "OrvantiExportDriver: %s\n", reason);
        std::fflush(stdout);
        mExitCode = code;
        for (QWidget* window : QApplication::topLevelWidgets()) {
            if (auto* stage = qobject_cast<ApplicationWindow*>(window)) {
                Q_EMIT stage->quitRequested();
                return;
            }
        }
        QCoreApplication::exit(code);
    }

public:
    int exitCode() const { return mExitCode; }

private:
    Request mRequest;
    TimingState mBefore;
    QElapsedTimer mClock;
    int mWaits = 0;
    int mSelectedBefore = 0;
    int mExitCode = 1;
};

} // namespace

int main(int argc, char* argv[])
{
    // The heap as the program's own main prepares it, so that the export runs with the program's memory.
    ProcessHeap::prepare();
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QSurfaceFormat format;
    format.setRenderableType(QSurfaceFormat::OpenGL);
    format.setProfile(QSurfaceFormat::CompatibilityProfile);
    format.setDepthBufferSize(24);
    QSurfaceFormat::setDefaultFormat(format);
    QCoreApplication::setApplicationName("Orvanti");
    QCoreApplication::setOrganizationDomain("orvanti.org");

    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    const std::optional<Request> request = parse(arguments);
    if (!request) {
        std::fprintf(stderr,
                     "usage: OrvantiExportDriver DOCUMENT (--movie FILE | --images BASE) [options]\n");
        return 2;
    }
    int programArgc = 1;
    OVApp app(programArgc, argv);
    PrintedAlerts alerts;
    AlertService::setInstance(&alerts);
    DriverSession session(*request);
    session.begin();
    app.run({request->document});
    AlertService::setInstance(nullptr);
    return session.exitCode();
}
