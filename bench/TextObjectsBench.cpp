// The text objects' speed: the mesh of a line of 3D text of 40 and of 100 characters (glyph outlines, caps
// and walls, as after every edit), a counter's per-frame value, and frames of a titling document (10 credit rolls
// scrolling up and 5 counters) drawn at 1280 x 720 through the frame drawing, as a stage view does on every
// tick. Run under a display (xvfb-run); the "fps" counter is frames per second.
#include "Animation/SpriteFrameDrawing.h"
#include "Animation/ZTSprite.h"
#include "Animation/ZTTreeNode.h"
#include "Objects/AnimatableParameterTable.h"
#include "Objects/AnimationGlobals.h"
#include "Objects/CameraRecord.h"
#include "Objects/FrameDrawingGlobals.h"
#include "Objects/SceneObjectRegistry.h"
#include "Platform/Text/RtfWriter.h"
#include "TextKinds/TextItemDicts.h"
#include "TextKinds/TextKindRegistration.h"
#include "TextKinds/ZTGL2DCounter.h"
#include "TextKinds/ZTGL3DText.h"

#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QOpenGLFramebufferObject>
#include <QSurfaceFormat>
#include <QTextCursor>
#include <QTextDocument>

#include <GL/gl.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <memory>
#include <vector>

namespace {

// Does its work only while no application exists, so every benchmark can call it. It returns a
// value so that Stage can run it as a member initialiser.
bool makeApplication()
{
    static int argc = 1;
    static char name[] = "TextObjectsBench";
    static char* argv[] = {name, nullptr};
    if (!QGuiApplication::instance()) {
        QSurfaceFormat format;
        // Has to be the default before the first context is created, as Stage creates its context
        // without a format of its own.
        format.setProfile(QSurfaceFormat::CompatibilityProfile);
        QSurfaceFormat::setDefaultFormat(format);
        new QGuiApplication(argc, argv);
        AnimatableParameterTable::MakeDefaulParameterList();
        TextKindRegistration::registerAll();
    }
    return true;
}

// With more than one line, the text must contain %1, which takes the line number: 60 lines of
// "Credit line %1" run from 0 to 59. A single line is inserted unchanged.
QByteArray rtfOf(const QString& text, double pointSize, int lines = 1)
{
    QTextDocument document;
    QTextCursor cursor(&document);
    QTextCharFormat format;
    format.setFontFamilies({QStringLiteral("DejaVu Sans")});
    format.setFontPointSize(pointSize);
    format.setForeground(Qt::white);
    for (int line = 0; line < lines; ++line) {
        // A new document already has one block, so only the later lines add one.
        if (line > 0)
            cursor.insertBlock();
        cursor.insertText(lines > 1 ? text.arg(line) : text, format);
    }
    return RtfWriter().write(document);
}

// Makes an offscreen context current, binds a 1280 x 720 framebuffer and fills the globals that
// describe the view. Both stay current and bound after the constructor, so frames can be drawn
// without further setup.
struct Stage
{
    Stage()
    {
        surface.create();
        context.create();
        context.makeCurrent(&surface);
        framebuffer = std::make_unique<QOpenGLFramebufferObject>(
            QSize(1280, 720), QOpenGLFramebufferObject::CombinedDepthStencil);
        framebuffer->bind();
        CameraRecord camera;
        camera.ez = 800.0f;
        cameras.fill(camera);
        // The global points into this object, so the Stage must outlive all drawing. All nine
        // cameras are the same, which makes the index chosen below valid.
        gCurrentCameras = cameras.data();
        gCurrentCamera = 7;
        gViewportWidth = 1280;
        gViewportHeight = 720;
        gViewportAspect = 1280.0 / 720.0;
        gPickName = -1;
        gMaxTextureUnits = 4;
    }

    // Members are initialised in this order: the application has to exist before the surface and
    // the context. The framebuffer comes after the context, so it is destroyed while the context
    // still exists.
    bool application = makeApplication();
    QOffscreenSurface surface;
    QOpenGLContext context;
    std::unique_ptr<QOpenGLFramebufferObject> framebuffer;
    std::array<CameraRecord, 9> cameras;
};

void BM_3DTextMeshOfCharacters(benchmark::State& state)
{
    makeApplication();
    const QString sentence = QStringLiteral("Orvanti sets forty characters in 3D: ABC");
    QString line;
    // The sentence has 40 characters. A length of 100 takes three copies, 120 characters, cut back
    // to 100.
    while (line.size() < state.range(0))
        line += sentence;
    line.truncate(int(state.range(0)));
    Dict cast = TextItemDicts::new3DTextItem(rtfOf(line, 140), line, 0, 100)
                    .getDict("spriteDict")
                    .getDict("castDict");
    cast.remove("newObject");
    for (auto _ : state) {
        // The object is created and destroyed within the iteration, so both are timed.
        std::unique_ptr<ZTGLObject> text = SceneObjectRegistry::CreateCastFromDict(nullptr, cast);
        benchmark::DoNotOptimize(text.get());
        // Three indexes make a triangle. Only the caps are counted, not the walls. mesh() is
        // called inside the loop, so anything it builds on demand is timed too. The reference cast
        // throws if the registry returns another kind of object.
        state.counters["triangles"] =
            static_cast<double>(dynamic_cast<ZTGL3DText&>(*text).mesh().capIndexes().size() / 3);
    }
}

void BM_CounterValueOfAFrame(benchmark::State& state)
{
    makeApplication();
    const Dict cast = TextItemDicts::newCounterItem(rtfOf(QStringLiteral("Speed [000.00] km/h"), 72), 0, 100)
                          .getDict("spriteDict")
                          .getDict("castDict");
    std::unique_ptr<ZTGLObject> object = SceneObjectRegistry::CreateCastFromDict(nullptr, cast);
    auto& counter = dynamic_cast<ZTGL2DCounter&>(*object);
    counter.SetTimeParameterTo(ZTGL2DCounter::kTagSource, -4);
    int frame = 0;
    for (auto _ : state) {
        // A new frame at each iteration keeps the counter from being asked for the same moment
        // twice.
        gPlayBackTime = frame++;
        counter.CalculateParameterValue();
        benchmark::DoNotOptimize(counter.valueString().data());
    }
}

// Builds a one-line counter or a 60-line credit roll and gives it a fixed place through its first
// two axes.
Dict titlingItem(int index, bool counter)
{
    const int row = index % 5;
    Dict item =
        counter ? TextItemDicts::newCounterItem(rtfOf(QStringLiteral("Time [00.00] s"), 36), 0, 100000)
                : TextItemDicts::newTextItem(rtfOf(QStringLiteral("Credit line %1 of a long roll"), 20, 60),
                                             QString(), QRectF(0, 0, 240, 300), 0, 100000);
    Dict spriteDict = item.getDict("spriteDict");
    Dict cast = spriteDict.getDict("castDict");
    if (counter)
        cast.set("gParameter", -4);
    else
        cast.set("mScrollingDirection", 1);
    // The edited dictionaries go back from the inside out: castDict and gTimeDict into spriteDict,
    // then spriteDict into the item.
    spriteDict.set("castDict", cast);
    Dict times = spriteDict.getDict("gTimeDict");
    // The integer division picks the column: rolls 0 to 4 stand at -520, rolls 5 to 9 at -260, and
    // the counters at 400.
    times.set(AnimatableParameterTable::TimeKeyFromIndex(0),
              counter ? 400.0f : float(index / 5) * 260.0f - 520.0f);
    // Rows 0 to 4 give -280, -140, 0, 140 and 280.
    times.set(AnimatableParameterTable::TimeKeyFromIndex(1), float(row) * 140.0f - 280.0f);
    spriteDict.set("gTimeDict", times);
    item.set("spriteDict", spriteDict);
    return item;
}

void BM_TitlingDocumentFrames(benchmark::State& state)
{
    // The library may call this function several times while it settles the number of iterations;
    // the static keeps one context for all of them.
    static Stage stage;
    ValueArray items;
    for (int i = 0; i < 10; ++i)
        items.emplace_back(titlingItem(i, false));
    for (int i = 0; i < 5; ++i)
        items.emplace_back(titlingItem(i, true));
    std::unique_ptr<ZTTreeNode> tree = ZTTreeNode::TreeFromDictionary(Dict{{"subItems", items}});
    for (int i = 0; i < tree->numberOfChildren(); ++i)
        tree->childAtIndex(i)->sprite()->SetCanDraw(true);
    // A plain pointer to the local tree, so it is cleared before the tree is destroyed.
    gRootNode = tree.get();
    SpriteFrameDrawing drawing;
    const auto drawFrame = [&drawing](int frame) {
        // Wraps playback to frames 0 to 1999, well inside the items' 100000.
        gPlayBackTime = frame % 2000;
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        drawing.DrawFrame();
        // Without this wait the clock would stop before the frame is really drawn.
        glFinish();
    };
    // The first frame builds every text's tiles and the counters' faces: it is the warm-up, not a frame of
    // playback, and is left out of the figures.
    drawFrame(0);
    std::vector<double> milliseconds;
    int frame = 1;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        drawFrame(frame++);
        const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
        // The benchmark is registered with manual time, so its time and the fps rate come from
        // these values. Storing the sample below is not counted.
        state.SetIterationTime(elapsed.count());
        milliseconds.push_back(elapsed.count() * 1e3);
    }
    gRootNode = nullptr;
    std::sort(milliseconds.begin(), milliseconds.end());
    // After sorting, this is the middle sample, or the upper of the two middle ones: with 4
    // samples, the third smallest.
    state.counters["median_ms"] = milliseconds[milliseconds.size() / 2];
    state.counters["fps"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

} // namespace

// The arguments are the character counts at which the line is cut.
BENCHMARK(BM_3DTextMeshOfCharacters)->Arg(40)->Arg(100)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CounterValueOfAFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TitlingDocumentFrames)->Unit(benchmark::kMillisecond)->UseManualTime();
