// Playback of the reference document as a user sees it, in a process of its own: the program's stage
// window with its views, render timer and playback clock, playing for a number of seconds at 1280 x 720 in
// one view and in four views. For each it prints the frames drawn (swapped to the window), the distinct
// animation frames shown, the render ticks and those that came late (after a deadline beyond their own: a
// slow frame that the render loop's even stride did not foresee), and the steps of the clock between two
// drawn frames, so that bursts and uneven pace show. The same document is then drawn in a bare loop into
// an offscreen framebuffer of the same size and samples per pixel (no widget, no timer, no composition):
// the rate the program's view path is measured against.
// While the animation plays the stage views draw into native surfaces of their own, but any other widget of
// the stage window that repaints (the timeline's counter and playhead do at every frame) has Qt compose the
// whole window again, its OpenGL views included: the times that happened are printed with the frames, and
// --timeline-hidden plays with the timeline hidden, so that the cost of those compositions shows. Usage:
//   PlaybackFrames [seconds] [--no-antialias] [--timeline-hidden]
//                                          (10 s by default; antialiased as the program starts)
// bench/playback_frames.sh runs it under Xvfb on two cores and on all cores.

#include "Animation/PlaybackClock.h"
#include "Animation/PlaybackClockGlobals.h"
#include "BenchDocuments.h"
#include "BenchProgram.h"
#include "CountedRenderTicks.h"
#include "Objects/AnimationGlobals.h"
#include "Objects/ZTStaticLights.h"
#include "Stage/StageViewGlobals.h"
#include "Stage/ZTGLManager.h"
#include "Stage/ZTGLView.h"
#include "Timeline/ZTSpritesWindow.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QOpenGLFramebufferObject>
#include <QTemporaryDir>
#include <QTextStream>

#include <GL/gl.h>

#include <map>
#include <memory>
#include <set>

namespace {

constexpr QSize kStageSize(1280, 720);

// The frames one view swapped: how many, which animation frames, and the clock's step between two.
struct ShownFrames
{
    int drawn = 0;
    std::set<int> distinct;
    std::map<int, int> steps; // clock step between consecutive drawn frames -> how often
    int last = -1;

    void shown(int frame)
    {
        ++drawn;
        distinct.insert(frame);
        if (last >= 0 && frame >= last)
            ++steps[frame - last];
        last = frame;
    }
};

// The window's compositions: each update request it receives has its widgets painted and the window,
// with the textures of its OpenGL widgets, composed and sent to the screen.
class WindowCompositions : public QObject
{
public:
    explicit WindowCompositions(QWidget& window) : mWindow(window) { mWindow.installEventFilter(this); }
    ~WindowCompositions() override { mWindow.removeEventFilter(this); }
    int count() const { return mCount; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == &mWindow && event->type() == QEvent::UpdateRequest)
            ++mCount;
        return false;
    }

private:
    QWidget& mWindow;
    int mCount = 0;
};

QString stepsText(const std::map<int, int>& steps)
{
    QStringList parts;
    for (const auto& [step, count] : steps)
        parts << QString("%1x%2").arg(step).arg(count);
    return parts.join(' ');
}

void playFor(BenchProgram& program, bool fourViews, int seconds, QTextStream& out)
{
    ZTGLManager& manager = *program.stage().manager();
    manager.Set4Views(fourViews);
    BenchProgram::waitFor([] { return false; }, 500);

    TickRecord ticks;
    manager.ReleaseRenderTimerWindowedScreen();
    manager.setTickSourceFactory(
        [&ticks] { return std::make_unique<CountedRenderTicks>(gTicksPerSecond, ticks); });
    manager.InitRenderTimerWindowedScreen();

    std::vector<std::unique_ptr<ShownFrames>> views;
    std::vector<QMetaObject::Connection> connections;
    for (ZTGLView* view : gGLViews) {
        if (!view || !view->isVisible())
            continue;
        auto* shown = views.emplace_back(std::make_unique<ShownFrames>()).get();
        connections.push_back(
            QObject::connect(view, &ZTGLView::frameShown, [shown] { shown->shown(gPlayBackTime); }));
    }
    gPlayBackTime = 0;
    gPlaybackClock->PlayStopMovie();
    QElapsedTimer wall;
    wall.start();
    int compositions = 0;
    {
        const WindowCompositions composed(*manager.mainView()->window());
        BenchProgram::waitFor([] { return false; }, seconds * 1000);
        compositions = composed.count();
    }
    const double elapsed = wall.nsecsElapsed() / 1e9;
    gPlaybackClock->PlayStopMovie();
    for (const QMetaObject::Connection& connection : connections)
        QObject::disconnect(connection);
    manager.ReleaseRenderTimerWindowedScreen();
    manager.setTickSourceFactory(nullptr);
    manager.InitRenderTimerWindowedScreen();

    const QSize size = manager.mainView()->size();
    out << QString("%1 (%2 x %3, %4 samples, %5 s):\n")
               .arg(fourViews ? "four views" : "one view")
               .arg(size.width())
               .arg(size.height())
               .arg(manager.mainView()->samples())
               .arg(elapsed, 0, 'f', 2);
    for (size_t i = 0; i < views.size(); ++i) {
        const ShownFrames& view = *views[i];
        out << QString("  view %1: drawn %2 (%3 fps), distinct animation frames %4, clock steps %5\n")
                   .arg(i + 1)
                   .arg(view.drawn)
                   .arg(view.drawn / elapsed, 0, 'f', 1)
                   .arg(view.distinct.size())
                   .arg(stepsText(view.steps));
    }
    out << QString("  ticks %1, late %2, most frames due at one tick %3, stage window composed %4 times")
               .arg(ticks.ticks)
               .arg(ticks.lateTicks)
               .arg(ticks.largestDue)
               .arg(compositions)
        << Qt::endl;
}

// The same frames drawn as fast as they go into a framebuffer of the stage's size, through the view's
// drawing but without the widget, its composition or the timer.
void drawOffscreenFor(BenchProgram& program, int seconds, QTextStream& out)
{
    ZTGLView& view = *program.stage().manager()->mainView();
    QOffscreenSurface surface;
    surface.setFormat(view.format());
    surface.create();
    QOpenGLContext context;
    context.setFormat(view.format());
    context.setShareContext(QOpenGLContext::globalShareContext());
    if (!context.create() || !context.makeCurrent(&surface)) {
        out << "offscreen: no context" << Qt::endl;
        return;
    }
    // As many samples per pixel as the view draws with, resolved into a plain framebuffer at each frame.
    QOpenGLFramebufferObjectFormat format;
    format.setAttachment(QOpenGLFramebufferObject::CombinedDepthStencil);
    format.setSamples(view.samples());
    QOpenGLFramebufferObject framebuffer(kStageSize, format);
    QOpenGLFramebufferObject resolved(kStageSize);
    framebuffer.bind();
    view.SetGLParameters();
    gStaticLightsObj->SetColorGlobalAmbient(gStaticLightsObj->GetColorGlobalAmbient());
    gStaticLightsObj->SetAllStaticLightsToOpenGL();
    int frames = 0;
    QElapsedTimer wall;
    wall.start();
    for (gPlayBackTime = 0; wall.elapsed() < seconds * 1000;
         gPlayBackTime = (gPlayBackTime + 1) % (gEndTime + 1)) {
        view.renderFrameAtSize(kStageSize);
        if (view.samples() > 0)
            QOpenGLFramebufferObject::blitFramebuffer(&resolved, &framebuffer);
        glFinish();
        ++frames;
    }
    const double elapsed = wall.nsecsElapsed() / 1e9;
    context.doneCurrent();
    out << QString("offscreen loop (%1 x %2, %3 samples, %4 s): drawn %5 (%6 fps)")
               .arg(kStageSize.width())
               .arg(kStageSize.height())
               .arg(view.samples())
               .arg(elapsed, 0, 'f', 2)
               .arg(frames)
               .arg(frames / elapsed, 0, 'f', 1)
        << Qt::endl;
}

// The window grows by what the stage view lacks (the window also holds the program's other panes).
void fitStageView(BenchProgram& program)
{
    for (int attempt = 0; attempt < 3; ++attempt) {
        const QSize view = program.stage().manager()->mainView()->size();
        if (view == kStageSize)
            return;
        program.window().setContentSize(program.window().contentSize() + kStageSize - view);
        BenchProgram::waitFor([] { return false; }, 300);
    }
}

int play(int seconds, bool antialias, bool timelineHidden)
{
    QTextStream out(stdout);
    QTemporaryDir work;
    const QString document = BenchDocuments::writeReferenceDocument(work.path());
    if (document.isEmpty()) {
        out << "the reference document could not be written (is ffmpeg installed?)" << Qt::endl;
        return 1;
    }
    BenchProgram program(work.path() + "/home");
    if (!program.waitForRenderer()) {
        out << "the stage view got no context" << Qt::endl;
        return 1;
    }
    if (!program.main().documents().ApplicationOpenFile(document)) {
        out << "the document could not be opened: " << document << Qt::endl;
        return 1;
    }
    gPlayInLoop = true;
    if (!antialias) {
        gAntialiasOn = false;
        ZTGLView::SetSamplesOfAllViews(0);
    }
    fitStageView(program);
    if (timelineHidden && program.stage().timeline()) {
        program.stage().timeline()->hide();
        fitStageView(program);
    }
    playFor(program, false, seconds, out);
    playFor(program, true, seconds, out);
    program.stage().manager()->Set4Views(false);
    drawOffscreenFor(program, seconds, out);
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
    const bool antialias = !arguments.contains("--no-antialias");
    if (seconds <= 0) {
        QTextStream(stderr) << "usage: PlaybackFrames [seconds] [--no-antialias] [--timeline-hidden]"
                            << Qt::endl;
        return 2;
    }
    return play(seconds, antialias, arguments.contains("--timeline-hidden"));
}
