/*
 * Places a folder with a movie rectangle inside, and a light beside it, at chosen frames and
 * checks how the clock's state drives them. SetUp installs the services and the media cache,
 * builds the tree and then gives the rectangle its movie, so that the texture can be made. The
 * tests set gIsPlaying or gIsExporting and call placeAt, which stands in for one drawn frame.
 * Movie times follow from 60 frames to the second, counted from the sprite's start.
 */
#include "Animation/ZTSprite.h"
#include "Animation/ZTTreeNode.h"
#include "GLTestContext.h"
#include "MediaFixtures.h"
#include "Objects/DocumentMediaCache.h"
#include "Objects/FrameDrawingGlobals.h"
#include "Objects/MovieTextureMaker.h"
#include "Objects/ObjectServices.h"
#include "Objects/TextureSlot.h"
#include "Objects/ZTGLLight.h"
#include "Objects/ZTGLTexMovie.h"
#include "SpriteFixtures.h"

#include <gtest/gtest.h>

#include <QFileInfo>
#include <QTemporaryDir>

#include <GL/gl.h>

namespace {

using namespace SpriteFixtures;

// Movies by their extension, as the application's media lists answer for ".mov".
class MovieFileServices : public ObjectServices
{
public:
    int WhichFileKind(const QString& path) const override
    {
        return isFileMovie(path) ? kMovieFile : kUnknownFile;
    }
    // Only the last extension counts and its case does not matter, so "a.MOV" is a movie.
    bool isFileMovie(const QString& path) const override
    {
        return QFileInfo(path).suffix().compare("mov", Qt::CaseInsensitive) == 0;
    }
};

constexpr int kStart = 100;
constexpr int kDuration = 200;

// Sprites driving real media: a rectangle showing a movie on its face, inside a folder, and a light, all
// shown from frame 100 for 200 frames; the clock's state is set by each test.
class SpriteMediaGLTest : public ::testing::Test
{
protected:
    // The movie is made once and shared by the tests, which only read it.
    static void SetUpTestSuite()
    {
        folder = new QTemporaryDir();
        // Without sound, so that the movie's times are its pictures' times.
        moviePath = MediaFixtures::makeMovie(folder->path(), "clip.mov", QSize(64, 48), 25, 6.0, 25, false);
    }
    static void TearDownTestSuite()
    {
        // Deleting the QTemporaryDir also removes the directory with the movie in it.
        delete folder;
        folder = nullptr;
    }
    void SetUp() override
    {
        ASSERT_FALSE(moviePath.isEmpty()) << "ffmpeg could not make the test movie";
        ASSERT_TRUE(gl.isValid()) << gl.errorString().toStdString();
        gl.makeCurrent();
        resetAnimationState();
        gExportFrameCounter = 0;
        gExportResampleFactor = 1.0;
        // Services and cache are installed before the movie path is set below, as that is when the
        // texture is made.
        ObjectServices::install(&services);
        MediaCache::install(&cache);
        cache.setMovieTextureMaker(&MovieTextureMaker::make);
        const Dict rectangle =
            spriteItem("clip", kCastKindRectangle, spriteDict("ZTGLImage", kStart, kDuration));
        const Dict lightItem =
            spriteItem("light", kCastKindLight, spriteDict("ZTGLLight", kStart, kDuration));
        tree = ZTTreeNode::TreeFromDictionary(
            rootItem({groupItem("folder", groupSpriteDict(kStart, kDuration), {rectangle}), lightItem}));
        ASSERT_NE(tree, nullptr);
        folderSprite = tree->childAtIndex(0)->sprite();
        movieSprite = tree->childAtIndex(0)->childAtIndex(0)->sprite();
        lightSprite = tree->childAtIndex(1)->sprite();
        ASSERT_TRUE(folderSprite && movieSprite && lightSprite);
        // The path goes to face 0 in the movie unit's slot. The cast after it gives null if the
        // slot holds no texture or one of another class, and the test stops there.
        movieSprite->gCastOfSprite()->SetTexPathFaceIndexTexIndex(moviePath, 0, TextureSlot::kMovieUnit);
        movie = dynamic_cast<ZTGLTexMovie*>(
            movieSprite->gCastOfSprite()->face(0)->slots[TextureSlot::kMovieUnit].texture);
        ASSERT_NE(movie, nullptr);
        light = dynamic_cast<ZTGLLight*>(lightSprite->gCastOfSprite());
        ASSERT_NE(light, nullptr);
    }
    void TearDown() override
    {
        // The tree goes first, while the cache and services its objects may use are still
        // installed.
        tree.reset();
        MediaCache::install(nullptr);
        ObjectServices::install(nullptr);
        resetAnimationState();
    }

    // The sprites at a frame, as the frame drawing places them: the folder first, its child only when the
    // folder is shown.
    void placeAt(int frame)
    {
        gPlayBackTime = frame;
        // A hidden folder means that the movie sprite gets no call at all for this frame. Stopping
        // the movie is then up to the folder.
        if (folderSprite->PlaceObjectAtTime(frame))
            movieSprite->PlaceObjectAtTime(frame);
        lightSprite->PlaceObjectAtTime(frame);
    }
    bool lightIsLit() const
    {
        // A light may hold no GL light number, and then it counts as unlit. The number is an
        // offset from GL_LIGHT0.
        const auto number = light->lightNumber();
        return number && glIsEnabled(GL_LIGHT0 + *number);
    }

    static QTemporaryDir* folder;
    static QString moviePath;
    // Declared before the cache and the tree, so it is destroyed after them and textures can still
    // be released.
    GLTestContext gl{QSize(32, 32)};
    MovieFileServices services;
    DocumentMediaCache cache;
    std::unique_ptr<ZTTreeNode> tree;
    ZTSprite* folderSprite = nullptr;
    ZTSprite* movieSprite = nullptr;
    ZTSprite* lightSprite = nullptr;
    ZTGLTexMovie* movie = nullptr;
    ZTGLLight* light = nullptr;
};

QTemporaryDir* SpriteMediaGLTest::folder = nullptr;
QString SpriteMediaGLTest::moviePath;

TEST_F(SpriteMediaGLTest, PlayingStartsTheMovieOnceAtTheSpritesLocalTime)
{
    gIsPlaying = true;
    // Frame 130 is local frame 30, which is 30 / 60 = 0.5 seconds. The check below allows a little
    // less for the seek's precision.
    placeAt(kStart + 30);
    EXPECT_TRUE(movie->mCastMediaIsAnimating());
    EXPECT_EQ(movie->mStartCount(), 1);
    // Seeked to 30 frames before it started; since then it runs on its own clock, so only the start shows.
    EXPECT_GE(movie->movieTime(), 0.49);
    placeAt(kStart + 31);
    EXPECT_EQ(movie->mStartCount(), 1) << "a started movie is not started again";
}

TEST_F(SpriteMediaGLTest, StoppingStopsTheMovieAndEveryShownFrameSeeksIt)
{
    gIsPlaying = true;
    placeAt(kStart + 30);
    gIsPlaying = false;
    // Local frames 60, 90 and 15 give 1.0, 1.5 and 0.25 seconds. The last one goes backwards, so a
    // movie that merely ran on would fail.
    const std::pair<int, double> frames[] = {{kStart + 60, 1.0}, {kStart + 90, 1.5}, {kStart + 15, 0.25}};
    for (const auto& [frame, seconds] : frames) {
        placeAt(frame);
        EXPECT_FALSE(movie->mCastMediaIsAnimating()) << frame;
        // Stopping sets the count back to 0, so a later start counts as the first again.
        EXPECT_EQ(movie->mStartCount(), 0) << frame;
        EXPECT_NEAR(movie->movieTime(), seconds, 0.02) << frame;
    }
}

TEST_F(SpriteMediaGLTest, LeavingTheFoldersSpanStopsTheMovieInside)
{
    gIsPlaying = true;
    placeAt(kStart + 30);
    // Frame 301 lies past the span of 200 frames from 100. Only the folder is placed here, yet the
    // movie inside must stop.
    placeAt(kStart + kDuration + 1);
    EXPECT_FALSE(movieSprite->isPlaying());
    EXPECT_FALSE(movie->mCastMediaIsAnimating());
    EXPECT_EQ(movie->mStartCount(), 0);
    placeAt(kStart + 40);
    EXPECT_EQ(movie->mStartCount(), 1) << "entering the span again starts it again";
}

TEST_F(SpriteMediaGLTest, AnExportSeeksTheMovieToEachExportedFrameWithoutPlayingIt)
{
    gIsExporting = true;
    for (const int frame : {kStart + 45, kStart + 60, kStart + 75}) {
        gExportFrameCounter = frame;
        placeAt(frame);
        // The count stays at 1 over all three frames: the export starts the movie once and then
        // only seeks it. Frame 145, for example, must show 45 / 60 = 0.75 seconds.
        EXPECT_EQ(movie->mStartCount(), 1) << frame;
        EXPECT_NEAR(movie->movieTime(), (frame - kStart) / 60.0, 0.02) << frame;
    }
}

TEST_F(SpriteMediaGLTest, ALightIsLitWhileItsSpriteIsShownPlayingOrNot)
{
    placeAt(kStart - 1);
    EXPECT_FALSE(light->castMediaIsAnimating());
    EXPECT_FALSE(lightIsLit());
    // The start frame itself belongs to the span, while frame 99 before it does not.
    placeAt(kStart);
    EXPECT_TRUE(light->castMediaIsAnimating()) << "a stopped clock shows the light";
    EXPECT_TRUE(lightIsLit());
    gIsPlaying = true;
    placeAt(kStart + 1);
    EXPECT_TRUE(lightIsLit());
    // Leaving the span puts the light out even though the clock is playing.
    placeAt(kStart + kDuration + 1);
    EXPECT_FALSE(light->castMediaIsAnimating());
    EXPECT_FALSE(lightIsLit());
}

} // namespace
