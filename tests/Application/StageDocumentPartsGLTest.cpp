#include "../Objects/ImageFixtures.h"
#include "Application/StageDocumentParts.h"
#include "EventLoopWait.h"

#include "Animation/InspectorHooks.h"
#include "Animation/OVUndo.h"
#include "Animation/PlaybackClockGlobals.h"
#include "Animation/SpriteFrameDrawing.h"
#include "Animation/SpriteLinkData.h"
#include "Animation/StageFrameDrawing.h"
#include "Animation/ZTSprite.h"
#include "Animation/ZTSprites.h"
#include "Animation/ZTTreeNode.h"
#include "Application/ChartCommands.h"
#include "Application/ProgramSpriteLibraryServices.h"
#include "Application/RendererWarmUpScene.h"
#include "Application/StageWindow.h"
#include "Application/ZTMain.h"
#include "Browser/SpriteLibraryFolder.h"
#include "DocumentTestDoubles.h"
#include "ImageComparison.h"
#include "ManualRenderTicks.h"
#include "MediaFixtures.h"
#include "Model3DSBytes.h"
#include "ObjectKinds/NewObjectDefaults.h"
#include "ObjectKinds/ZTGL3DS.h"
#include "Objects/CastKind.h"
#include "Objects/TextureSlot.h"
#include "Objects/ZTGLObject.h"
#include "Platform/PropertyList/Archive.h"
#include "Platform/PropertyList/PropertyListCodec.h"
#include "Platform/System/BackgroundWork.h"
#include "Platform/System/LogCapture.h"
#include "Platform/Undo/UndoManager.h"
#include "ScopedAlertService.h"
#include "ScriptedAlertService.h"
#include "Stage/RendererWarmUp.h"
#include "Stage/TransportBar.h"
#include "Stage/ZTGLManager.h"
#include "Stage/ZTGLView.h"
#include "Stage/ZTStageArea.h"
#include "TestDataPaths.h"
#include "Timeline/SpriteArchive.h"
#include "Timeline/ZTSpriteOutlineView.h"
#include "Timeline/ZTSpritesWindow.h"
#include "WidgetTestEnvironment.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QMimeData>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

#include <sys/inotify.h>
#include <unistd.h>

namespace {

auto* const gStageDocumentPartsEnvironment = ::testing::AddGlobalTestEnvironment(new WidgetTestEnvironment);

// The controller started as the program starts it, with the live stage parts in place of held data.
class StageDocumentPartsTest : public ::testing::Test
{
protected:
    StageDocumentPartsTest() : stage(window)
    {
        gIsPlaying = false;
        gPlayInLoop = false;
        world.parts.stage = &window;
        stage.installInto(world.parts);
        main = std::make_unique<ZTMain>(world.preferences, world.parts, world.temporaryFolders);
        window.setController(main.get());
        stage.registerHooks(*main);
        main->addHook(ZTMain::LaunchPoint::Layout, [this](Dict&) {
            stage.manager()->setTickSourceFactory([this] {
                auto source = std::make_unique<ManualRenderTicks>();
                ticks = source.get();
                return source;
            });
        });
    }

    ~StageDocumentPartsTest() override
    {
        main->applicationWillTerminate();
        gIsPlaying = false;
    }

    // Launches the program with its window shown at the given size; true once the stage can draw.
    bool launchWithWindowShown(int width = 800, int height = 600)
    {
        main->awakeFromNib();
        main->applicationDidFinishLaunching();
        window.resize(width, height);
        window.show();
        return EventLoopWait::until([this] { return stage.manager()->rendererReady(); });
    }

    // A document folder in `dir` holding one star; the path of its file, or empty.
    static QString writeStarDocument(const QTemporaryDir& dir)
    {
        const QString folder = dir.filePath("Star");
        const QString file = folder + "/Star.ovx";
        const Dict tree{{"kind", kCastKindRoot},
                        {"name", "Root"},
                        {"subItems", ValueArray{NewObjectDefaults::ItemDictOfKind(kCastKindStar, 0, 300)}}};
        const bool written =
            QDir().mkpath(folder) &&
            PropertyListCodec::writeFile(file,
                                         Dict{{"fileVersion", 160000}, {"spritesDict", Archive::archive(tree)}},
                                         PropertyListCodec::Format::Xml, nullptr);
        return written ? file : QString();
    }

    // Sends a drag entering and a drop at the main view's centre, as a file manager's drag would; true when
    // the view took both.
    bool dropOnMainView(QMimeData& data)
    {
        ZTGLView* view = stage.manager()->mainView();
        const QPointF at(view->width() / 2.0, view->height() / 2.0);
        const Qt::DropActions actions = Qt::CopyAction | Qt::MoveAction | Qt::LinkAction;
        QDragEnterEvent enter(at.toPoint(), actions, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(view, &enter);
        if (!enter.isAccepted())
            return false;
        QDropEvent drop(at, actions, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(view, &drop);
        return drop.isAccepted();
    }

    DocumentWorld world;
    StageWindow window;
    StageDocumentParts stage;
    std::unique_ptr<ZTMain> main;
    ManualRenderTicks* ticks = nullptr;
};

// A document folder holding a cube whose six faces show `media` (a file name of the folder) on the texture
// unit `unit`, and an item given as it is.
class DocumentFolderFixture
{
public:
    QString write(const QString& name, const QString& media, int unit, const Value& extraItem = Value())
    {
        Dict cube = NewObjectDefaults::ItemDictOfKind(kCastKindCube, 0, 300);
        Dict sprite = cube.getDict("spriteDict");
        Dict cast = sprite.getDict("castDict");
        ValueArray surfaces;
        for (int face = 0; face < 6; ++face) {
            ValueArray textures(static_cast<size_t>(unit + 1), Value(Dict{{"mapOn", false}}));
            textures[static_cast<size_t>(unit)] = Dict{{"mapPath", media}, {"mapOn", true}};
            surfaces.push_back(Dict{{"gFaceOn", 1}, {"gFaceTexturesArray", textures}});
        }
        cast.set("mSurfacesArray", surfaces);
        sprite.set("castDict", cast);
        cube.set("spriteDict", sprite);
        ValueArray items{cube};
        if (!extraItem.isNull())
            items.push_back(extraItem);
        const Dict tree{{"kind", kCastKindRoot}, {"name", "Root"}, {"subItems", items}};
        const QString folder = dir.filePath(name);
        QDir().mkpath(folder);
        const QString file = folder + "/" + name + ".ovx";
        const Dict document{{"fileVersion", 160000}, {"spritesDict", Archive::archive(tree)}};
        EXPECT_TRUE(PropertyListCodec::writeFile(file, document, PropertyListCodec::Format::Xml, nullptr));
        return file;
    }
    QString folderOf(const QString& name) const { return dir.filePath(name); }

private:
    QTemporaryDir dir;
};

// The colour in the middle of the main view after a few frames.
QColor middleOfTheStage(StageDocumentParts& stage, StageWindow& window, ManualRenderTicks*& ticks)
{
    window.resize(800, 600);
    window.show();
    if (!EventLoopWait::until([&stage] { return stage.manager()->rendererReady(); }) || !ticks)
        return QColor();
    // Images, the reflection map among them, decode in the background; the frames are drawn with them.
    BackgroundWork::waitUntilIdle();
    ticks->fire(3);
    const QImage image = stage.manager()->mainView()->grabFramebuffer();
    image.save(QDir::temp().filePath("StageDocumentPartsTest-middle.png"));
    // Beside the centre: the grid's axes cross there.
    return image.pixelColor(image.rect().center() + QPoint(10, 10));
}

// Lit and blended with the faces' reflection map, the image's colour leads; an untextured face is grey.
bool reddish(const QColor& colour)
{
    return colour.red() > colour.green() + 20 && colour.red() > colour.blue() + 20;
}

bool bluish(const QColor& colour)
{
    return colour.blue() > colour.green() + 20 && colour.blue() > colour.red() + 20;
}

TEST_F(StageDocumentPartsTest, NewDocumentShowsTheStageAndPlaysOnTicks)
{
    main->awakeFromNib();
    main->applicationDidFinishLaunching();
    window.resize(800, 600);
    window.show();

    ASSERT_TRUE(main->documents().isDocumentOpen());
    ASSERT_NE(stage.manager(), nullptr);
    ZTGLView* view = stage.manager()->mainView();
    ASSERT_NE(view, nullptr);
    EXPECT_TRUE(window.centralWidget()->isAncestorOf(stage.manager()->stageArea()));
    EXPECT_TRUE(window.centralWidget()->isAncestorOf(stage.transport()));
    EXPECT_NE(dynamic_cast<SpriteFrameDrawing*>(&StageFrameDrawing::current()), nullptr)
        << "the stage draws the document's sprites";
    ASSERT_TRUE(EventLoopWait::until([this] { return stage.manager()->rendererReady(); }))
        << "the stage view got no context";

    EXPECT_EQ(gEndTime, world.held.defaultSpriteDuration()) << "a new document lasts the default duration";
    EXPECT_EQ(gPlaybackClock, &stage.clock());
    ASSERT_TRUE(stage.manager()->windowedTimerRuns()) << "the new document starts the render loop";
    ASSERT_NE(ticks, nullptr);

    ticks->fire(5);
    EXPECT_EQ(gPlayBackTime, 0) << "a stopped clock stays on its frame";
    stage.clock().PlayStopMovie();
    ticks->fire(12);
    EXPECT_EQ(gPlayBackTime, 12);
    stage.StopPlaying();
    EXPECT_FALSE(gIsPlaying);
    ticks->fire(3);
    EXPECT_EQ(gPlayBackTime, 12);
    EXPECT_FALSE(view->grabFramebuffer().isNull());
}

// The scene drawn after launch to ready the renderer for the first document is never seen and changes
// nothing: the document's tree and frame stay, nothing is recorded to undo, and the frame read next (as the
// save's preview reads it, from the multisampled buffer the view may read again) is the document's.
TEST_F(StageDocumentPartsTest, TheSceneThatWarmsTheRendererIsNeverSeenAndChangesNothing)
{
    ASSERT_TRUE(launchWithWindowShown());
    ASSERT_NE(ticks, nullptr);
    ZTGLView* view = stage.manager()->mainView();
    view->SetSamples(4);
    BackgroundWork::waitUntilIdle();
    ticks->fire(3);
    const QImage before = view->grabFramebuffer();
    ASSERT_FALSE(before.isNull());
    ZTTreeNode* const documentRoot = gRootNode;

    RendererWarmUp::drawUnseen(*view, RendererWarmUpScene::tree());
    EXPECT_FALSE(view->drawnFrameIsCurrent()) << "the warm-up's frame is taken for the document's";
    const QImage after = view->grabFramebuffer();
    const QPoint middle = after.rect().center() + QPoint(10, 10);
    EXPECT_EQ(after.pixelColor(middle), before.pixelColor(middle)) << "the warm-up's cubes were read";
    EXPECT_EQ(gRootNode, documentRoot);
    EXPECT_EQ(gRootNode->numberOfChildren(), 0);
    EXPECT_FALSE(gUndoManager->canUndo());
    EXPECT_FALSE(window.isWindowModified());

    gPlayBackTime = 7;
    RendererWarmUp::drawUnseen(*view, RendererWarmUpScene::tree());
    EXPECT_EQ(gPlayBackTime, 7) << "the scene is drawn at its own frame";
    gPlayBackTime = 0;
}

TEST_F(StageDocumentPartsTest, ReadingADocumentSetsTheEndFrameWithoutAnUndoRecord)
{
    main->awakeFromNib();
    main->applicationDidFinishLaunching();
    ASSERT_NE(gUndoManager, nullptr);
    gUndoManager->removeAllActions();
    stage.SetEndTime(240);
    EXPECT_EQ(gEndTime, 240);
    EXPECT_EQ(stage.endTime(), 240);
    // A frame past the whole numbers a float holds is read as it is, so the document saves it back unchanged.
    stage.SetEndTime(1000000001);
    EXPECT_EQ(stage.endTime(), 1000000001);
    EXPECT_FALSE(gUndoManager->canUndo());
    stage.SetPlayInLoop(true);
    EXPECT_TRUE(gPlayInLoop);
}

// Documents open before the stage views have drawn, with no context current: the faces still show the image.
TEST_F(StageDocumentPartsTest, ACubeWhoseFacesNameAPngShowsTheImage)
{
    main->awakeFromNib();
    main->applicationDidFinishLaunching();
    DocumentFolderFixture documents;
    const QString file = documents.write("Textured", "red.png", TextureSlot::kImageUnit);
    QImage red(64, 64, QImage::Format_RGB32);
    red.fill(Qt::red);
    ASSERT_TRUE(red.save(documents.folderOf("Textured") + "/red.png"));

    ScriptedAlertService noAlerts;
    ScopedAlertService scope(noAlerts);
    LogCapture log;
    ASSERT_TRUE(main->documents().ApplicationOpenFile(file));
    EXPECT_FALSE(log.contains("FAILED initTexture2DWithImagePath")) << log.lines().join('\n').toStdString();
    const QColor middle = middleOfTheStage(stage, window, ticks);
    EXPECT_TRUE(reddish(middle)) << middle.name().toStdString();
}

// A picture whose header reads but whose pixels do not decode is found only once the document is open (it
// decodes in the background): the frame that draws it leads to one alert naming it and why.
TEST_F(StageDocumentPartsTest, APictureThatDoesNotDecodeIsToldAfterTheFrameThatDrawsIt)
{
    main->awakeFromNib();
    main->applicationDidFinishLaunching();
    DocumentFolderFixture documents;
    const QString file = documents.write("Damaged", "damaged.png", TextureSlot::kImageUnit);
    QFile picture(documents.folderOf("Damaged") + "/damaged.png");
    ASSERT_TRUE(picture.open(QIODevice::WriteOnly));
    picture.write(pngWithGarbledData(QSize(64, 64)));
    picture.close();

    ScriptedAlertService alerts;
    ScopedAlertService scope(alerts);
    ASSERT_TRUE(main->documents().ApplicationOpenFile(file));
    EXPECT_TRUE(alerts.alerts().empty()) << "its header read well";
    alerts.answerAlert(0);
    BackgroundWork::waitUntilIdle();
    middleOfTheStage(stage, window, ticks);
    QCoreApplication::processEvents();
    ASSERT_EQ(alerts.alerts().size(), 1u);
    EXPECT_TRUE(alerts.alerts().front().title.contains(QString::fromUtf8("\u201cDamaged\u201d")));
    EXPECT_TRUE(alerts.alerts().front().text.contains("    damaged.png (cannot decode the image"))
        << alerts.alerts().front().text.toStdString();
}

// The first face of the document's first sprite.
const TextureSlot* reflectionSlotOfFirstSprite()
{
    ZTTreeNode* node = gRootNode ? gRootNode->childAtIndex(0) : nullptr;
    ZTGLObject* object = node && node->sprite() ? node->sprite()->gCastOfSprite() : nullptr;
    return object ? object->slot(0, TextureSlot::kReflectionUnit) : nullptr;
}

// Documents name the reflection map by its file name and get the program's own, which new faces show too;
// a face reflecting it looks different from one that does not.
TEST_F(StageDocumentPartsTest, FacesReflectTheProgramsReflectionMap)
{
    main->awakeFromNib();
    main->applicationDidFinishLaunching();
    DocumentFolderFixture documents;
    const QString reflected =
        documents.write("Reflected", "reflection_map_default.jpg", TextureSlot::kReflectionUnit);
    const QString plain = documents.write("Plain", "", TextureSlot::kReflectionUnit);

    ScriptedAlertService alerts;
    ScopedAlertService scope(alerts);
    ASSERT_TRUE(main->documents().ApplicationOpenFile(plain));
    ASSERT_NE(reflectionSlotOfFirstSprite(), nullptr);
    EXPECT_EQ(reflectionSlotOfFirstSprite()->texture, nullptr);
    const QColor withoutReflection = middleOfTheStage(stage, window, ticks);

    alerts.answerAlert("Don't Save"); // reading the written document changed its form
    LogCapture log;
    ASSERT_TRUE(main->documents().ApplicationOpenFile(reflected));
    EXPECT_EQ(alerts.alerts().size(), 1u) << "nothing is missing";
    EXPECT_FALSE(log.contains("reflection_map_default.jpg")) << log.lines().join('\n').toStdString();
    const TextureSlot* slot = reflectionSlotOfFirstSprite();
    ASSERT_NE(slot, nullptr);
    ASSERT_NE(slot->texture, nullptr);
    EXPECT_EQ(slot->path, "reflection_map_default.jpg") << "the document keeps naming it as it did";
    const QColor withReflection = middleOfTheStage(stage, window, ticks);
    EXPECT_NE(withReflection.rgb(), withoutReflection.rgb())
        << withReflection.name().toStdString() << " " << withoutReflection.name().toStdString();
    EXPECT_EQ(slot->texture, stage.manager()->mReflectionMapObj()) << "one texture for the whole program";

    ZTTreeNode* added =
        stage.sprites().AddNewDataToSelection(NewObjectDefaults::ItemDictOfKind(kCastKindCube, 0, 10));
    ASSERT_TRUE(added && added->sprite() && added->sprite()->gCastOfSprite());
    const ZTGLObject& cube = *added->sprite()->gCastOfSprite();
    for (int face = 0; face < cube.totSurfaces(); ++face) {
        const TextureSlot* newSlot = cube.slot(face, TextureSlot::kReflectionUnit);
        ASSERT_NE(newSlot, nullptr);
        EXPECT_EQ(newSlot->texture, stage.manager()->mReflectionMapObj()) << face;
        EXPECT_EQ(newSlot->projection, 1u) << face;
        EXPECT_EQ(newSlot->blendMode, 2u) << face;
        EXPECT_FLOAT_EQ(newSlot->opacity, 0.25f) << face;
    }
}

TEST_F(StageDocumentPartsTest, ACubeWhoseFacesNameAMovieShowsItsFrames)
{
    main->awakeFromNib();
    main->applicationDidFinishLaunching();
    DocumentFolderFixture documents;
    const QString file = documents.write("Movie", "blue.mov", TextureSlot::kMovieUnit);
    ASSERT_TRUE(MediaFixtures::ffmpeg({"-f", "lavfi", "-i", "color=c=blue:s=64x64:r=25:d=1", "-c:v", "mjpeg",
                                       documents.folderOf("Movie") + "/blue.mov"}));

    ScriptedAlertService noAlerts;
    ScopedAlertService scope(noAlerts);
    LogCapture log;
    ASSERT_TRUE(main->documents().ApplicationOpenFile(file));
    EXPECT_FALSE(log.contains("CreateOffscreenGWorld")) << log.lines().join('\n').toStdString();
    const QColor middle = middleOfTheStage(stage, window, ticks);
    EXPECT_TRUE(bluish(middle)) << middle.name().toStdString();
}

// One alert after opening names the document and everything left out; the log names each file once.
TEST_F(StageDocumentPartsTest, OpeningReportsMissingMediaAndDamagedSpritesInOneAlert)
{
    main->awakeFromNib();
    main->applicationDidFinishLaunching();
    DocumentFolderFixture documents;
    const Dict damaged{{"name", "Broken"}, {"kind", kCastKindSphere}, {"spriteDict", "not a dictionary"}};
    const QString file = documents.write("Walk", "missing.png", TextureSlot::kImageUnit, damaged);
    Dict fileMainDict = PropertyListCodec::readFile(file, nullptr)->dict();
    fileMainDict.set("gEndTime", "soon");
    ASSERT_TRUE(PropertyListCodec::writeFile(file, fileMainDict, PropertyListCodec::Format::Xml, nullptr));

    ScriptedAlertService alerts;
    ScopedAlertService scope(alerts);
    alerts.answerAlert(0);
    LogCapture log;
    ASSERT_TRUE(main->documents().ApplicationOpenFile(file));

    ASSERT_EQ(alerts.alerts().size(), 1u);
    const ScriptedAlertService::Alert& alert = alerts.alerts().front();
    EXPECT_TRUE(alert.title.contains("Walk")) << alert.title.toStdString();
    EXPECT_EQ(alert.text.count("missing.png"), 1) << alert.text.toStdString();
    EXPECT_TRUE(alert.text.contains("Broken")) << alert.text.toStdString();
    EXPECT_TRUE(alert.text.contains("gEndTime")) << alert.text.toStdString();
    int linesNamingTheFile = 0;
    for (const QString& line : log.lines())
        linesNamingTheFile += line.contains("missing.png") ? 1 : 0;
    EXPECT_EQ(linesNamingTheFile, 1) << log.lines().join('\n').toStdString();

    const Dict saved = stage.GetSpritesDict();
    const ValueArray surfaces = saved.getArray("subItems")
                                    .at(0)
                                    .dict()
                                    .getDict("spriteDict")
                                    .getDict("castDict")
                                    .getArray("mSurfacesArray");
    ASSERT_FALSE(surfaces.empty());
    EXPECT_EQ(surfaces[0].dict().getArray("gFaceTexturesArray").at(0).dict().getString("mapPath"),
              "missing.png")
        << "the document keeps naming the file";

    // A stored path leading out of the document folder is refused, whatever lies there.
    QImage outside(8, 8, QImage::Format_RGB32);
    outside.fill(Qt::green);
    ASSERT_TRUE(outside.save(documents.folderOf("outside.png")));
    const QString escaping = documents.write("Escape", "../outside.png", TextureSlot::kImageUnit);
    alerts.answerAlert("Don't Save"); // the left-out end frame changed the first document
    alerts.answerAlert(0);
    ASSERT_TRUE(main->documents().ApplicationOpenFile(escaping));
    ASSERT_EQ(alerts.alerts().size(), 3u);
    EXPECT_TRUE(alerts.alerts().back().text.contains("../outside.png"))
        << alerts.alerts().back().text.toStdString();
}

// Opens of the files in one folder, as the kernel reports them.
class FolderOpenWatch
{
public:
    explicit FolderOpenWatch(const QString& folder) : mFd(inotify_init1(IN_NONBLOCK | IN_CLOEXEC))
    {
        if (mFd >= 0)
            mWatching =
                inotify_add_watch(mFd, QFile::encodeName(folder).constData(), IN_OPEN | IN_ACCESS) >= 0;
    }
    ~FolderOpenWatch()
    {
        if (mFd >= 0)
            ::close(mFd);
    }
    bool isWatching() const { return mWatching; }
    // The names opened or read since the watch began ("." for the folder itself).
    QStringList namesOpened() const
    {
        QStringList names;
        alignas(inotify_event) char buffer[4096];
        for (ssize_t length; (length = ::read(mFd, buffer, sizeof(buffer))) > 0;) {
            for (char* at = buffer; at < buffer + length;) {
                const auto* event = reinterpret_cast<const inotify_event*>(at);
                names << (event->len > 0 ? QString::fromLocal8Bit(event->name) : QStringLiteral("."));
                at += sizeof(inotify_event) + event->len;
            }
        }
        return names;
    }

private:
    int mFd;
    bool mWatching = false;
};

// Stored paths that lead out of the document folder, absolute or relative, and a name missing from the
// folder that a file of the current folder bears: opening, drawing, saving, saving elsewhere and carrying
// the media in a sprite file read none of those files.
TEST_F(StageDocumentPartsTest, NoFileOutsideTheDocumentFolderIsRead)
{
    main->awakeFromNib();
    main->applicationDidFinishLaunching();
    DocumentFolderFixture documents;
    const QString outside = documents.folderOf("outside");
    QDir().mkpath(outside);
    QImage red(16, 16, QImage::Format_RGB32);
    red.fill(Qt::red);
    for (const char* name : {"red.png", "sky.png", "song.wav"})
        ASSERT_TRUE(red.save(outside + "/" + name, "PNG"));
    Dict cube = NewObjectDefaults::ItemDictOfKind(kCastKindCube, 0, 300);
    Dict sprite = cube.getDict("spriteDict");
    Dict cast = sprite.getDict("castDict");
    ValueArray faces;
    for (const QString& path :
         {outside + "/red.png", QString("sky.png"), QString("../outside/../outside/red.png")})
        faces.push_back(Dict{{"gFaceOn", 1},
                             {"gFaceTexturesArray", ValueArray{Dict{{"mapPath", path}, {"mapOn", true}}}}});
    cast.set("mSurfacesArray", faces);
    cast.set("gImagePaths", ValueArray{outside + "/sky.png"});
    cast.set("songPath", "../outside/song.wav");
    sprite.set("castDict", cast);
    cube.set("spriteDict", sprite);
    const QString file = documents.write("Walk", "../outside/red.png", TextureSlot::kImageUnit, cube);
    // A name resolved against the current folder instead of the document's would find the file.
    const QString previousCurrent = QDir::currentPath();
    QDir::setCurrent(outside);

    FolderOpenWatch watch(outside);
    ASSERT_TRUE(watch.isWatching());
    ScriptedAlertService alerts;
    ScopedAlertService scope(alerts);
    alerts.answerAlert(0);
    ASSERT_TRUE(main->documents().ApplicationOpenFile(file));
    middleOfTheStage(stage, window, ticks);
    EXPECT_TRUE(main->documents().SaveTheFile());
    QTemporaryDir elsewhere;
    EXPECT_TRUE(main->documents().SaveTheFileAsFolder(elsewhere.filePath("Copy")));
    const Dict spriteFile = SpriteArchive::SpriteFileDict(stage.GetSpritesDict(), true);
    QDir::setCurrent(previousCurrent);

    EXPECT_EQ(watch.namesOpened(), QStringList());
    EXPECT_FALSE(spriteFile.contains("usedCastFileContents"));
    ASSERT_FALSE(alerts.alerts().empty());
    // Paths leading out are listed as refused, a name missing from the folder as missing.
    const QStringList sections = alerts.alerts().front().text.split("\n\n");
    const auto sectionListing = [&sections](const QString& named) {
        for (const QString& section : sections)
            if (section.split('\n').contains("    " + named))
                return section.section('\n', 0, 0);
        return QString();
    };
    for (const QString& named : {QString("../outside/red.png"), outside + "/red.png"})
        EXPECT_TRUE(sectionListing(named).contains("refused")) << named.toStdString() << " in "
                                                               << sections.join("\n\n").toStdString();
    EXPECT_TRUE(sectionListing("sky.png").contains("missing")) << sections.join("\n\n").toStdString();
}

TEST_F(StageDocumentPartsTest, SavingWithPreviewsOnStoresTheStageImage)
{
    main->awakeFromNib();
    main->applicationDidFinishLaunching();
    world.preferences.gPrefDict().set("expSaveQuickLookPreview", true);
    window.resize(800, 600);
    window.show();
    ASSERT_TRUE(EventLoopWait::until([this] { return stage.manager()->rendererReady(); }));
    ticks->fire(2);

    QTemporaryDir dir;
    ASSERT_TRUE(main->documents().SaveTheFileAsFolder(dir.filePath("Preview")));
    const std::optional<Value> file = PropertyListCodec::readFile(main->documents().DocumentFile(), nullptr);
    ASSERT_TRUE(file);
    const Dict preview = file->dict().getDict("quickLookDict");
    EXPECT_EQ(preview.getInt("quickLookVersion"), 1);
    QImage image;
    EXPECT_TRUE(image.loadFromData(preview.value("quickLookPreview").toData(), "TIFF"));
    EXPECT_EQ(image.size(), stage.manager()->mainView()->grabFramebuffer().size());
}

TEST_F(StageDocumentPartsTest, TheNewDocumentsSpriteTreeIsWrittenBack)
{
    main->awakeFromNib();
    main->applicationDidFinishLaunching();
    const Dict written = stage.GetSpritesDict();
    EXPECT_FALSE(written.empty());
    ASSERT_TRUE(stage.LoadSpritesDict(written));
    EXPECT_EQ(stage.GetSpritesDict(), written);
    EXPECT_NE(gRootNode, nullptr);
}

// Files dragged from outside onto the main view, as text/uri-list, go through the program's import: three
// pictures make a cube named after the first, selected, with the undo step named after the dropped file.
TEST_F(StageDocumentPartsTest, PicturesDroppedOnTheStageBecomeACube)
{
    ASSERT_TRUE(launchWithWindowShown());
    QTemporaryDir pictures;
    QList<QUrl> urls;
    for (const char* name : {"north.png", "south.png", "top_east.png"}) {
        QImage picture(8, 8, QImage::Format_RGB32);
        picture.fill(Qt::red);
        ASSERT_TRUE(picture.save(pictures.filePath(name)));
        urls.append(QUrl::fromLocalFile(pictures.filePath(name)));
    }
    QMimeData data;
    data.setUrls(urls);
    ASSERT_TRUE(dropOnMainView(data));
    ASSERT_NE(gSpritesSelectedSprite, nullptr);
    EXPECT_EQ(gSpritesSelectedSprite->mSpriteKind(), kCastKindCube);
    EXPECT_EQ(gSpritesSelectedSprite->name(), "north");
    ASSERT_NE(gUndoManager, nullptr);
    EXPECT_EQ(gUndoManager->undoActionName(), "Add north.png");
    ticks->fire(2);
    window.grab().save(QDir::temp().filePath("StageDocumentPartsTest-dropped-cube.png"));
}

// The timeline's Delete is the program's: with surfaces of the selected model chosen in the inspector, they
// go and the model stays.
TEST_F(StageDocumentPartsTest, TheTimelinesDeleteRemovesTheModelsSelectedSurfacesFirst)
{
    using namespace Model3DSBytes;
    ASSERT_TRUE(launchWithWindowShown());
    QTemporaryDir models;
    const QString path = models.filePath("ship.3ds");
    const Bytes bytes = chunk(
        0x4D4D, {}, {chunk(0x3D3D, {}, {twoTriangles("Hull"), twoTriangles("Mast"), twoTriangles("Sail")})});
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(reinterpret_cast<const char*>(bytes.data()), qsizetype(bytes.size()));
    file.close();
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(path)});
    ASSERT_TRUE(dropOnMainView(data));
    ASSERT_NE(gSpritesSelectedSprite, nullptr);
    auto* model = dynamic_cast<ZTGL3DS*>(gSpritesSelectedSprite->gCastOfSprite());
    ASSERT_NE(model, nullptr);

    struct ChosenSurfaces : InspectorHooks
    {
        std::vector<int> selectedSurfaceRows() const override { return {1}; }
    } chosen;
    InspectorHooks::install(&chosen);
    ZTSpriteOutlineView* outline = stage.timeline()->outlineView();
    QTest::keyClick(outline, Qt::Key_Delete);
    InspectorHooks::install(nullptr);
    ASSERT_EQ(dynamic_cast<ZTGL3DS*>(gSpritesSelectedSprite->gCastOfSprite()), model) << "the model stays";
    EXPECT_EQ(model->surfaceNames(), (QStringList{"Hull", "Sail"}));
}

// A sprite dragged from the timeline into the sprite library and its package dragged back onto the stage:
// the package holds the sprite's file, kind and the stage's picture of it, and what comes back is the sprite
// as it was stored, a second sprite beside the first.
TEST_F(StageDocumentPartsTest, ASpriteKeptInTheLibraryComesBackWhenItsPackageIsDropped)
{
    ASSERT_TRUE(launchWithWindowShown());
    QTemporaryDir folder;
    QImage picture(16, 8, QImage::Format_RGB32);
    picture.fill(Qt::green);
    ASSERT_TRUE(picture.save(folder.filePath("Ball.png")));
    QMimeData pictureDrop;
    pictureDrop.setUrls({QUrl::fromLocalFile(folder.filePath("Ball.png"))});
    ASSERT_TRUE(dropOnMainView(pictureDrop));
    ZTSprite* const stored = gSpritesSelectedSprite;
    ASSERT_NE(stored, nullptr);

    QMimeData link;
    link.setData(SpriteLinkData::mimeType(), SpriteLinkData::encode(*stored));
    const ProgramSpriteLibraryServices services;
    const std::optional<SpriteLibrarySprite> kept = services.spriteOfDrag(link);
    ASSERT_TRUE(kept.has_value());
    EXPECT_EQ(kept->preview.size(), QSize(252, 156));
    SpriteLibraryFolder library;
    ASSERT_TRUE(library.open(folder.filePath("Sprites Library")));
    QString error;
    const QString package = library.addSprite(*kept, &error);
    ASSERT_FALSE(package.isEmpty()) << error.toStdString();
    EXPECT_TRUE(error.isEmpty()) << error.toStdString();
    EXPECT_EQ(SpriteLibraryFolder::readKind(package), stored->mSpriteKind());
    EXPECT_EQ(library.preview(0).size(), QSize(252, 156));
    EXPECT_EQ(stored, gSpritesSelectedSprite) << "storing changes neither the selection nor the document";

    QMimeData packageDrop;
    packageDrop.setUrls({QUrl::fromLocalFile(package)});
    ASSERT_TRUE(dropOnMainView(packageDrop));
    ZTSprite* const back = gSpritesSelectedSprite;
    ASSERT_NE(back, nullptr);
    ASSERT_NE(back, stored);
    EXPECT_EQ(back->name(), stored->name());
    EXPECT_EQ(back->mSpriteKind(), stored->mSpriteKind());
    ASSERT_TRUE(SpriteArchive::SaveSpriteToFileIncludeTextures(stored, folder.filePath("stored.ovxobj"), true,
                                                               &error));
    ASSERT_TRUE(
        SpriteArchive::SaveSpriteToFileIncludeTextures(back, folder.filePath("back.ovxobj"), true, &error));
    QFile storedFile(folder.filePath("stored.ovxobj"));
    QFile backFile(folder.filePath("back.ovxobj"));
    ASSERT_TRUE(storedFile.open(QIODevice::ReadOnly) && backFile.open(QIODevice::ReadOnly));
    EXPECT_EQ(storedFile.readAll(), backFile.readAll());
}

// A rich-text file dragged onto the main view becomes a 2D text named after the file, showing its text.
TEST_F(StageDocumentPartsTest, ARichTextFileDroppedOnTheStageBecomesAText)
{
    ASSERT_TRUE(launchWithWindowShown());
    QTemporaryDir folder;
    const QString path = folder.filePath("Opening titles.rtf");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("{\\rtf1\\ansi{\\fonttbl{\\f0 DejaVu Sans;}}{\\colortbl;\\red255\\green255\\blue255;}"
               "\\f0\\fs96\\cf1 Once upon a time\\par}");
    file.close();
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(path)});
    ASSERT_TRUE(dropOnMainView(data));
    ZTGLView* view = stage.manager()->mainView();
    ASSERT_NE(gSpritesSelectedSprite, nullptr);
    EXPECT_EQ(gSpritesSelectedSprite->mSpriteKind(), kCastKind2DText);
    EXPECT_EQ(gSpritesSelectedSprite->name(), "Opening titles");
    EXPECT_EQ(gUndoManager->undoActionName(), "Add Opening titles.rtf");
    BackgroundWork::waitUntilIdle();
    ticks->fire(2);
    const QImage shown = view->grabFramebuffer();
    shown.save(QDir::temp().filePath("StageDocumentPartsTest-dropped-text.png"));
    // White letters on the stage's dark background, around the middle.
    int white = 0;
    for (int y = shown.height() / 4; y < shown.height() * 3 / 4; ++y)
        for (int x = 0; x < shown.width(); ++x)
            white += qGray(shown.pixel(x, y)) > 200 ? 1 : 0;
    EXPECT_GT(white, 200);
}

// The example chart on its last frame, seen through the bars' camera: both bars at their second value
// (small: 20 and 40 on a base of 100 by 50), their labels on the floor and the title; the second caption has
// faded out on this frame, as its fade keys say.
TEST_F(StageDocumentPartsTest, AChartOnItsLastFrameMatchesItsReviewedImage)
{
    // The reviewed image shows the camera icon, which the preferences hide by default.
    world.preferences.gPrefDict().set("gShowCameraIcon", true);
    ASSERT_TRUE(launchWithWindowShown(1200, 900));
    QTemporaryDir folder;
    const QString path = folder.filePath("Sales.txt");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("Sales\tQ1\tQ2\nA\t10\t20\nB\t30\t40\n");
    file.close();
    ASSERT_NE(ChartCommands(stage.sprites()).NewChart(path), nullptr);
    gPlayBackTime = 300;
    BackgroundWork::waitUntilIdle();
    ticks->fire(2);
    EXPECT_EQ(gPlayBackTime, 300);
    const QImage shown =
        stage.manager()->mainView()->grabFramebuffer().convertToFormat(QImage::Format_ARGB32);
    // The texts' glyph edges come out a few levels apart once the process has drawn the same faces elsewhere
    // (the text editor, other texts), which the font engine then hints differently: edges may differ by up
    // to 12 levels a channel; anything placed or coloured wrongly differs by far more.
    const QString reviewed = ORVANTI_FIXTURES_DIR "/Stage/chart_last_frame.png";
    const ImageComparison comparison(shown, QImage(reviewed), 12);
    EXPECT_FALSE(comparison.sizesDiffer());
    EXPECT_LE(comparison.differingPixels(), 20) << comparison.description().toStdString();
    if (comparison.sizesDiffer() || comparison.differingPixels() > 20)
        shown.save(ImageComparison::reviewPathFor(reviewed));
    // Both bars show in their lit colours, a dull red for the first row and a dull cyan for the second (the
    // axes are pure red, green and blue).
    int red = 0;
    int cyan = 0;
    for (int y = 0; y < shown.height(); ++y)
        for (int x = 0; x < shown.width(); ++x) {
            const QColor colour = shown.pixelColor(x, y);
            red += colour.red() > colour.green() + 20 && colour.green() > 35 && colour.red() < 160 ? 1 : 0;
            cyan += colour.blue() > colour.red() + 25 && colour.green() > colour.red() + 25 ? 1 : 0;
        }
    EXPECT_GT(red, 100);
    EXPECT_GT(cyan, 100);
}

// A star's stored internal radius follows the frame drawn, and saving draws the stage for the preview: the
// file is what the program holds after that drawing, and a reopened star keeps what it was saved with.
TEST_F(StageDocumentPartsTest, ASavedDocumentIsUnchangedAfterTheSaveAndWhenReopened)
{
    ASSERT_TRUE(launchWithWindowShown());
    ASSERT_TRUE(world.preferences.gPrefDict().getBool("expSaveQuickLookPreview"));
    ScriptedAlertService alerts;
    ScopedAlertService scope(alerts);
    QTemporaryDir dir;
    const QString file = writeStarDocument(dir);
    ASSERT_FALSE(file.isEmpty());
    ASSERT_TRUE(main->documents().ApplicationOpenFile(file));
    ticks->fire(2);
    ASSERT_TRUE(main->documents().SaveTheFile());
    EXPECT_FALSE(main->documents().IsDocumentChanged()) << "just saved";

    ASSERT_TRUE(main->documents().FileClose());
    EXPECT_TRUE(alerts.alerts().empty()) << "closing asks nothing";
    ASSERT_TRUE(main->documents().ApplicationOpenFile(file));
    EXPECT_FALSE(main->documents().IsDocumentChanged()) << "just opened";
    ticks->fire(2);
    EXPECT_FALSE(main->documents().IsDocumentChanged()) << "shown at the frame it was saved on";
}

// The preview reads the frame shown again only while nothing changed since it was drawn: a save after an edit
// that no frame showed yet draws the stage, and every save holds what drawing the stage leaves, the edit
// among it, whether the preview was drawn or read again.
TEST_F(StageDocumentPartsTest, ASaveAfterAnEditNotYetDrawnHoldsWhatDrawingLeaves)
{
    ASSERT_TRUE(launchWithWindowShown());
    ASSERT_TRUE(world.preferences.gPrefDict().getBool("expSaveQuickLookPreview"));
    QTemporaryDir dir;
    const QString file = writeStarDocument(dir);
    ASSERT_FALSE(file.isEmpty());
    ASSERT_TRUE(main->documents().ApplicationOpenFile(file));
    ZTGLView* view = stage.manager()->mainView();
    ASSERT_TRUE(EventLoopWait::until([view] { return view->canShowFrame(); }));
    ZTGLView::SetSamplesOfAllViews(4);
    const auto savedSprites = [&] {
        EXPECT_TRUE(main->documents().SaveTheFile());
        const std::optional<Value> saved = PropertyListCodec::readFile(file, nullptr);
        return saved ? saved->dict().value("spritesDict") : Value();
    };
    const auto drawAtTick = [&] {
        view->redrawSoon();
        ticks->fire(1);
    };
    drawAtTick();
    const Value beforeEdit = savedSprites();

    drawAtTick();
    ZTSprite* star = gSpritesObj->SpritesDescendentOfItem(gSpritesObj->rootNode()).front();
    gUndoObj->MemorizeValuesForUndoWithSprites({star});
    star->SetTimeParameterTo(0, 120);
    gUndoObj->RegisterUndoSpritesWithActionName("Move");
    gUndoObj->undoManager().closeEventGroup();
    EXPECT_FALSE(view->drawnFrameIsCurrent());
    const Value editNotDrawn = savedSprites();
    EXPECT_NE(editNotDrawn, beforeEdit) << "the edit is saved";

    drawAtTick();
    ASSERT_TRUE(view->drawnFrameIsCurrent());
    EXPECT_EQ(savedSprites(), editNotDrawn) << "the frame shown read again";
    view->update();
    EXPECT_EQ(savedSprites(), editNotDrawn) << "the stage drawn again";
    ZTGLView::SetSamplesOfAllViews(0);
}

} // namespace
