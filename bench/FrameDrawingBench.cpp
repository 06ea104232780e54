// Draws one frame of N textured rectangles (one shared image texture) into a 1024 x 640 framebuffer
// object through the frame drawing, as a stage view does on every tick. Run under a display (xvfb-run);
// the "fps" counter is frames per second.
#include "Animation/SpriteFrameDrawing.h"
#include "Animation/ZTSprite.h"
#include "Animation/ZTTreeNode.h"
#include "Objects/AnimatableParameterTable.h"
#include "Objects/AnimationGlobals.h"
#include "Objects/CameraRecord.h"
#include "Objects/DocumentMediaCache.h"
#include "Objects/FrameDrawingGlobals.h"
#include "Objects/ObjectServices.h"
#include "Objects/TextureSlot.h"
#include "Objects/ZTGLObject.h"
#include "Stage/StageViewGlobals.h"

#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QImage>
#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QOpenGLFramebufferObject>
#include <QSurfaceFormat>
#include <QTemporaryDir>

#include <GL/gl.h>

#include <array>
#include <memory>

namespace {

// Answers kImageFile for whatever path it is given, without looking at the file. That is enough
// here because tile.png is the one media file in use.
class ImageFiles : public ObjectServices
{
public:
    int WhichFileKind(const QString&) const override { return kImageFile; }
};

// The GUI application exists before any surface is made, and for the rest of the run.
bool makeApplication()
{
    // QGuiApplication keeps references to argc and argv, so they are static and outlive this call.
    static int argc = 1;
    static char name[] = "FrameDrawingBench";
    static char* argv[] = {name, nullptr};
    if (!QGuiApplication::instance()) {
        // The default format has to be in place before a context is created, since a context takes
        // its format from it. The compatibility profile keeps the fixed-function OpenGL calls
        // available.
        QSurfaceFormat format;
        format.setProfile(QSurfaceFormat::CompatibilityProfile);
        QSurfaceFormat::setDefaultFormat(format);
        new QGuiApplication(argc, argv);
    }
    return true;
}

// The OpenGL target and the global state that a frame draws from. Globals and installed services
// point into this object, so it has to stay alive and in one place for as long as frames are
// drawn.
struct Stage
{
    Stage()
    {
        surface.create();
        context.create();
        context.makeCurrent(&surface);
        // A framebuffer object can only be made while a context is current, hence after
        // makeCurrent. It stays bound from here on, so every frame lands in it.
        framebuffer = std::make_unique<QOpenGLFramebufferObject>(
            QSize(1024, 640), QOpenGLFramebufferObject::CombinedDepthStencil);
        framebuffer->bind();
        AnimatableParameterTable::MakeDefaulParameterList();
        CameraRecord camera;
        camera.ez = 800.0f;
        // All nine entries hold the same camera, with its eye at z = 800, so the index chosen
        // below does not affect the view.
        cameras.fill(camera);
        gCurrentCameras = cameras.data();
        gCurrentCamera = 7;
        gViewportWidth = 1024;
        gViewportHeight = 640;
        gViewportAspect = 1024.0 / 640.0;
        gPickName = -1;
        gMaxTextureUnits = 4;
        ObjectServices::install(&services);
        MediaCache::install(&cache);
        image = folder.filePath("tile.png");
        QImage tile(256, 256, QImage::Format_RGBA8888);
        tile.fill(Qt::darkCyan);
        // The picture goes to disk because the rectangles are given their texture by path. The
        // temporary folder is removed with the Stage.
        tile.save(image);
    }

    // Members are initialised in declaration order: this one comes first so that the application
    // exists before the offscreen surface is made.
    bool application = makeApplication();
    QOffscreenSurface surface;
    QOpenGLContext context;
    std::unique_ptr<QOpenGLFramebufferObject> framebuffer;
    std::array<CameraRecord, 9> cameras;
    ImageFiles services;
    DocumentMediaCache cache;
    QTemporaryDir folder;
    QString image;
};

// Describes one rectangle as a saved document would, in rows of 40 spaced 20 units apart. Index 45
// is column 5 of row 1, which gives 5 * 20 - 400 = -300 and 1 * 20 - 250 = -230.
Dict rectangleItem(int index)
{
    Dict timeDict;
    // Pairs of parameter index and value. The division index / 40 is an integer one, so a whole
    // row shares the same second value.
    const std::pair<int, float> values[] = {{0, float(index % 40) * 20 - 400},
                                            {1, float(index / 40) * 20 - 250},
                                            {5, float(index)},
                                            {6, 16},
                                            {7, 16},
                                            {8, 16},
                                            {12, 50},
                                            {13, 50},
                                            {14, 50},
                                            {15, 100},
                                            {16, 255}};
    for (const auto& [axis, value] : values)
        timeDict.set(AnimatableParameterTable::TimeKeyFromIndex(axis), value);
    const Dict sprite{{"start", 0},
                      {"duration", 100},
                      {"gTimeDict", timeDict},
                      {"castDict", Dict{{"className", "ZTGLImage"}}}};
    return Dict{{"kind", kCastKindRectangle},
                {"name", QString("Tile %1").arg(index)},
                {"onOff", true},
                {"spriteDict", sprite}};
}

void drawFrames(benchmark::State& state)
{
    // Static, so the context and globals are set up once and shared by all the sizes and by the
    // repeated calls the library makes to settle its iteration count. It also fills the parameter
    // list before rectangleItem asks for its keys.
    static Stage stage;
    ValueArray items;
    for (int i = 0; i < state.range(0); ++i)
        items.emplace_back(rectangleItem(i));
    std::unique_ptr<ZTTreeNode> tree = ZTTreeNode::TreeFromDictionary(Dict{{"subItems", items}});
    // Every rectangle gets the same file on face 0, which is what makes the texture a shared one.
    // This and the building of the tree stay outside the timed loop.
    for (int i = 0; i < tree->numberOfChildren(); ++i)
        tree->childAtIndex(i)->sprite()->gCastOfSprite()->SetTexPathFaceIndexTexIndex(
            stage.image, 0, TextureSlot::kImageUnit);
    // DrawFrame takes no tree, so the nodes are handed over through this global. The unique_ptr
    // keeps ownership, and the global is cleared below before the tree is freed.
    gRootNode = tree.get();
    SpriteFrameDrawing drawing;
    for (auto _ : state) {
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        drawing.DrawFrame();
        // Waits until OpenGL has completed the frame. Without it the loop would mostly time the
        // queueing of commands.
        glFinish();
    }
    gRootNode = nullptr;
    state.counters["fps"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

} // namespace

// Real time is used because waiting in glFinish need not show up as processor time of this thread.
// The largest size fills 25 rows of the grid.
BENCHMARK(drawFrames)->Arg(10)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond)->UseRealTime();
