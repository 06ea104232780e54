// The rate that playback of the reference document is measured against: the document's frame drawn by a
// minimal renderer into a native window of the stage's size (1280 x 720, the samples per pixel the stage
// view draws with), in a process of its own. The document is opened by the program so that the meshes,
// textures, colours, lights and animation tables are the program's own; the renderer then keeps every
// face's geometry in one interleaved vertex buffer and draws each frame with the fewest state changes:
// lights placed once per frame, the faces sorted by texture and winding, materials set when they change,
// one matrix per sprite sampled from its tables, no blending (the document holds no transparent face), no
// widget, no composition. The grid and the editor's overlays are left out, so the figure is a ceiling for
// the program's view. With --four-views the program shows its four views and the renderer draws the four
// views' frames (each view's camera, a quarter of the window each) into its one window: the rate each of
// the program's four views is measured against. The first 2 s are not counted (shaders built, caches warm).
// Unpaced, the renderer draws frame after frame as fast as it can: what the machine could draw. With
// --paced it draws at the ticks of the program's render clock (60 per second, the stride chosen from the
// frames' times by the same rule, the clock stepping as many frames as the stride, the movie on a face
// playing): what a player that follows the clock, as the program does, could show. Besides the rate it
// prints the processor time per frame of the main thread (which the renderer's threads do not share) and of
// the renderer's threads. Usage:
//   MinimalFrames [seconds] [--no-antialias] [--four-views] [--paced] [--export] [--images <folder>]
//                                                                                   (20 s by default)
// --images saves frame 0 as the program's view draws it and as the renderer draws it.
// With --export it measures the frame of a movie export instead: the export benchmark's document, its frames
// drawn without antialiasing at 1.5 times the 1280 x 720 movie (1920 x 1080), as the export draws them, and
// read back. The program's export renderer and the minimal renderer (one sample per pixel, no stencil) take
// turns over the same frames; for each it prints the processor time per frame of the main thread, of the
// renderer's threads and of the whole process (which holds the export renderer's reading thread), and the
// wall time per frame. --images then saves frame 0 as each draws it.
// bench/playback_frames.sh runs it beside PlaybackFrames and glmark2.

#include "Animation/PlaybackClockGlobals.h"
#include "Animation/ZTSprite.h"
#include "Animation/ZTTreeNode.h"
#include "BenchDocuments.h"
#include "BenchProgram.h"
#include "ExportMovie/ExportFrameRenderer.h"
#include "ObjectKinds/ZTGLImage.h"
#include "ObjectKinds/ZTGLPrimitive.h"
#include "Objects/AnimationGlobals.h"
#include "Objects/CastKind.h"
#include "Objects/FrameDrawingGlobals.h"
#include "Objects/MediaTexture.h"
#include "Objects/PrimitiveFaceBuffers.h"
#include "Objects/TextureSlot.h"
#include "Objects/ZTGLLight.h"
#include "Objects/ZTStaticLights.h"
#include "Stage/RenderTickSource.h"
#include "Stage/StageViewGlobals.h"
#include "Stage/ZTGLManager.h"
#include "Stage/ZTGLView.h"
#include "ThreadProcessorTime.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QOpenGLContext>
#include <QOpenGLFramebufferObject>
#include <QTemporaryDir>
#include <QTextStream>
#include <QWindow>

#include <GL/gl.h>
#include <GL/glext.h>
#include <GL/glu.h>

#include <algorithm>
#include <array>
#include <functional>
#include <memory>
#include <span>
#include <tuple>
#include <vector>

namespace {

constexpr QSize kStageSize(1280, 720);
// The movie of the export benchmark and the scale its frames are drawn at.
constexpr QSize kMovieSize(1280, 720);
constexpr double kMovieSupersampling = 1.5;
constexpr int kExportEndTime = 299;
// Frames each renderer draws in its turn, and before the turns begin.
constexpr int kExportTurnFrames = 15;
constexpr int kExportWarmUpFrames = 10;
constexpr int kWarmUpMilliseconds = 2000;
// Image, movie and reflection: the units a face of the document maps.
constexpr int kUnits = 3;

// A face's colour and material, as the face drawing gives them to OpenGL.
struct Material
{
    RGBAColor colour, ambient, diffuse, specular, emission;
    float shininess = 0.0f;

    explicit Material(const FaceRecord& face)
        : colour(face.colour), ambient(face.ambient), diffuse(face.diffuse), specular(face.specular),
          emission(face.glEmission), shininess(face.shininess)
    {
    }
    bool operator==(const Material&) const = default;

    void apply() const
    {
        glColor4f(colour.r, colour.g, colour.b, colour.a);
        glMaterialfv(GL_FRONT_AND_BACK, GL_AMBIENT, &ambient.r);
        glMaterialfv(GL_FRONT_AND_BACK, GL_DIFFUSE, &diffuse.r);
        glMaterialfv(GL_FRONT_AND_BACK, GL_SPECULAR, &specular.r);
        glMaterialf(GL_FRONT_AND_BACK, GL_SHININESS, shininess);
        glMaterialfv(GL_FRONT_AND_BACK, GL_EMISSION, &emission.r);
    }
};

// One run of one face: drawn with its sprite's matrix, its material and texture.
struct FaceDraw
{
    ZTSprite* sprite;
    ZTGLObject* object;
    // The slot of each texture unit the face maps, null for a unit it leaves empty.
    std::array<const TextureSlot*, kUnits> slots;
    unsigned winding;
    GLenum primitive;
    uint32_t first; // in the shared index buffer, in indexes
    uint32_t count;
    Material material;
    // Planes, cubes and rectangle textures show their image unfiltered by distance; other solids ask for
    // mipmaps.
    bool linearFilter;

    // Faces showing their textures the same way follow each other.
    auto textureKey(int unit) const
    {
        const TextureSlot* slot = slots[size_t(unit)];
        return slot ? std::make_tuple(slot->texture, slot->environment, slot->projection, slot->opacity,
                                      linearFilter)
                    : std::make_tuple(static_cast<MediaTexture*>(nullptr), 0, 0u, 0.0f, false);
    }
    auto textureKey() const { return std::make_tuple(textureKey(0), textureKey(1), textureKey(2)); }
};

// Every face of the document's solids in one interleaved buffer (position, normal, texture coordinate),
// with the draws sorted so that texture and winding change as seldom as possible.
class SceneBuffers
{
public:
    std::vector<FaceDraw> draws;
    std::vector<std::pair<ZTSprite*, ZTGLLight*>> lights;
    std::vector<ZTSprite*> sprites;

    void collect(ZTTreeNode* node)
    {
        for (int i = 0; i < node->numberOfChildren(); ++i) {
            ZTTreeNode* child = node->childAtIndex(i);
            if (ZTSprite* sprite = child->sprite())
                add(sprite);
            collect(child);
        }
        std::stable_sort(draws.begin(), draws.end(), [](const FaceDraw& a, const FaceDraw& b) {
            return std::tuple(a.textureKey(), a.winding) < std::tuple(b.textureKey(), b.winding);
        });
    }

    void upload()
    {
        glGenBuffers(1, &mVertices);
        glBindBuffer(GL_ARRAY_BUFFER, mVertices);
        glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(mInterleaved.size() * sizeof(float)), mInterleaved.data(),
                     GL_STATIC_DRAW);
        glGenBuffers(1, &mIndexes);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, mIndexes);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(mIndexList.size() * sizeof(uint32_t)),
                     mIndexList.data(), GL_STATIC_DRAW);
        constexpr GLsizei stride = 8 * sizeof(float);
        glEnableClientState(GL_VERTEX_ARRAY);
        glVertexPointer(3, GL_FLOAT, stride, nullptr);
        glEnableClientState(GL_NORMAL_ARRAY);
        glNormalPointer(GL_FLOAT, stride, reinterpret_cast<const void*>(3 * sizeof(float)));
        for (int unit = 0; unit < kUnits; ++unit) {
            glClientActiveTexture(GL_TEXTURE0 + unit);
            glEnableClientState(GL_TEXTURE_COORD_ARRAY);
            glTexCoordPointer(2, GL_FLOAT, stride, reinterpret_cast<const void*>(6 * sizeof(float)));
        }
    }

private:
    void add(ZTSprite* sprite)
    {
        ZTGLObject* object = sprite->gCastOfSprite();
        if (auto* light = dynamic_cast<ZTGLLight*>(object)) {
            // A light takes an OpenGL light of its own when its media starts, as when the program plays.
            if (!light->castMediaIsAnimating())
                light->StartMedia(0);
            lights.emplace_back(sprite, light);
            return;
        }
        const PrimitiveGeometry* geometry = nullptr;
        if (auto* primitive = dynamic_cast<ZTGLPrimitive*>(object))
            geometry = &primitive->geometry();
        else if (auto* image = dynamic_cast<ZTGLImage*>(object))
            geometry = &image->geometry();
        if (!geometry)
            return;
        sprites.push_back(sprite);
        for (int face = 0; face < geometry->faceCount(); ++face) {
            const FaceRecord* record = object->face(face);
            if (!record || !object->GetMapOnFromFace(face))
                continue;
            std::array<const TextureSlot*, kUnits> slots{};
            for (int unit : record->mappedUnits)
                if (unit < kUnits)
                    slots[size_t(unit)] = &record->slots[unit];
            const int kind = sprite->spriteKind();
            addFace(geometry->mesh(face), FaceDraw{sprite, object, slots, 0, 0, 0, 0, Material(*record),
                                                   kind == kCastKindRectangle || kind == kCastKindCube});
        }
    }

    void addFace(const FaceMesh& mesh, FaceDraw draw)
    {
        const auto base = uint32_t(mInterleaved.size() / 8);
        for (size_t v = 0; v < mesh.vertexCount(); ++v) {
            const auto position = mesh.position(v);
            const auto normal = mesh.normal(v);
            const auto texCoord =
                v * 2 + 1 < mesh.texCoords.size() ? mesh.texCoord(v) : std::array<float, 2>{};
            mInterleaved.insert(mInterleaved.end(), position.begin(), position.end());
            mInterleaved.insert(mInterleaved.end(), normal.begin(), normal.end());
            mInterleaved.insert(mInterleaved.end(), texCoord.begin(), texCoord.end());
        }
        for (const MeshRun& run : mesh.runs) {
            if (run.count == 0)
                continue;
            draw.first = uint32_t(mIndexList.size());
            draw.count = run.count;
            draw.primitive = PrimitiveFaceBuffers::glPrimitive(run.primitive);
            draw.winding =
                run.winding == MeshWinding::Front ? draw.object->frontFace() : draw.object->backFace();
            for (uint32_t i = run.first; i < run.first + run.count; ++i)
                mIndexList.push_back(base + mesh.indexes[i]);
            draws.push_back(draw);
        }
    }

    std::vector<float> mInterleaved;
    std::vector<uint32_t> mIndexList;
    GLuint mVertices = 0;
    GLuint mIndexes = 0;
};

class MinimalRenderer
{
public:
    // One view's camera over the whole window, or the four views' cameras in its quarters (A B above C D).
    // The four views' quarters are as large as the program's views, which the layout makes larger than a
    // quarter of the one-view stage: the renderer draws the same pixels as the views it is measured against.
    // With a `frameSize`, the frames are drawn into a framebuffer of that size, one sample per pixel and no
    // stencil, and read back rather than shown, as a movie export needs them.
    MinimalRenderer(std::vector<ZTGLView*> views, SceneBuffers& scene, QSize frameSize = QSize())
        : mView(*views.front()), mViews(std::move(views)), mScene(scene),
          mSize(mViews.size() == 4 ? mView.size() * 2 : kStageSize), mFrameSize(frameSize)
    {
    }

    QSize size() const { return mSize; }

    bool start()
    {
        QSurfaceFormat format = QSurfaceFormat::defaultFormat();
        format.setSwapInterval(0);
        mWindow.setSurfaceType(QSurface::OpenGLSurface);
        mWindow.setFormat(format);
        mWindow.resize(mSize);
        mWindow.show();
        mContext.setFormat(format);
        mContext.setShareContext(QOpenGLContext::globalShareContext());
        if (!mContext.create() || !mContext.makeCurrent(&mWindow))
            return false;
        if (!mFrameSize.isEmpty()) {
            mTarget = std::make_unique<QOpenGLFramebufferObject>(mFrameSize, QOpenGLFramebufferObject::Depth);
            mPixels.resize(size_t(mFrameSize.width()) * size_t(mFrameSize.height()) * 4);
        } else if (mView.samples() > 0) {
            QOpenGLFramebufferObjectFormat target;
            target.setAttachment(QOpenGLFramebufferObject::CombinedDepthStencil);
            target.setSamples(mView.samples());
            mTarget =
                std::make_unique<QOpenGLFramebufferObject>(mSize * mWindow.devicePixelRatio(), target);
        }
        setFixedState();
        mScene.upload();
        return true;
    }

    void drawFrame(int frame)
    {
        drawFrameWithoutSwap(frame);
        mContext.swapBuffers(&mWindow);
    }

    void drawFrameWithoutSwap(int frame)
    {
        // The program's window may have drawn in between with its own context.
        mContext.makeCurrent(&mWindow);
        if (mTarget)
            mTarget->bind();
        const QSize pixels = mFrameSize.isEmpty() ? mSize * mWindow.devicePixelRatio() : mFrameSize;
        glViewport(0, 0, pixels.width(), pixels.height());
        glClearColor(gBackColor[0], gBackColor[1], gBackColor[2], gBackColor[3]);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        const bool four = mViews.size() == 4;
        const QSize part = four ? QSize(pixels.width() / 2, pixels.height() / 2) : pixels;
        for (size_t index = 0; index < mViews.size(); ++index) {
            const int column = int(index % 2);
            const int row = four ? 1 - int(index / 2) : 0;
            glViewport(column * part.width(), row * part.height(), part.width(), part.height());
            placeCameraAndLights(*mViews[index], part, frame);
            drawFaces(frame);
        }
        if (!mFrameSize.isEmpty())
            return;
        if (mTarget) {
            mTarget->release();
            const QRect area(QPoint(0, 0), pixels);
            QOpenGLFramebufferObject::blitFramebuffer(nullptr, area, mTarget.get(), area, GL_COLOR_BUFFER_BIT,
                                                      GL_NEAREST);
        }
    }

    // Draws the frame into the framebuffer of the frame size and reads it back: RGBA, bottom row first.
    const std::vector<std::uint8_t>& readFrame(int frame)
    {
        drawFrameWithoutSwap(frame);
        glReadPixels(0, 0, mFrameSize.width(), mFrameSize.height(), GL_RGBA, GL_UNSIGNED_BYTE, mPixels.data());
        return mPixels;
    }

    // The frame as drawn, read back from the window's buffer before its swap.
    QImage image(int frame)
    {
        drawFrameWithoutSwap(frame);
        const QSize pixels = mSize * mWindow.devicePixelRatio();
        QImage picture(pixels, QImage::Format_RGBA8888);
        glReadPixels(0, 0, pixels.width(), pixels.height(), GL_RGBA, GL_UNSIGNED_BYTE, picture.bits());
        mContext.swapBuffers(&mWindow);
        return picture.mirrored();
    }

private:
    void setFixedState()
    {
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LEQUAL);
        glEnable(GL_CULL_FACE);
        glCullFace(GL_BACK);
        glEnable(GL_LIGHTING);
        glEnable(GL_NORMALIZE);
        glEnable(GL_COLOR_MATERIAL);
        glShadeModel(GL_SMOOTH);
        glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
        if (mView.samples() > 0 && mFrameSize.isEmpty())
            glEnable(GL_MULTISAMPLE);
        for (int unit = 0; unit < kUnits; ++unit) {
            glActiveTexture(GL_TEXTURE0 + unit);
            glTexGeni(GL_S, GL_TEXTURE_GEN_MODE, GL_SPHERE_MAP);
            glTexGeni(GL_T, GL_TEXTURE_GEN_MODE, GL_SPHERE_MAP);
        }
        gStaticLightsObj->SetColorGlobalAmbient(gStaticLightsObj->GetColorGlobalAmbient());
        gStaticLightsObj->SetAllStaticLightsToOpenGL();
    }

    static void placeCameraAndLights(ZTGLView& view, QSize pixels, int frame, const SceneBuffers& scene,
                                     float* cameraMatrix)
    {
        const CameraRecord camera = view.CurrentZTCamera();
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        if (camera.ho) {
            const float zoom = std::max(camera.zo, CameraRecord::kMinimumZoom);
            const float halfWidth = float(pixels.width()) / (2.0f * zoom);
            const float halfHeight = float(pixels.height()) / (2.0f * zoom);
            glOrtho(-halfWidth, halfWidth, -halfHeight, halfHeight, -gFarPlane, gFarPlane);
        } else {
            gluPerspective(camera.fo, double(pixels.width()) / pixels.height(), gNearPlane, gFarPlane);
        }
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        gluLookAt(camera.ex, camera.ey, camera.ez, camera.tx, camera.ty, camera.tz, camera.ux, camera.uy,
                  camera.uz);
        glGetFloatv(GL_MODELVIEW_MATRIX, cameraMatrix);
        gStaticLightsObj->DisplayLights();
        for (const auto& [sprite, light] : scene.lights) {
            const int local = frame - sprite->startFrame();
            light->PlaceObjectWithSpriteCodeAndTime(&sprite->mParametersCode(), local);
            glLoadMatrixf(cameraMatrix);
        }
    }

    void placeCameraAndLights(ZTGLView& view, QSize pixels, int frame)
    {
        placeCameraAndLights(view, pixels, frame, mScene, mCameraMatrix);
    }

    void drawFaces(int frame)
    {
        for (ZTSprite* sprite : mScene.sprites)
            sprite->gCastOfSprite()->CalculatePositionAtSpriteTime(&sprite->mParametersCode(),
                                                                   frame - sprite->startFrame());
        const FaceDraw* textured = nullptr;
        const ZTGLObject* placed = nullptr;
        const Material* material = nullptr;
        unsigned winding = 0;
        for (const FaceDraw& draw : mScene.draws) {
            for (int unit = 0; unit < kUnits; ++unit)
                if (!textured || textured->textureKey(unit) != draw.textureKey(unit))
                    bindTexture(draw, unit);
            textured = &draw;
            if (draw.winding != winding)
                glFrontFace(winding = draw.winding);
            if (draw.object != placed) {
                placed = draw.object;
                glLoadMatrixf(mCameraMatrix);
                draw.object->ApplyTransformation();
            }
            if (!material || !(*material == draw.material))
                (material = &draw.material)->apply();
            glDrawElements(draw.primitive, GLsizei(draw.count), GL_UNSIGNED_INT,
                           reinterpret_cast<const void*>(uintptr_t(draw.first) * sizeof(uint32_t)));
        }
    }

    // The slot's texture with its environment, projection and texture matrix, as the face drawing sets
    // them; nothing bound for an untextured face.
    static void bindTexture(const FaceDraw& draw, int unit)
    {
        glActiveTexture(GL_TEXTURE0 + unit);
        glDisable(GL_TEXTURE_2D);
        glDisable(GL_TEXTURE_RECTANGLE);
        const TextureSlot* slot = draw.slots[size_t(unit)];
        MediaTexture* texture = slot ? slot->texture : nullptr;
        if (!texture || !texture->hasPicture())
            return;
        texture->prepareForDrawing();
        if (texture->texKind() == MediaTexture::kMovie)
            texture->updateMovieTexture();
        const GLenum target = texture->texTarget();
        glEnable(target);
        glBindTexture(target, texture->texBind());
        const bool linear = draw.linearFilter || target != GL_TEXTURE_2D;
        glTexParameteri(target, GL_TEXTURE_MIN_FILTER, linear ? GL_LINEAR : GL_LINEAR_MIPMAP_NEAREST);
        glTexParameterfv(target, GL_TEXTURE_BORDER_COLOR, &draw.material.colour.r);
        glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, slot->environment);
        if (slot->environment == GL_COMBINE) {
            glTexEnvi(GL_TEXTURE_ENV, GL_COMBINE_RGB, GL_INTERPOLATE);
            glTexEnvi(GL_TEXTURE_ENV, GL_SRC0_RGB, GL_TEXTURE0 + unit);
            glTexEnvi(GL_TEXTURE_ENV, GL_OPERAND0_RGB, GL_SRC_COLOR);
            glTexEnvi(GL_TEXTURE_ENV, GL_SRC1_RGB, GL_PREVIOUS);
            glTexEnvi(GL_TEXTURE_ENV, GL_OPERAND1_RGB, GL_SRC_COLOR);
            glTexEnvi(GL_TEXTURE_ENV, GL_SRC2_RGB, GL_CONSTANT);
            glTexEnvi(GL_TEXTURE_ENV, GL_OPERAND2_RGB, GL_SRC_ALPHA);
            const RGBAColor& blend = draw.object->blendColor();
            const float colour[4] = {blend.r, blend.g, blend.b, slot->opacity};
            glTexEnvfv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_COLOR, colour);
        }
        if (slot->projection == 1) {
            glEnable(GL_TEXTURE_GEN_S);
            glEnable(GL_TEXTURE_GEN_T);
        } else {
            glDisable(GL_TEXTURE_GEN_S);
            glDisable(GL_TEXTURE_GEN_T);
        }
        glMatrixMode(GL_TEXTURE);
        glLoadIdentity();
        glScalef(slot->textureScale[0], slot->textureScale[1], 1.0f);
        if (slot->angle != 0.0f) {
            glTranslatef(0.5f * slot->textureScale[0], 0.5f * slot->textureScale[1], 0.0f);
            glRotatef(slot->angle, 0.0f, 0.0f, 1.0f);
            glTranslatef(-0.5f * slot->textureScale[0], -0.5f * slot->textureScale[1], 0.0f);
        }
        glTranslatef(slot->textureOffset[0], slot->textureOffset[1], 0.0f);
        glMatrixMode(GL_MODELVIEW);
    }

    ZTGLView& mView;
    std::vector<ZTGLView*> mViews;
    SceneBuffers& mScene;
    QSize mSize;
    QWindow mWindow;
    QOpenGLContext mContext;
    QSize mFrameSize;
    std::unique_ptr<QOpenGLFramebufferObject> mTarget;
    std::vector<std::uint8_t> mPixels;
    float mCameraMatrix[16] = {};
};

// The program's view and the minimal renderer at frame 0, saved side by side so that the two can be seen
// to draw the same picture.
void saveFirstFrames(ZTGLView& view, MinimalRenderer& renderer, const QString& folder)
{
    gPlayBackTime = 0;
    view.update();
    BenchProgram::waitFor([] { return false; }, 500);
    view.GetCurrentImageFrame().save(folder + "/program-frame0.png");
    renderer.image(0).save(folder + "/minimal-frame0.png");
}

int run(int seconds, bool antialias, bool fourViews, bool paced, const QString& imageFolder)
{
    QTextStream out(stdout);
    QTemporaryDir work;
    const QString document = BenchDocuments::writeReferenceDocument(work.path());
    if (document.isEmpty()) {
        out << "the reference document could not be written (is ffmpeg installed?)" << Qt::endl;
        return 1;
    }
    BenchProgram program(work.path() + "/home");
    if (!program.waitForRenderer() || !program.main().documents().ApplicationOpenFile(document)) {
        out << "the document could not be opened: " << document << Qt::endl;
        return 1;
    }
    // The program's window laid out as PlaybackFrames lays it out, so that its four views have the same size.
    program.showInspector();
    program.fitStageView(kStageSize);
    ZTGLView& view = *program.stage().manager()->mainView();
    if (!antialias) {
        gAntialiasOn = false;
        ZTGLView::SetSamplesOfAllViews(0);
    }
    std::vector<ZTGLView*> views{&view};
    if (fourViews) {
        program.stage().manager()->Set4Views(true);
        BenchProgram::waitFor([] { return false; }, 500);
        views.assign(gGLViews.begin(), gGLViews.end());
        if (std::find(views.begin(), views.end(), nullptr) != views.end()) {
            out << "the four views could not be shown" << Qt::endl;
            return 1;
        }
    }
    // The program's window stays still behind the renderer's: one frame drawn, then its render loop stops, so
    // that the stage's redraw once a second while nothing changes takes no turn from the renderer.
    BenchProgram::waitFor([] { return false; }, 500);
    program.stage().manager()->ReleaseRenderTimerWindowedScreen();
    SceneBuffers scene;
    scene.collect(gRootNode);
    MinimalRenderer renderer(views, scene);
    if (!renderer.start()) {
        out << "minimal renderer: no context" << Qt::endl;
        return 1;
    }
    BenchProgram::waitFor([] { return false; }, 300);
    if (!imageFolder.isEmpty())
        saveFirstFrames(view, renderer, imageFolder);
    int frames = 0;
    QElapsedTimer wall;
    wall.start();
    QElapsedTimer counted;
    int64_t workedBefore = 0;
    int64_t rendererBefore = 0;
    const auto drawn = [&] {
        if (!counted.isValid() && wall.elapsed() >= kWarmUpMilliseconds) {
            counted.start();
            workedBefore = threadProcessorNanoseconds();
            rendererBefore = rendererThreadsProcessorNanoseconds();
        } else if (counted.isValid()) {
            ++frames;
        }
    };
    PreciseRenderTicks ticks(60.0);
    if (paced) {
        // The program's render clock and its stride rule: each tick draws the frame the clock stepped to.
        // The solids' media play as they do while the program plays: a movie on a face decodes ahead and
        // its texture takes each new frame.
        gIsPlaying = true;
        for (ZTSprite* sprite : scene.sprites)
            sprite->gCastOfSprite()->StartMedia(0);
        int frame = 0;
        ticks.start([&](int framesDue) {
            frame = (frame + framesDue) % (gEndTime + 1);
            gPlayBackTime = frame;
            renderer.drawFrame(frame);
            ticks.frameShown();
            drawn();
        });
        while (wall.elapsed() < seconds * 1000)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        ticks.stop();
        for (ZTSprite* sprite : scene.sprites)
            sprite->gCastOfSprite()->StopMedia();
        gIsPlaying = false;
    } else {
        for (int frame = 0; wall.elapsed() < seconds * 1000; frame = (frame + 1) % (gEndTime + 1)) {
            renderer.drawFrame(frame);
            QCoreApplication::processEvents();
            drawn();
        }
    }
    const double elapsed = counted.isValid() ? counted.nsecsElapsed() / 1e9 : 1.0;
    const double workedPerFrame = millisecondsPerFrame(threadProcessorNanoseconds() - workedBefore, frames);
    const double rendererPerFrame =
        millisecondsPerFrame(rendererThreadsProcessorNanoseconds() - rendererBefore, frames);
    out << QString("minimal renderer%1 (%2 x %3 window, %4 samples, %5 solids in %6 draws, %7 s counted): "
                   "drawn %8 (%9 fps)")
               .arg(QString(fourViews ? ", four views" : "") + (paced ? ", paced" : ", unpaced"))
               .arg(renderer.size().width())
               .arg(renderer.size().height())
               .arg(view.samples())
               .arg(scene.sprites.size())
               .arg(scene.draws.size())
               .arg(elapsed, 0, 'f', 2)
               .arg(frames)
               .arg(frames / elapsed, 0, 'f', 1)
        << QString(", the main thread working %1 ms a frame, the renderer's threads %2 ms")
               .arg(workedPerFrame, 0, 'f', 1)
               .arg(rendererPerFrame, 0, 'f', 1);
    if (paced)
        out << QString(", stride %1, late ticks %2 (%3 after the first second)")
                   .arg(ticks.stride())
                   .arg(ticks.lateTicks())
                   .arg(ticks.lateTicksAfterFirstSecond());
    out << Qt::endl;
    return 0;
}

// The processor time of the frames drawn in the turns of one renderer.
struct ExportFrameCost
{
    int frames = 0;
    int64_t wall = 0;
    int64_t mainThread = 0;
    int64_t rendererThreads = 0;
    int64_t process = 0;

    void measure(int count, const std::function<void()>& drawFrames)
    {
        QElapsedTimer clock;
        clock.start();
        const int64_t mainBefore = threadProcessorNanoseconds();
        const int64_t rendererBefore = rendererThreadsProcessorNanoseconds();
        const int64_t processBefore = processProcessorNanoseconds();
        drawFrames();
        wall += clock.nsecsElapsed();
        mainThread += threadProcessorNanoseconds() - mainBefore;
        rendererThreads += rendererThreadsProcessorNanoseconds() - rendererBefore;
        process += processProcessorNanoseconds() - processBefore;
        frames += count;
    }

    QString text() const
    {
        const auto perFrame = [this](int64_t nanoseconds) {
            return QString::number(millisecondsPerFrame(nanoseconds, frames), 'f', 1);
        };
        return QString("%1 frames, %2 ms a frame: main thread %3 ms, renderer's threads %4 ms, process %5 ms "
                       "of processor time a frame")
            .arg(frames)
            .arg(perFrame(wall), perFrame(mainThread), perFrame(rendererThreads), perFrame(process));
    }
};

// A frame read back from a framebuffer, its bottom row first, as a picture.
QImage pictureOfFramePixels(const std::uint8_t* pixels, QSize size)
{
    return QImage(pixels, size.width(), size.height(), QImage::Format_RGBA8888).mirrored();
}

// The export's frames drawn by the program's export renderer, as an export run draws them: each handed to
// the reading thread as soon as drawn, its pixels taken once more frames are in flight than the renderer
// keeps.
class ProgramExportFrames
{
public:
    explicit ProgramExportFrames(ZTGLView& view) : mRenderer(view) {}

    bool start(QString* error) { return mRenderer.create(kMovieSize, kMovieSupersampling, 0, error); }
    QSize size() const { return mRenderer.renderSize(); }

    void draw(int first, int count)
    {
        gIsExporting = true;
        QString error;
        for (int frame = first; frame < first + count; ++frame) {
            gPlayBackTime = gExportFrameCounter = frame;
            mRenderer.renderFrame(&error);
            if (mRenderer.pendingFrames() > ExportFrameRenderer::kFramesInFlight)
                mRenderer.takeOldestFrame([](std::span<const std::uint8_t>) {}, &error);
        }
        while (mRenderer.pendingFrames() > 0)
            mRenderer.takeOldestFrame([](std::span<const std::uint8_t>) {}, &error);
        gIsExporting = false;
    }

    QImage image(int frame)
    {
        gIsExporting = true;
        gPlayBackTime = gExportFrameCounter = frame;
        QString error;
        mRenderer.renderFrame(&error);
        QImage picture;
        mRenderer.takeOldestFrame(
            [&](std::span<const std::uint8_t> pixels) {
                picture = pictureOfFramePixels(pixels.data(), size());
            },
            &error);
        gIsExporting = false;
        return picture;
    }

private:
    ExportFrameRenderer mRenderer;
};

int runExportFrames(int seconds, const QString& imageFolder)
{
    QTextStream out(stdout);
    QTemporaryDir work;
    const QString document = BenchDocuments::writeExportDocument(work.path(), kExportEndTime);
    BenchProgram program(work.path() + "/home");
    if (document.isEmpty() || !program.waitForRenderer() ||
        !program.main().documents().ApplicationOpenFile(document)) {
        out << "the export document could not be written or opened: " << document << Qt::endl;
        return 1;
    }
    gAntialiasOn = false;
    ZTGLView::SetSamplesOfAllViews(0);
    BenchProgram::waitFor([] { return false; }, 500);
    ZTGLView& view = *program.stage().manager()->mainView();
    ProgramExportFrames exporter(view);
    QString error;
    if (!exporter.start(&error)) {
        out << "export renderer: " << error << Qt::endl;
        return 1;
    }
    SceneBuffers scene;
    scene.collect(gRootNode);
    MinimalRenderer minimal({&view}, scene, exporter.size());
    if (!minimal.start()) {
        out << "minimal renderer: no context" << Qt::endl;
        return 1;
    }
    if (!imageFolder.isEmpty()) {
        exporter.image(0).save(imageFolder + "/export-frame0.png");
        const std::vector<std::uint8_t>& pixels = minimal.readFrame(0);
        pictureOfFramePixels(pixels.data(), exporter.size()).save(imageFolder + "/minimal-export-frame0.png");
    }
    exporter.draw(0, kExportWarmUpFrames);
    for (int frame = 0; frame < kExportWarmUpFrames; ++frame)
        minimal.readFrame(frame);
    ExportFrameCost programCost;
    ExportFrameCost minimalCost;
    QElapsedTimer wall;
    wall.start();
    for (int first = 0; wall.elapsed() < seconds * 1000;
         first = (first + kExportTurnFrames) % (kExportEndTime + 1 - kExportTurnFrames)) {
        programCost.measure(kExportTurnFrames, [&] { exporter.draw(first, kExportTurnFrames); });
        minimalCost.measure(kExportTurnFrames, [&] {
            for (int frame = first; frame < first + kExportTurnFrames; ++frame)
                minimal.readFrame(frame);
        });
        QCoreApplication::processEvents();
    }
    out << QString("export frame, %1 x %2, no antialiasing, the two renderers in turns of %3 frames\n")
               .arg(exporter.size().width())
               .arg(exporter.size().height())
               .arg(kExportTurnFrames)
        << "  program's export renderer: " << programCost.text() << "\n"
        << "  minimal renderer:          " << minimalCost.text() << Qt::endl;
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
    if (seconds * 1000 <= kWarmUpMilliseconds) {
        QTextStream(stderr) << "usage: MinimalFrames [seconds, more than 2] [--no-antialias] [--four-views] "
                               "[--paced] [--export] [--images <folder>]"
                            << Qt::endl;
        return 2;
    }
    const qsizetype images = arguments.indexOf("--images");
    const QString imageFolder =
        images > 0 && images + 1 < arguments.size() ? arguments[images + 1] : QString();
    if (arguments.contains("--export"))
        return runExportFrames(seconds, imageFolder);
    return run(seconds, !arguments.contains("--no-antialias"), arguments.contains("--four-views"),
               arguments.contains("--paced"), imageFolder);
}
