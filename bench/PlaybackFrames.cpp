// Playback of the reference document as a user sees it, in a process of its own: the program's stage
// window with its views, timeline, inspector, render timer and playback clock, playing at 1280 x 720 in one
// view and in four views, each for a phase of a number of seconds of which the first 2 are not counted
// (shaders built, the stride settled). For each it prints the frames drawn (shown in the view's window), the
// distinct animation frames shown, the render ticks and those that came late (after a deadline beyond their
// own), those after the first second, and the steps of the clock between two drawn frames with the share of
// the most common one, so that bursts and uneven pace show. --drag drags an object of the stage instead of
// playing, with a mouse moved through the X server every 4 ms from a thread of its own (SteadyMouse), and
// prints the moves made, those the view received and the frames shown per second, with where the time of a
// frame went (the wait for the tick that draws it and the main thread's work in that wait, the drawing) and
// the processor time of a frame, the main thread's and the renderer's threads'.
// The time the first ticks of playing took against the median tick says whether playing starts with
// programs to compile. Then the heap allocations of the drawing path are counted (a view's frame while
// playing, after one was drawn, in a build without sanitizers). With --offscreen the same document is then
// drawn in a bare loop into an offscreen framebuffer of the same size and samples per pixel (no window, no
// timer). The rate the program's views are measured against is MinimalFrames' in the same run. Usage:
//   PlaybackFrames [seconds] [--no-antialias] [--timeline-hidden] [--drag] [--offscreen]
//                                          (20 s by default; antialiased as the program starts)
// bench/playback_frames.sh runs it under Xvfb on two cores and on all cores.

#include "Animation/PlaybackClock.h"
#include "Animation/PlaybackClockGlobals.h"
#include "Animation/ZTSprite.h"
#include "BenchDocuments.h"
#include "BenchProgram.h"
#include "CountedRenderTicks.h"
#include "Objects/AnimationGlobals.h"
#include "Objects/ZTStaticLights.h"
#include "Stage/StagePicker.h"
#include "Stage/StageViewGlobals.h"
#include "Stage/ZTGLManager.h"
#include "Stage/ZTGLView.h"
#include "SteadyMouse.h"
#include "ThreadProcessorTime.h"
#include "Timeline/ZTSpritesWindow.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QMouseEvent>
#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QOpenGLFramebufferObject>
#include <QTemporaryDir>
#include <QTextStream>

#include <GL/gl.h>
#include <dlfcn.h>
#include <execinfo.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <vector>

// The heap allocations of the main thread while counting is on: every malloc, operator new's included.
// Sanitizers keep the allocator to themselves, so a sanitized build does not count.
#if defined(__SANITIZE_ADDRESS__)
#define ORVANTI_COUNTS_ALLOCATIONS 0
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ORVANTI_COUNTS_ALLOCATIONS 0
#endif
#endif
#ifndef ORVANTI_COUNTS_ALLOCATIONS
#define ORVANTI_COUNTS_ALLOCATIONS 1
#endif

namespace {

std::atomic<bool> gCountingAllocations{false};
std::atomic<long> gAllocations{0};
std::atomic<long> gDriverAllocations{0};
thread_local bool tCountedThread = false;
thread_local bool tInAllocationNote = false;

// Mesa, GLX and Xlib allocate for their own ends inside GL calls and swaps: counted apart.
bool calledFromGraphicsDriver()
{
    static const char* const kLibraries[] = {"/dri/",    "libgallium", "libGLX", "libGL.so", "libGLdispatch",
                                             "libglapi", "libLLVM",    "libX11", "libxcb"};
    void* frames[32];
    const int depth = backtrace(frames, 32);
    for (int index = 0; index < depth; ++index) {
        Dl_info info{};
        if (!dladdr(frames[index], &info) || !info.dli_fname)
            continue;
        for (const char* library : kLibraries)
            if (std::strstr(info.dli_fname, library))
                return true;
    }
    return false;
}

// Called from the replaced allocation functions, which sanitizer builds leave to the sanitizer.
[[maybe_unused]] void noteAllocation()
{
    if (!tCountedThread || tInAllocationNote || !gCountingAllocations.load(std::memory_order_relaxed))
        return;
    tInAllocationNote = true;
    gAllocations.fetch_add(1, std::memory_order_relaxed);
    if (calledFromGraphicsDriver())
        gDriverAllocations.fetch_add(1, std::memory_order_relaxed);
    tInAllocationNote = false;
}

} // namespace

#if ORVANTI_COUNTS_ALLOCATIONS
extern "C" {
void* __libc_malloc(size_t size);
void* __libc_calloc(size_t count, size_t size);
void* __libc_realloc(void* pointer, size_t size);
void* __libc_memalign(size_t alignment, size_t size);

void* malloc(size_t size)
{
    noteAllocation();
    return __libc_malloc(size);
}

void* calloc(size_t count, size_t size)
{
    noteAllocation();
    return __libc_calloc(count, size);
}

void* realloc(void* pointer, size_t size)
{
    noteAllocation();
    return __libc_realloc(pointer, size);
}

void* memalign(size_t alignment, size_t size)
{
    noteAllocation();
    return __libc_memalign(alignment, size);
}
}
#endif

namespace {

constexpr QSize kStageSize(1280, 720);
constexpr int kWarmUpMilliseconds = 2000;

// The frames one view swapped: how many, which animation frames, and the clock's step between two.
struct ShownFrames
{
    int drawn = 0;
    std::set<int> distinct;
    std::map<int, int> steps; // clock step between consecutive drawn frames -> how often
    int last = -1;

    void clear() { *this = ShownFrames(); }

    // The share of the clock's steps that are the most common one.
    double evenShare() const
    {
        int total = 0;
        int most = 0;
        for (const auto& [step, count] : steps) {
            total += count;
            most = std::max(most, count);
        }
        return total > 0 ? double(most) / total : 0.0;
    }

    void shown(int frame)
    {
        ++drawn;
        distinct.insert(frame);
        if (last >= 0 && frame >= last)
            ++steps[frame - last];
        last = frame;
    }
};

// The window's repaints: each update request it receives has its widgets painted and its pixels sent to the
// screen (the stage views' windows are not part of it).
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

std::vector<std::unique_ptr<ShownFrames>> watchViews(std::vector<QMetaObject::Connection>& connections)
{
    std::vector<std::unique_ptr<ShownFrames>> views;
    for (ZTGLView* view : gGLViews) {
        if (!view || !view->isVisible())
            continue;
        auto* shown = views.emplace_back(std::make_unique<ShownFrames>()).get();
        connections.push_back(
            QObject::connect(view, &ZTGLView::frameShown, [shown] { shown->shown(gPlayBackTime); }));
    }
    return views;
}

void printViews(const std::vector<std::unique_ptr<ShownFrames>>& views, double elapsed, QTextStream& out)
{
    for (size_t i = 0; i < views.size(); ++i) {
        const ShownFrames& view = *views[i];
        out << QString("  view %1: drawn %2 (%3 fps), distinct animation frames %4, clock steps %5 (%6 % the "
                       "most common)\n")
                   .arg(i + 1)
                   .arg(view.drawn)
                   .arg(view.drawn / elapsed, 0, 'f', 1)
                   .arg(view.distinct.size())
                   .arg(stepsText(view.steps))
                   .arg(100.0 * view.evenShare(), 0, 'f', 0);
    }
}

// The first ticks of playing, in milliseconds, and the median of all.
QString firstTicksText(const std::vector<int64_t>& ticks)
{
    if (ticks.empty())
        return QStringLiteral("no tick");
    QStringList first;
    for (size_t i = 0; i < std::min<size_t>(ticks.size(), 8); ++i)
        first << QString::number(ticks[i] / 1e6, 'f', 1);
    std::vector<int64_t> sorted = ticks;
    const auto middle = sorted.begin() + std::ptrdiff_t(sorted.size() / 2);
    std::nth_element(sorted.begin(), middle, sorted.end());
    return QString("first ticks of playing %1 ms, median tick %2 ms")
        .arg(first.join(' '))
        .arg(*middle / 1e6, 0, 'f', 1);
}

// The processor time of a tick that drew, the main thread's (the whole of its work while playing, the
// timeline's and inspector's included) and the renderer's threads', as MinimalFrames prints its frame's.
QString processorTimeText(int ticksThatDrew, int64_t mainThread, int64_t rendererThreads)
{
    const auto perTick = [ticksThatDrew](int64_t nanoseconds) {
        return QString::number(millisecondsPerFrame(nanoseconds, ticksThatDrew), 'f', 1);
    };
    return QString("per tick that drew: the main thread working %1 ms, the renderer's threads %2 ms")
        .arg(perTick(mainThread), perTick(rendererThreads));
}

void playFor(BenchProgram& program, bool fourViews, int seconds, QTextStream& out)
{
    ZTGLManager& manager = *program.stage().manager();
    manager.Set4Views(fourViews);
    BenchProgram::waitFor([] { return false; }, 500);

    TickRecord ticks;
    ticks.tickNanoseconds.reserve(size_t(seconds) * 120);
    manager.ReleaseRenderTimerWindowedScreen();
    manager.setTickSourceFactory(
        [&ticks] { return std::make_unique<CountedRenderTicks>(gTicksPerSecond, ticks); });
    manager.InitRenderTimerWindowedScreen();

    std::vector<QMetaObject::Connection> connections;
    std::vector<std::unique_ptr<ShownFrames>> views = watchViews(connections);
    gPlayBackTime = 0;
    gPlaybackClock->PlayStopMovie();
    BenchProgram::waitFor([] { return false; }, kWarmUpMilliseconds);
    for (auto& view : views)
        view->clear();
    const int ticksBefore = ticks.ticks;
    const int64_t workedBefore = threadProcessorNanoseconds();
    const int64_t rendererBefore = rendererThreadsProcessorNanoseconds();
    QElapsedTimer wall;
    wall.start();
    int repaints = 0;
    {
        const WindowCompositions composed(*manager.mainView()->window());
        BenchProgram::waitFor([] { return false; }, seconds * 1000 - kWarmUpMilliseconds);
        repaints = composed.count();
    }
    const double elapsed = wall.nsecsElapsed() / 1e9;
    const int64_t worked = threadProcessorNanoseconds() - workedBefore;
    const int64_t rendered = rendererThreadsProcessorNanoseconds() - rendererBefore;
    gPlaybackClock->PlayStopMovie();
    for (const QMetaObject::Connection& connection : connections)
        QObject::disconnect(connection);
    manager.ReleaseRenderTimerWindowedScreen();
    manager.setTickSourceFactory(nullptr);
    manager.InitRenderTimerWindowedScreen();

    const QSize size = manager.mainView()->size();
    out << QString("%1 (%2 x %3, %4 samples, %5 s counted):\n")
               .arg(fourViews ? "four views" : "one view")
               .arg(size.width())
               .arg(size.height())
               .arg(manager.mainView()->samples())
               .arg(elapsed, 0, 'f', 2);
    printViews(views, elapsed, out);
    out << QString("  ticks %1, late %2 (after the first second %3), most frames due at one tick %4, stage "
                   "window repainted %5 times")
               .arg(ticks.ticks - ticksBefore)
               .arg(ticks.lateTicks)
               .arg(ticks.lateTicksAfterFirstSecond)
               .arg(ticks.largestDue)
               .arg(repaints)
        << "\n  " << firstTicksText(ticks.tickNanoseconds) << "\n  "
        << processorTimeText(views.empty() ? 0 : views.front()->drawn, worked, rendered) << Qt::endl;
}

// A point of the view over a sprite, in widget coordinates: the first of a grid of points that picks one.
std::optional<QPointF> pointOverASprite(ZTGLView& view)
{
    for (int row = 1; row < 12; ++row) {
        for (int column = 1; column < 16; ++column) {
            const QPointF point(view.width() * column / 16.0, view.height() * row / 12.0);
            if (StagePicker::forView(view).PickSprite(view.stagePointOf(point), false) >= 0)
                return point;
        }
    }
    return std::nullopt;
}

// The mouse events the view receives, after the window system folded those that queued up.
class ViewMouseEvents : public QObject
{
public:
    explicit ViewMouseEvents(ZTGLView& view) : mView(view) { mView.installEventFilter(this); }
    ~ViewMouseEvents() override { mView.removeEventFilter(this); }
    int presses() const { return mPresses; }
    int moves() const { return mMoves; }
    int releases() const { return mReleases; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched != &mView)
            return false;
        if (event->type() == QEvent::MouseButtonPress)
            ++mPresses;
        else if (event->type() == QEvent::MouseMove && static_cast<QMouseEvent*>(event)->buttons() != 0)
            ++mMoves;
        else if (event->type() == QEvent::MouseButtonRelease)
            ++mReleases;
        return false;
    }

private:
    ZTGLView& mView;
    int mPresses = 0;
    int mMoves = 0;
    int mReleases = 0;
};

// The hand's path: round a circle of kDragRadius pixels at kDragTurnSpeed radians a second (a pixel or two
// between two moves 4 ms apart), from the pressed point towards the middle of the view.
constexpr double kDragRadius = 80.0;
constexpr double kDragTurnSpeed = 5.0;
constexpr std::chrono::microseconds kMousePeriod(4000);

SteadyMouse::Path dragPath(const ZTGLView& view, QPointF pressed)
{
    const QPoint start = view.mapToGlobal(pressed.toPoint());
    const double towardsMiddle = pressed.y() > view.height() / 2.0 ? -1.0 : 1.0;
    return [start, towardsMiddle](double seconds) {
        const double angle = kDragTurnSpeed * seconds;
        return start + QPoint(int(std::lround(kDragRadius * std::sin(angle))),
                              int(std::lround(towardsMiddle * kDragRadius * (1.0 - std::cos(angle)))));
    };
}

// The position of the selected sprite on the stage.
QPointF selectedSpritePosition()
{
    return gSpritesSelectedSprite ? QPointF(gSpritesSelectedSprite->GetTimeParameter(0),
                                            gSpritesSelectedSprite->GetTimeParameter(1))
                                  : QPointF();
}

// Where the time between two frames shown went while dragging: from a frame shown to the start of the tick
// that drew the next (the main thread's work in it, the mouse's and the other windows', and the rest, its
// wait for the tick or for a core), and that tick's drawing until its frame was shown.
struct DragCycles
{
    int frames = 0;
    int ticksDrawingNothing = 0;
    int64_t betweenNanoseconds = 0;
    int64_t workedBetweenNanoseconds = 0;
    int64_t drawingNanoseconds = 0;
    // The main thread's work over the frames counted, drawing included, and the renderer's threads'.
    int64_t workedNanoseconds = 0;
    int64_t rendererNanoseconds = 0;
    // The last frame shown, wall and main-thread time; none yet when negative.
    int64_t lastShown = -1;
    int64_t lastShownWorked = 0;

    void clear() { *this = DragCycles(); }

    QString text() const
    {
        const auto perFrame = [this](int64_t nanoseconds) {
            return QString::number(millisecondsPerFrame(nanoseconds, frames), 'f', 1);
        };
        return QString("  per frame: %1 ms from a frame shown to the tick drawing the next (the main thread "
                       "working %2 ms of it), %3 ms drawing until shown; the main thread worked %4 ms in "
                       "all, the "
                       "renderer's threads %5 ms; %6 ticks drew nothing")
            .arg(perFrame(betweenNanoseconds), perFrame(workedBetweenNanoseconds),
                 perFrame(drawingNanoseconds), perFrame(workedNanoseconds), perFrame(rendererNanoseconds))
            .arg(ticksDrawingNothing);
    }
};

// The program's precise ticks, each timed against the frames the main view shows.
class DragCycleTicks : public RenderTickSource
{
public:
    DragCycleTicks(ZTGLView& view, DragCycles& cycles) : mTicks(gTicksPerSecond), mCycles(cycles)
    {
        mShown = QObject::connect(&view, &ZTGLView::frameShown, [this] { frameShownNow(); });
        mClock.start();
    }
    ~DragCycleTicks() override { QObject::disconnect(mShown); }

    void start(Tick tick) override
    {
        mTicks.start([this, tick = std::move(tick)](int framesDue) {
            mTickStart = mClock.nsecsElapsed();
            mTickStartWorked = threadProcessorNanoseconds();
            mShownInTick = false;
            tick(framesDue);
            if (!mShownInTick)
                ++mCycles.ticksDrawingNothing;
        });
    }
    void stop() override { mTicks.stop(); }
    bool isRunning() const override { return mTicks.isRunning(); }
    void frameShown() override { mTicks.frameShown(); }
    void setEvenPace(bool even) override { mTicks.setEvenPace(even); }

private:
    void frameShownNow()
    {
        const int64_t now = mClock.nsecsElapsed();
        if (mCycles.lastShown >= 0 && mTickStart >= mCycles.lastShown) {
            ++mCycles.frames;
            mCycles.betweenNanoseconds += mTickStart - mCycles.lastShown;
            mCycles.workedBetweenNanoseconds += mTickStartWorked - mCycles.lastShownWorked;
            mCycles.drawingNanoseconds += now - mTickStart;
        }
        mShownInTick = true;
        mCycles.lastShown = now;
        mCycles.lastShownWorked = threadProcessorNanoseconds();
    }

    PreciseRenderTicks mTicks;
    DragCycles& mCycles;
    QMetaObject::Connection mShown;
    QElapsedTimer mClock;
    int64_t mTickStart = 0;
    int64_t mTickStartWorked = 0;
    bool mShownInTick = false;
};

// The drag's timed ticks drive the render loop for the length of a scope.
class InstalledDragTicks
{
public:
    InstalledDragTicks(ZTGLManager& manager, ZTGLView& view, DragCycles& cycles) : mManager(manager)
    {
        mManager.ReleaseRenderTimerWindowedScreen();
        mManager.setTickSourceFactory(
            [&view, &cycles] { return std::make_unique<DragCycleTicks>(view, cycles); });
        mManager.InitRenderTimerWindowedScreen();
    }
    ~InstalledDragTicks()
    {
        mManager.ReleaseRenderTimerWindowedScreen();
        mManager.setTickSourceFactory(nullptr);
        mManager.InitRenderTimerWindowedScreen();
    }
    InstalledDragTicks(const InstalledDragTicks&) = delete;
    InstalledDragTicks& operator=(const InstalledDragTicks&) = delete;

private:
    ZTGLManager& mManager;
};

// An object dragged round a circle on the stage by a hand on a mouse that moves every 4 ms, through the X
// server, whatever the program is doing: the moves made, those the view received once the window system
// folded what queued up, and the frames the view showed.
void dragFor(BenchProgram& program, int seconds, QTextStream& out)
{
    ZTGLManager& manager = *program.stage().manager();
    manager.Set4Views(false);
    BenchProgram::waitFor([] { return false; }, 500);
    ZTGLView& view = *manager.mainView();
    const std::optional<QPointF> start = pointOverASprite(view);
    if (!start) {
        out << "drag: no sprite under the view's points" << Qt::endl;
        return;
    }
    SteadyMouse mouse;
    if (!mouse.isReady()) {
        out << "drag: the X server moves no pointer for its clients (no test extension)" << Qt::endl;
        return;
    }
    const ViewMouseEvents received(view);
    DragCycles cycles;
    const InstalledDragTicks ticks(manager, view, cycles);
    std::vector<QMetaObject::Connection> connections;
    std::vector<std::unique_ptr<ShownFrames>> views = watchViews(connections);
    mouse.pressAndMove(dragPath(view, *start), kMousePeriod);
    if (!BenchProgram::waitFor([&received] { return received.presses() > 0; }, kWarmUpMilliseconds)) {
        mouse.release();
        out << "drag: the press did not reach the view" << Qt::endl;
        return;
    }
    BenchProgram::waitFor([] { return false; }, kWarmUpMilliseconds);
    for (auto& shown : views)
        shown->clear();
    cycles.clear();
    const int64_t workedBefore = threadProcessorNanoseconds();
    const int64_t rendererBefore = rendererThreadsProcessorNanoseconds();
    const int madeBefore = mouse.movesMade();
    const int receivedBefore = received.moves();
    const QPointF positionBefore = selectedSpritePosition();
    QElapsedTimer wall;
    wall.start();
    BenchProgram::waitFor([] { return false; }, seconds * 1000 - kWarmUpMilliseconds);
    const double elapsed = wall.nsecsElapsed() / 1e9;
    const int made = mouse.movesMade() - madeBefore;
    const int receivedMoves = received.moves() - receivedBefore;
    const bool objectMoved = selectedSpritePosition() != positionBefore;
    DragCycles counted = cycles;
    counted.workedNanoseconds = threadProcessorNanoseconds() - workedBefore;
    counted.rendererNanoseconds = rendererThreadsProcessorNanoseconds() - rendererBefore;
    mouse.release();
    BenchProgram::waitFor([&received] { return received.releases() > 0; }, 1000);
    for (const QMetaObject::Connection& connection : connections)
        QObject::disconnect(connection);
    // A view shows at most one frame per move received: more frames than moves would be redraws of a
    // position already shown.
    out << QString(
               "dragging an object (%1 x %2, %3 samples, %4 s counted): mouse moves made %5 (%6 per s, %7 "
               "late), received by the view %8 (%9 per s)%10\n")
               .arg(view.width())
               .arg(view.height())
               .arg(view.samples())
               .arg(elapsed, 0, 'f', 2)
               .arg(made)
               .arg(made / elapsed, 0, 'f', 1)
               .arg(mouse.lateMoves())
               .arg(receivedMoves)
               .arg(receivedMoves / elapsed, 0, 'f', 1)
               .arg(objectMoved ? "" : ", but the object did not move");
    printViews(views, elapsed, out);
    out << counted.text() << Qt::endl;
}

// The heap allocations of a view's frame while playing, after the first: the drawing path alone, then a
// whole tick (the clock's step, the displays it tells and the drawing).
void countAllocations(BenchProgram& program, QTextStream& out)
{
    if (!ORVANTI_COUNTS_ALLOCATIONS) {
        out << "allocations: not counted in a sanitized build" << Qt::endl;
        return;
    }
    ZTGLManager& manager = *program.stage().manager();
    manager.Set4Views(false);
    BenchProgram::waitFor([] { return false; }, 300);
    manager.ReleaseRenderTimerWindowedScreen();
    ZTGLView& view = *manager.mainView();
    gPlaybackClock->PlayStopMovie();
    constexpr int kFrames = 60;
    tCountedThread = true;
    calledFromGraphicsDriver(); // the unwinder sets itself up on its first use
    const auto counted = [](const std::function<void()>& work) {
        work();
        gAllocations = 0;
        gDriverAllocations = 0;
        gCountingAllocations = true;
        for (int frame = 0; frame < kFrames; ++frame)
            work();
        gCountingAllocations = false;
        const double all = double(gAllocations.load()) / kFrames;
        const double driver = double(gDriverAllocations.load()) / kFrames;
        return QString("%1 (the driver's and window system's %2, the program's %3)")
            .arg(all, 0, 'f', 1)
            .arg(driver, 0, 'f', 1)
            .arg(all - driver, 0, 'f', 1);
    };
    const QString drawing = counted([&view] {
        gPlayBackTime = (gPlayBackTime + 1) % (gEndTime + 1);
        view.drawRect();
    });
    const QString tick = counted([&manager] { manager.windowedTick(1); });
    tCountedThread = false;
    gPlaybackClock->PlayStopMovie();
    manager.InitRenderTimerWindowedScreen();
    out << QString("allocations per frame while playing: drawing %1, whole tick %2").arg(drawing, tick)
        << Qt::endl;
}

// The same frames drawn as fast as they go into a framebuffer of the stage's size, through the view's
// drawing but without the window or the timer.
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

int play(int seconds, bool antialias, bool timelineHidden, bool drag, bool offscreen)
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
    program.showInspector();
    gPlayInLoop = true;
    if (!antialias) {
        gAntialiasOn = false;
        ZTGLView::SetSamplesOfAllViews(0);
    }
    program.fitStageView(kStageSize);
    if (timelineHidden && program.stage().timeline()) {
        program.stage().timeline()->hide();
        program.fitStageView(kStageSize);
    }
    if (drag) {
        dragFor(program, seconds, out);
        return 0;
    }
    playFor(program, false, seconds, out);
    playFor(program, true, seconds, out);
    countAllocations(program, out);
    if (offscreen) {
        program.stage().manager()->Set4Views(false);
        drawOffscreenFor(program, seconds, out);
    }
    return 0;
}

} // namespace

int main(int argc, char* argv[])
{
    BenchProgram::prepareProcess();
    QApplication application(argc, argv);
    BenchProgram::registerKinds();
    const QStringList arguments = QCoreApplication::arguments();
    const int seconds = arguments.size() > 1 ? arguments[1].toInt() : 20;
    const bool antialias = !arguments.contains("--no-antialias");
    if (seconds * 1000 <= kWarmUpMilliseconds) {
        QTextStream(stderr)
            << "usage: PlaybackFrames [seconds, more than 2] [--no-antialias] [--timeline-hidden] [--drag] "
               "[--offscreen]"
            << Qt::endl;
        return 2;
    }
    return play(seconds, antialias, arguments.contains("--timeline-hidden"), arguments.contains("--drag"),
                arguments.contains("--offscreen"));
}
