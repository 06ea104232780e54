/*
 * Checks movie and composition textures by comparing what OpenGL holds with reference frames taken
 * from the same movie. Time is driven through globals: gPlayBackTime numbers the drawn frame,
 * while gIsPlaying and gIsExporting select playing, seeking or export stepping. SetMediaTime gives
 * the wanted time and updateMovieTexture brings the texture to it. One generated movie serves the
 * whole suite, and each test has its own context and gets the globals restored. Other tests cover
 * start counting, damaged files, sound without picture, sharing through DocumentMediaCache and how
 * often a composition renders.
 */
#include "GLTestContext.h"
#include "ImageComparison.h"
#include "MediaFixtures.h"
#include "Objects/AnimationGlobals.h"
#include "Objects/DocumentMediaCache.h"
#include "Objects/MovieTextureMaker.h"
#include "Objects/ZTGLTexMovie.h"
#include "Objects/ZTGLTexQuartz.h"
#include "Platform/System/CompositionRenderer.h"
#include "Platform/System/LogCapture.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>

#include <GL/gl.h>
#include <GL/glext.h>

#include <iterator>
#include <memory>
#include <vector>

namespace {

// The clock and export globals as a test sets them; restored after each test.
struct ClockState
{
    ClockState()
        : time(gPlayBackTime), playing(gIsPlaying), exporting(gIsExporting), counter(gExportFrameCounter),
          factor(gExportResampleFactor)
    {
    }
    ~ClockState()
    {
        gPlayBackTime = time;
        gIsPlaying = playing;
        gIsExporting = exporting;
        gExportFrameCounter = counter;
        gExportResampleFactor = factor;
    }
    int time;
    bool playing;
    bool exporting;
    int counter;
    double factor;
};

// The shared movie is 320 by 240 at 25 frames a second and 4 s long; the expected times and
// texture sizes in the tests are worked out from these numbers.
class ZTGLTexMovieGLTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        // Lives as long as the suite, because the movie stays in it and tests add files and
        // reference frames of their own.
        folder = new QTemporaryDir();
        // Without sound, so that the movie lasts exactly 4 s and wrapped times are exact.
        moviePath =
            MediaFixtures::makeMovie(folder->path(), "frames.mov", QSize(320, 240), 25, 4.0, 30, false);
    }
    static void TearDownTestSuite()
    {
        // Deleting the QTemporaryDir also removes the directory with the movie and everything the
        // tests wrote there.
        delete folder;
        folder = nullptr;
    }
    void SetUp() override
    {
        ASSERT_FALSE(moviePath.isEmpty()) << "ffmpeg could not make the test movie";
        ASSERT_TRUE(gl.isValid()) << gl.errorString().toStdString();
        gl.makeCurrent();
        // gPlayBackTime is not set here, so a test either assigns it or counts on from whatever
        // value it has.
        gIsPlaying = false;
        gIsExporting = false;
        gExportResampleFactor = 1.0;
    }

    // The texture's pixels in the movie's part, as the frame image.
    static QImage textureFrame(ZTGLTexMovie& movie)
    {
        // Drawing is prepared first because the movie has no texture name before its first draw.
        movie.prepareForDrawing();
        return textureFrame(movie, movie.texBind());
    }

    // The pixels of one of the movie's textures in the movie's part.
    static QImage textureFrame(const ZTGLTexMovie& movie, unsigned name)
    {
        // glGetTexImage returns the whole texture, 512 by 256 for the test movie, so the buffer
        // has the texture's size and the frame is cut out of it afterwards.
        const QSize texture = movie.getTextureSize();
        std::vector<std::uint8_t> pixels(static_cast<std::size_t>(texture.width() * texture.height() * 4));
        glBindTexture(GL_TEXTURE_2D, name);
        glPixelStorei(GL_PACK_ALIGNMENT, 4);
        // This format and type pack each pixel into one 32-bit word with alpha on top, the layout
        // of Format_ARGB32, so no channels need swapping.
        glGetTexImage(GL_TEXTURE_2D, 0, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, pixels.data());
        glBindTexture(GL_TEXTURE_2D, 0);
        const QSize frame = movie.OriginalSize();
        // The line length is the texture's, 512 * 4 = 2048 bytes, while the image is only 320
        // pixels wide. The copy is needed because a QImage over a foreign buffer does not own it,
        // and the vector ends with this function.
        return QImage(pixels.data(), frame.width(), frame.height(), texture.width() * 4,
                      QImage::Format_ARGB32)
            .copy();
    }

    static inline QTemporaryDir* folder = nullptr;
    static inline QString moviePath;
    // Constructed with the fixture, before SetUp changes the globals, so it saves the values from
    // before the test and restores them even when an assertion ends it early.
    ClockState clock;
    GLTestContext gl{QSize(16, 16)};
};

TEST_F(ZTGLTexMovieGLTest, SizesDurationAndRatiosComeFromTheMovie)
{
    ZTGLTexMovie movie;
    ASSERT_TRUE(movie.initWithMoviePath(moviePath));
    EXPECT_EQ(movie.OriginalSize(), MediaFixtures::probedSize(moviePath));
    EXPECT_NEAR(movie.mMediaDuration(), MediaFixtures::probedDuration(moviePath), 1e-3);
    EXPECT_EQ(movie.getTextureSize(), QSize(512, 256));
    // Unlike an image, a movie is not stretched: it fills 320 of 512 columns and 240 of 256 rows,
    // giving 0.625 and 0.9375.
    EXPECT_FLOAT_EQ(movie.texRatioWidth(), 0.625f);
    EXPECT_FLOAT_EQ(movie.texRatioHeight(), 0.9375f);
    EXPECT_EQ(movie.texKind(), MediaTexture::kMovie);
    EXPECT_EQ(movie.texTarget(), static_cast<unsigned>(GL_TEXTURE_2D));
    EXPECT_EQ(movie.texMediaPath(), moviePath);
    EXPECT_EQ(movie.texBind(), 0u) << "the texture is made on the first draw";
    EXPECT_TRUE(movie.hasPicture());
    movie.prepareForDrawing();
    EXPECT_NE(movie.texBind(), 0u);
    EXPECT_FALSE(movie.thumbnail().isNull());
    EXPECT_FALSE(movie.mCastMediaIsAnimating());
    EXPECT_EQ(movie.mStartCount(), 0);
}

// While stopped every drawn frame seeks: local frame / 60 plus the start offset, wrapped by the duration when
// looping. Each row is one drawn animation frame.
TEST_F(ZTGLTexMovieGLTest, SeekingWhileStoppedShowsTheFrameOfEachTime)
{
    struct Row
    {
        int frame;
        float startAt;
        bool loop;
        double movieTime;
        // Start of the movie frame on show at movieTime. The two differ only where the movie
        // stands at its end: at 4.0 s the last frame is shown, which began at 4 - 1/25 = 3.96.
        double frameStart;
    };
    // Frame 156 gives 156 / 60 = 2.6 s, and frame 60 with an offset of 1 gives 2 s. Frame 300 is 5
    // s, which wraps to 1 s when looping and is held at 4 s when not.
    const Row rows[] = {{60, 0.0f, true, 1.0, 1.0},  {156, 0.0f, true, 2.6, 2.6},
                        {24, 0.0f, true, 0.4, 0.4},  {60, 1.0f, true, 2.0, 2.0},
                        {300, 0.0f, true, 1.0, 1.0}, {300, 0.0f, false, 4.0, 3.96},
                        {228, 0.0f, true, 3.8, 3.8}, {0, 0.0f, true, 0.0, 0.0}};
    ZTGLTexMovie movie;
    ASSERT_TRUE(movie.initWithMoviePath(moviePath));
    int drawn = 1000;
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << "frame " << row.frame << " start " << row.startAt);
        movie.SetStartAt(row.startAt);
        movie.SetAutoRepeat(row.loop);
        // Gives each row a drawn frame number of its own; the time in the movie comes from
        // SetMediaTime alone.
        gPlayBackTime = ++drawn;
        movie.SetMediaTime(static_cast<float>(row.frame) / 60.0f);
        movie.updateMovieTexture();
        EXPECT_NEAR(movie.movieTime(), row.movieTime, 1e-3);
        const QImage reference = MediaFixtures::referenceFrame(moviePath, row.frameStart, folder->path());
        ASSERT_FALSE(reference.isNull());
        EXPECT_TRUE(ImageComparison::imagesMatch(textureFrame(movie), reference, 12));
    }
}

// Playing moves the texture on from frames decoded ahead; once the animation stops, every frame shown
// seeks the movie and the texture holds exactly that frame again. A movie deleted while it plays (its
// sprite deleted mid-playback) stops its decoding first.
TEST_F(ZTGLTexMovieGLTest, AfterPlayingEachFrameShownSeeksExactlyAndAPlayingMovieCanBeDeleted)
{
    // Held by pointer so that the test can delete it during playback, at a moment of its choosing.
    auto movie = std::make_unique<ZTGLTexMovie>();
    ASSERT_TRUE(movie->initWithMoviePath(moviePath));
    movie->prepareForDrawing();
    const QImage first = textureFrame(*movie);
    gIsPlaying = true;
    gPlayBackTime = 1;
    movie->StartMedia();
    QElapsedTimer wall;
    wall.start();
    bool moved = false;
    // Playback needs real time, so the loop draws until the picture differs from the first frame
    // and gives up after 10 s.
    while (!moved && wall.elapsed() < 10000) {
        // Leaves the decoding some time between two drawn frames.
        QThread::msleep(20);
        gPlayBackTime += 1;
        movie->updateMovieTexture();
        moved = !ImageComparison::imagesMatch(textureFrame(*movie), first, 12);
    }
    EXPECT_TRUE(moved) << "the texture showed frames decoded ahead";

    // From here on the movie is stopped, and SetMediaTime has to seek away from wherever playback
    // had got to.
    gIsPlaying = false;
    movie->StopMedia();
    // The second time lies before the first, so seeking backwards is covered too.
    for (const double seconds : {2.6, 0.4}) {
        SCOPED_TRACE(testing::Message() << seconds << " s");
        gPlayBackTime += 1;
        movie->SetMediaTime(static_cast<float>(seconds));
        movie->updateMovieTexture();
        const QImage reference = MediaFixtures::referenceFrame(moviePath, seconds, folder->path());
        ASSERT_FALSE(reference.isNull());
        EXPECT_TRUE(ImageComparison::imagesMatch(textureFrame(*movie), reference, 12));
    }

    gIsPlaying = true;
    movie->StartMedia();
    movie->updateMovieTexture();
    // No StopMedia comes before this: the destructor has to end the decoding itself, with the
    // context still current for deleting the textures.
    movie.reset();
}

// A new frame goes into a texture other than the one shown, which keeps its frame for the views still drawn
// from it, and then takes its place; the two alternate, and the wrap and filter set on the movie hold for
// both, whether set before the second texture was made or after. Deleting the movie deletes both.
TEST_F(ZTGLTexMovieGLTest, EachNewFrameGoesIntoTheTextureNotShownWhichThenTakesItsPlace)
{
    auto movie = std::make_unique<ZTGLTexMovie>();
    ASSERT_TRUE(movie->initWithMoviePath(moviePath));
    movie->prepareForDrawing();
    // Only one texture exists at this point, so the wrap has to be remembered for the one made
    // later.
    movie->ApplyWrap(GL_CLAMP_TO_EDGE);
    const unsigned first = movie->texBind();
    struct Shown
    {
        double seconds;
        bool firstTexture;
    };
    // The first draw filled the first texture, so the new frames go to the second, the first and
    // the second again.
    const Shown rows[] = {{1.0, false}, {2.6, true}, {0.4, false}};
    // Time of the frame on show before each row; the first draw showed the movie's start.
    double previous = 0.0;
    // 0 is never the name of a texture, so it marks the second name as not yet known.
    unsigned second = 0;
    for (const Shown& row : rows) {
        SCOPED_TRACE(testing::Message() << row.seconds << " s");
        gPlayBackTime += 1;
        movie->SetMediaTime(static_cast<float>(row.seconds));
        movie->updateMovieTexture();
        const unsigned shown = movie->texBind();
        if (second == 0)
            second = shown;
        EXPECT_EQ(shown, row.firstTexture ? first : second);
        const unsigned other = shown == first ? second : first;
        // On the first row this is the check that counts. Had the movie reused its texture, second
        // would equal first, and other would then equal shown.
        EXPECT_NE(other, shown);
        const QImage reference = MediaFixtures::referenceFrame(moviePath, row.seconds, folder->path());
        const QImage before = MediaFixtures::referenceFrame(moviePath, previous, folder->path());
        ASSERT_FALSE(reference.isNull());
        ASSERT_FALSE(before.isNull());
        // Both textures are read by name, without prepareForDrawing, so the reading itself does
        // not ask the movie to change anything.
        EXPECT_TRUE(ImageComparison::imagesMatch(textureFrame(*movie, shown), reference, 12));
        EXPECT_TRUE(ImageComparison::imagesMatch(textureFrame(*movie, other), before, 12))
            << "the texture shown before is left as it was";
        previous = row.seconds;
        // Done once, after the first row, when both textures exist: the earlier wrap is checked on
        // the new one, then wrap and filter are changed for the check of both at the end.
        if (row.seconds == 1.0) {
            GLint wrap = 0;
            glBindTexture(GL_TEXTURE_2D, second);
            glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, &wrap);
            EXPECT_EQ(wrap, GL_CLAMP_TO_EDGE) << "the second texture is made with the wrap set before";
            movie->ApplyWrap(GL_REPEAT);
            movie->ApplyMinFilter(GL_NEAREST, 0);
        }
    }
    // Wrap S, wrap T, minification and magnification filters.
    const GLenum parameters[] = {GL_TEXTURE_WRAP_S, GL_TEXTURE_WRAP_T, GL_TEXTURE_MIN_FILTER,
                                 GL_TEXTURE_MAG_FILTER};
    // Only the minification filter was changed to nearest, so magnification must still be linear.
    const GLint wanted[] = {GL_REPEAT, GL_REPEAT, GL_NEAREST, GL_LINEAR};
    for (const unsigned name : {first, second}) {
        glBindTexture(GL_TEXTURE_2D, name);
        for (size_t index = 0; index < std::size(parameters); ++index) {
            GLint value = 0;
            glGetTexParameteriv(GL_TEXTURE_2D, parameters[index], &value);
            EXPECT_EQ(value, wanted[index]) << "texture " << name << ", parameter " << index;
        }
    }
    glBindTexture(GL_TEXTURE_2D, 0);
    movie.reset();
    // glIsTexture is false for a deleted name, and asking needs the context that is still current
    // here.
    EXPECT_FALSE(glIsTexture(first));
    EXPECT_FALSE(glIsTexture(second));
}

// Frames are uploaded without mipmaps: a face asking for a mipmapped minification (the sphere mapping of a
// reflection) gets linear filtering, on the texture shown and on the one made later, or the texture would be
// incomplete and the movie vanish from every face that shares it.
TEST_F(ZTGLTexMovieGLTest, AMipmappedFilterLeavesBothTexturesOfTheMovieLinear)
{
    ZTGLTexMovie movie;
    ASSERT_TRUE(movie.initWithMoviePath(moviePath));
    movie.prepareForDrawing();
    const unsigned first = movie.texBind();
    // Set while the movie has one texture; the seek below makes the second, so both ways of
    // getting the filter are covered.
    movie.ApplyMinFilter(GL_LINEAR_MIPMAP_NEAREST, 0);
    gPlayBackTime += 1;
    movie.SetMediaTime(1.0f);
    movie.updateMovieTexture();
    const unsigned second = movie.texBind();
    // Without two different names the loop would check the same texture twice.
    ASSERT_NE(second, first);
    for (const unsigned name : {first, second}) {
        glBindTexture(GL_TEXTURE_2D, name);
        GLint filter = 0;
        glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, &filter);
        EXPECT_EQ(filter, GL_LINEAR) << "texture " << name;
    }
    glBindTexture(GL_TEXTURE_2D, 0);
}

TEST_F(ZTGLTexMovieGLTest, LoopingWrapsTheTimeValueByTheDuration)
{
    ZTGLTexMovie movie;
    ASSERT_TRUE(movie.initWithMoviePath(moviePath));
    movie.SetStartAt(2.0f);
    // No draw is needed for movieTime to follow, and the wrap applies without SetAutoRepeat, so
    // looping is the state a new movie starts in.
    movie.SetMediaTime(3.5f);
    EXPECT_NEAR(movie.movieTime(), 1.5, 1e-3) << "5.5 s wraps by 4 s";
}

// While exporting, movies never play and are sought once per export frame, from the stretched frame
// divided by the resample factor; an animation loop back to frame 0 restarts the movie at its offset.
TEST_F(ZTGLTexMovieGLTest, ExportSteppingSeeksOncePerFrameAndRestartsOnTheLoop)
{
    struct Step
    {
        int playBackTime;
        // False for a row in which nothing calls SetMediaTime, so the movie has to notice the loop
        // by itself in updateMovieTexture.
        bool seek;
        float seconds;
        double movieTime;
    };
    ZTGLTexMovie movie;
    ASSERT_TRUE(movie.initWithMoviePath(moviePath));
    movie.SetStartAt(0.5f);
    gIsExporting = true;
    gExportResampleFactor = 2.0;
    // The start is counted during an export although the movie does not play.
    movie.StartMedia();
    EXPECT_TRUE(movie.mCastMediaIsAnimating());
    // The last row is the animation's loop to frame 0, drawn before anything seeks the movie.
    const Step steps[] = {{10, true, 10.0f / 60, 0.5 + 5.0 / 60},
                          {11, true, 11.0f / 60, 0.5 + 5.5 / 60},
                          {240, true, 4.0f, 2.5},
                          {0, false, 0.0f, 0.5}};
    for (const Step& step : steps) {
        SCOPED_TRACE(testing::Message() << "frame " << step.playBackTime);
        gPlayBackTime = step.playBackTime;
        if (step.seek) {
            movie.SetMediaTime(step.seconds);
            // Asks for a time one second later within the same frame, which would show in
            // movieTime if it were obeyed.
            movie.SetMediaTime(step.seconds + 1.0f);
        }
        movie.updateMovieTexture();
        EXPECT_NEAR(movie.movieTime(), step.movieTime, 1e-3) << "the second seek of the frame is ignored";
    }
    movie.StopMedia();
    EXPECT_FALSE(movie.mCastMediaIsAnimating());
}

TEST_F(ZTGLTexMovieGLTest, StartsAndStopsAreCounted)
{
    ZTGLTexMovie movie;
    ASSERT_TRUE(movie.initWithMoviePath(moviePath));
    // Three starts stand for three users of one movie, so it takes three stops to end it.
    for (int start = 0; start < 3; ++start)
        movie.StartMedia();
    EXPECT_TRUE(movie.mCastMediaIsAnimating());
    movie.StopMedia();
    movie.StopMedia();
    EXPECT_TRUE(movie.mCastMediaIsAnimating()) << "one user still shows it";
    movie.StopMedia();
    EXPECT_FALSE(movie.mCastMediaIsAnimating());
    // One stop more than there were starts: the count has to stay at 0, or the next start would
    // not bring it to 1.
    movie.StopMedia();
    EXPECT_EQ(movie.mStartCount(), 0);
}

TEST_F(ZTGLTexMovieGLTest, AFinishedMovieRestartsWhenTheAnimationLoopsAndStillStopsWithItsLastUser)
{
    ZTGLTexMovie movie;
    ASSERT_TRUE(movie.initWithMoviePath(moviePath));
    // Only a movie that does not repeat can be finished.
    movie.SetAutoRepeat(false);
    gIsPlaying = true;
    gPlayBackTime = 200;
    movie.StartMedia();
    gIsPlaying = false;
    movie.StopMedia();
    // The movie lasts 4 s, so 10 s puts it at its end without playing through it; the start below
    // then begins with a finished movie.
    movie.SetMediaTime(10.0f);
    gIsPlaying = true;
    movie.StartMedia();
    movie.updateMovieTexture();
    // Going from 200 back to 0 is how the movie sees that the animation has looped.
    gPlayBackTime = 0;
    movie.updateMovieTexture();
    // A bound and not exactly 0, since the movie is playing again and may already have moved on.
    EXPECT_LT(movie.movieTime(), 0.5) << "back at its start";
    EXPECT_TRUE(movie.mCastMediaIsAnimating());
    // One start is outstanding, so this single stop must end it; a restart that counted would
    // leave the movie animating.
    movie.StopMedia();
    EXPECT_FALSE(movie.mCastMediaIsAnimating()) << "the restart is not one more start";
}

TEST_F(ZTGLTexMovieGLTest, DamagedTruncatedAndMissingMoviesLogAndGiveNoTexture)
{
    QFile garbage(folder->path() + "/garbage.mov");
    ASSERT_TRUE(garbage.open(QIODevice::WriteOnly));
    garbage.write(QByteArray(5000, 'x'));
    // Closing writes the buffered bytes out before the movie is opened from the same path.
    garbage.close();
    const QString paths[] = {
        MediaFixtures::truncatedCopy(moviePath, 0.002, folder->path() + "/stub.mov"),
        garbage.fileName(),
        folder->path() + "/missing.mov",
    };
    // None of these can be opened as a movie, so each must fail at once, name its path in the log
    // and have no texture.
    for (const QString& path : paths) {
        SCOPED_TRACE(path.toStdString());
        LogCapture log;
        ZTGLTexMovie movie;
        EXPECT_FALSE(movie.initWithMoviePath(path));
        EXPECT_EQ(movie.texBind(), 0u);
        EXPECT_TRUE(log.contains(QStringLiteral("Error mQTMovie initWithURL: ") + path))
            << log.lines().join('\n').toStdString();
    }
    for (const QString& path :
         {MediaFixtures::truncatedCopy(moviePath, 0.5, folder->path() + "/half.mov"),
          MediaFixtures::damagedCopy(moviePath, 0.4, 3000, folder->path() + "/hurt.mov")}) {
        SCOPED_TRACE(path.toStdString());
        ZTGLTexMovie movie;
        // Either result is accepted for a half or damaged movie. If it opens, the test asks only
        // that the seeks below get through.
        if (!movie.initWithMoviePath(path))
            continue;
        // The start, the middle, nearly the end at 239 / 60 = 3.98 s, and a step back to 0.5 s, so
        // that seeks run into the missing or damaged part.
        for (int frame : {0, 120, 239, 30}) {
            gPlayBackTime = frame + 1;
            movie.SetMediaTime(frame / 60.0f);
            movie.updateMovieTexture();
        }
    }
}

TEST_F(ZTGLTexMovieGLTest, ASoundOnlyMovieLoadsWithoutPictureAndPlays)
{
    const QString sound = folder->path() + "/tone.m4a";
    ASSERT_TRUE(
        MediaFixtures::ffmpeg({"-f", "lavfi", "-i", "sine=frequency=440:duration=1", "-c:a", "aac", sound}));
    ZTGLTexMovie movie;
    ASSERT_TRUE(movie.initWithMoviePath(sound));
    EXPECT_FALSE(movie.hasPicture());
    // AAC stores sound in whole blocks of samples, so the length may differ a little from one
    // second.
    EXPECT_NEAR(movie.mMediaDuration(), 1.0, 0.05);
    movie.StartMedia();
    EXPECT_TRUE(movie.mCastMediaIsAnimating());
    // There is no picture to upload, yet the drawing code's usual call must get through.
    movie.updateMovieTexture();
    movie.StopMedia();
    EXPECT_FALSE(movie.mCastMediaIsAnimating());
}

TEST_F(ZTGLTexMovieGLTest, TheCacheSharesOneMovieAndMakesNoEntryForAComposition)
{
    // The extension is in capitals on purpose: the log line expected below shows that the file is
    // still taken for a composition.
    const QString composition = folder->path() + "/Spin.QTZ";
    QFile file(composition);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("<plist/>");
    file.close();
    DocumentMediaCache cache;
    cache.setMovieTextureMaker(&MovieTextureMaker::make);
    MediaTexture* first = cache.AllMoviesArrayGetMovieObjectForPath(moviePath);
    MediaTexture* second = cache.AllMoviesArrayGetMovieObjectForPath(moviePath);
    ASSERT_NE(first, nullptr);
    // The second request for a path returns the same object and adds one to its retain count.
    EXPECT_EQ(first, second);
    EXPECT_EQ(cache.retainCount(first), 2);
    LogCapture log;
    EXPECT_EQ(cache.AllMoviesArrayGetMovieObjectForPath(composition), nullptr);
    // Only the movie has an entry; the failed composition left none behind.
    EXPECT_EQ(cache.movieEntryCount(), 1);
    EXPECT_TRUE(log.contains("Cannot create QCRenderer for " + composition))
        << log.lines().join('\n').toStdString();
    // Both calls pass the same pointer, one for each request made above; after the last one the
    // entry is gone.
    cache.AllMoviesArrayDeleteMovie(first);
    cache.AllMoviesArrayDeleteMovie(second);
    EXPECT_EQ(cache.movieEntryCount(), 0);
}

TEST_F(ZTGLTexMovieGLTest, ACompositionTextureRefusesOtherFilesWithoutALogLine)
{
    LogCapture log;
    ZTGLTexQuartz composition;
    EXPECT_FALSE(composition.initWithCompositionPath(moviePath));
    EXPECT_FALSE(composition.initWithCompositionPath(QString()));
    // Silence is part of the result here, whereas a composition file without a renderer does log a
    // line, as the cache test shows.
    EXPECT_TRUE(log.lines().isEmpty());
}

// Records the times a composition is rendered at, standing in for a renderer this system does not have.
class RecordingRenderer : public CompositionRenderer
{
public:
    explicit RecordingRenderer(std::vector<double>& times) : mTimes(times) {}
    void renderAtTime(double seconds, unsigned) override { mTimes.push_back(seconds); }

private:
    // Refers to the test's own vector, which is declared before the composition and so outlives
    // the renderer.
    std::vector<double>& mTimes;
};

TEST_F(ZTGLTexMovieGLTest, ACompositionRendersOncePerFrameAndOnTheFirstSubFrameOfAnExport)
{
    std::vector<double> times;
    CompositionRenderer::installFactory(
        [&times](const QString&, QString*) { return std::make_unique<RecordingRenderer>(times); });
    const QString path = folder->path() + "/clock.qtz";
    // An empty file is enough, because the factory above ignores the path and the recorder reads
    // nothing.
    QFile(path).open(QIODevice::WriteOnly);
    ZTGLTexQuartz composition;
    const bool made = composition.initWithCompositionPath(path);
    // Removed before the first assertion: the factory holds a reference to this test's vector and
    // must not stay installed for other tests.
    CompositionRenderer::installFactory(nullptr);
    ASSERT_TRUE(made);
    EXPECT_FLOAT_EQ(composition.mMediaDuration(), 800.0f);
    EXPECT_EQ(times, (std::vector<double>{0.0, 0.0})) << "the first picture at time 0, twice";
    times.clear();

    gPlayBackTime = 120;
    composition.updateMovieTexture();
    // Frame 120 is 120 / 60 = 2 s. The second update falls in the same frame and must not render
    // again.
    composition.updateMovieTexture();
    EXPECT_EQ(times, std::vector<double>{2.0});

    struct Export
    {
        double factor;
        // The export frame counters, counted from 1, at which a render is expected.
        std::vector<int> renderedCounters;
    };
    // A factor of 4 makes groups of four sub-frames, 1 to 4, 5 to 8 and 9 onwards, and only the
    // first of each renders. At 0.5 and 0.0 there are no groups, so every counter renders.
    for (const Export& run : {Export{4.0, {1, 5, 9}}, Export{0.5, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}},
                              Export{0.0, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}}}) {
        SCOPED_TRACE(testing::Message() << "factor " << run.factor);
        gIsExporting = true;
        gExportResampleFactor = run.factor;
        std::vector<int> rendered;
        for (int counter = 1; counter <= 10; ++counter) {
            gExportFrameCounter = counter;
            // A new frame number for each counter keeps the rule of one render per frame from
            // hiding a render, so only the export rule decides.
            gPlayBackTime = 1000 + counter;
            const std::size_t before = times.size();
            composition.updateMovieTexture();
            if (times.size() > before)
                rendered.push_back(counter);
        }
        EXPECT_EQ(rendered, run.renderedCounters);
    }
}

} // namespace
