/*
 * Tests the document's store of shared media: which textures exist, how many users each has, and
 * which files count as in use, imported or missing. Most tests use the fixture's cache, whose
 * makers build CountingTexture objects without OpenGL and keep a count of those alive. A texture
 * taken from the cache has one more user until it is handed back through the matching delete call,
 * and the last one destroys it. Scene objects reach the cache through MediaCache::install, so
 * tests with such objects install it first and remove it after the objects are gone.
 */
#include "Objects/DocumentMediaCache.h"
#include "ImageFixtures.h"
#include "Objects/ObjectServices.h"
#include "Objects/ZTGLTexture.h"
#include "Platform/System/BackgroundWork.h"
#include "SceneObjectFakes.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include <functional>
#include <map>
#include <utility>
#include <vector>

#include <GL/gl.h>
#include <GL/glext.h>

namespace {

// A texture made without OpenGL, which remembers what the cache asked of it.
class CountingTexture : public ZTGLTexture
{
public:
    // The texture counts itself in *alive from construction to destruction, so that counter has to
    // outlive it.
    CountingTexture(const QString& path, int kind, int* alive) : mAlive(alive)
    {
        mTexMediaPath = path;
        mTexKind = kind;
        ++*mAlive;
    }
    ~CountingTexture() override { --*mAlive; }
    bool ReloadMovieTextureWithMoviePath(const QString&) override
    {
        ++reloads;
        // A reload loses the start offset here, so a test can see whether the cache sets it again
        // afterwards.
        startAt = 0.0f;
        return true;
    }
    void SetStartAt(float seconds) override { startAt = seconds; }
    float mStartAt() const override { return startAt; }

    int reloads = 0;
    float startAt = 0.0f;

private:
    int* mAlive;
};

class DocumentMediaCacheTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // gImportedFiles is global. It is emptied before and after each test, so the lists
        // compared below hold only what that test brought in.
        gImportedFiles.clear();
        cache.setImageTextureMaker([this](unsigned, const QString& path) -> std::unique_ptr<ZTGLTexture> {
            // Counted before the outcome is known, so a test can tell a new attempt from a failure
            // the cache remembers.
            ++imageAttempts[path];
            // The word in the path decides the outcome: null tells the cache that the file gave no
            // texture. No file is opened, so the names used in the tests need not exist on disk.
            if (path.contains("unreadable"))
                return nullptr;
            return std::make_unique<CountingTexture>(path, MediaTexture::kImage, &alive);
        });
        cache.setMovieTextureMaker([this](const QString& path, bool) -> std::unique_ptr<ZTGLTexture> {
            return std::make_unique<CountingTexture>(path, MediaTexture::kMovie, &alive);
        });
        cache.setDocumentFolder("/docs/Film");
        cache.setReflectionTexturePath(":/Stage/reflection_map_default.jpg");
    }
    void TearDown() override { gImportedFiles.clear(); }

    // Declared before the cache and therefore destroyed after it. Textures the cache still holds
    // at the end of a test lower this counter in their destructors.
    int alive = 0;
    std::map<QString, int> imageAttempts;
    DocumentMediaCache cache;
};

} // namespace

TEST_F(DocumentMediaCacheTest, OneFileIsOneTextureUntilItsLastUserLetsGo)
{
    MediaTexture* first = cache.AllImagesArrayGetImageObjectForPath(GL_TEXTURE_2D, "photo.png");
    MediaTexture* second = cache.AllImagesArrayGetImageObjectForPath(GL_TEXTURE_2D, "photo.png");
    ASSERT_NE(first, nullptr);
    // Both requests give the same pointer and count two users, so the first delete leaves the
    // texture alive. After the second it is destroyed and neither pointer may be used.
    EXPECT_EQ(first, second);
    EXPECT_EQ(cache.retainCount(first), 2);
    cache.AllImagesArrayDeleteImage(first);
    EXPECT_EQ(cache.retainCount(first), 1);
    EXPECT_TRUE(cache.IsImageFileInUse("photo.png"));
    cache.AllImagesArrayDeleteImage(second);
    EXPECT_EQ(cache.imageEntryCount(), 0);
    EXPECT_EQ(alive, 0);
    EXPECT_FALSE(cache.IsMediaFileInUse("photo.png"));
    // Handing back null is accepted, so a caller whose request failed needs no check of its own.
    cache.AllImagesArrayDeleteImage(nullptr);
}

TEST_F(DocumentMediaCacheTest, KeysAreExactPathsAndTargets)
{
    // An entry is keyed by the path as written together with the OpenGL target. Another letter
    // case, another target and the absolute spelling of the same file each make an entry of their
    // own, four in all.
    MediaTexture* lower = cache.AllImagesArrayGetImageObjectForPath(GL_TEXTURE_2D, "photo.png");
    MediaTexture* upper = cache.AllImagesArrayGetImageObjectForPath(GL_TEXTURE_2D, "photo.PNG");
    MediaTexture* rectangle = cache.AllImagesArrayGetImageObjectForPath(GL_TEXTURE_RECTANGLE, "photo.png");
    MediaTexture* absolute = cache.AllImagesArrayGetImageObjectForPath(GL_TEXTURE_2D, "/docs/Film/photo.png");
    EXPECT_NE(lower, upper);
    EXPECT_NE(lower, rectangle);
    EXPECT_NE(lower, absolute);
    EXPECT_EQ(cache.imageEntryCount(), 4);
    EXPECT_FALSE(cache.IsImageFileInUse("Photo.png"));
    for (MediaTexture* texture : {lower, upper, rectangle, absolute})
        cache.AllImagesArrayDeleteImage(texture);
    EXPECT_EQ(alive, 0);
}

TEST_F(DocumentMediaCacheTest, UnreadableFilesLeaveNoEntry)
{
    EXPECT_EQ(cache.AllImagesArrayGetImageObjectForPath(GL_TEXTURE_2D, "unreadable.png"), nullptr);
    EXPECT_EQ(cache.imageEntryCount(), 0);
    // A file that gave no texture is not recorded as imported either.
    EXPECT_TRUE(gImportedFiles.isEmpty());
    EXPECT_EQ(cache.AllImagesArrayGetImageObjectForPath(GL_TEXTURE_2D, ""), nullptr);
}

// A cube names its image on every face and unit: one attempt, one note, one line in the alert.
TEST_F(DocumentMediaCacheTest, AFileThatCannotShowIsTriedOnceAndNotedOnceUntilTheDocumentGoes)
{
    for (int face = 0; face < 6; ++face)
        EXPECT_EQ(cache.AllImagesArrayGetImageObjectForPath(GL_TEXTURE_2D, "unreadable.png"), nullptr);
    EXPECT_EQ(imageAttempts["unreadable.png"], 1);
    EXPECT_TRUE(cache.isMissingMedia("unreadable.png"));
    EXPECT_FALSE(cache.noteMissingMedia("unreadable.png")) << "already noted";
    EXPECT_TRUE(cache.noteMissingMedia("/outside/photo.png")) << "other parts note paths they refuse";
    // Taking the names empties the list of what is still to be reported, in the order noted. The
    // cache goes on remembering the failure, which is why the request after it makes no second
    // attempt.
    EXPECT_EQ(cache.takeMissingMedia(), (QStringList{"unreadable.png", "/outside/photo.png"}));
    EXPECT_TRUE(cache.takeMissingMedia().isEmpty()) << "each is reported once";
    EXPECT_EQ(cache.AllImagesArrayGetImageObjectForPath(GL_TEXTURE_2D, "unreadable.png"), nullptr);
    EXPECT_EQ(imageAttempts["unreadable.png"], 1) << "still not tried again";

    // Reloading lifts the mark from this path, so the next request tries the file once more and
    // brings the count to 2.
    cache.ReloadTexture("unreadable.png");
    EXPECT_EQ(cache.AllImagesArrayGetImageObjectForPath(GL_TEXTURE_2D, "unreadable.png"), nullptr);
    EXPECT_EQ(imageAttempts["unreadable.png"], 2) << "a replaced file is tried again";

    // Drops both the marks and any names not yet taken.
    cache.forgetMissingMedia();
    EXPECT_FALSE(cache.isMissingMedia("unreadable.png")) << "another document may have such a file";
    EXPECT_TRUE(cache.takeMissingMedia().isEmpty());
}

// A file missing when the document opened may come later, copied in under its name by an import that finds
// the name free (and so sees no texture to reload): the face it is put on shows it. One that comes damaged is
// tried once more, and again once it is written anew.
TEST_F(DocumentMediaCacheTest, AMissingFileThatComesOrChangesIsTriedAgain)
{
    QTemporaryDir folder;
    const QString picture = folder.filePath("photo.png");
    const QString movie = folder.filePath("clip.mov");
    std::map<QString, int> attempts;
    // Accepts a file only if its content is exactly "whole", so writing a file is enough to make
    // it damaged or good. Attempts are counted per path, including those where the file does not
    // exist.
    auto madeWhenWhole = [&](const QString& path, int kind) -> std::unique_ptr<ZTGLTexture> {
        ++attempts[path];
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly) || file.readAll() != "whole")
            return nullptr;
        return std::make_unique<CountingTexture>(path, kind, &alive);
    };
    cache.setImageTextureMaker(
        [&](unsigned, const QString& path) { return madeWhenWhole(path, MediaTexture::kImage); });
    cache.setMovieTextureMaker(
        [&](const QString& path, bool) { return madeWhenWhole(path, MediaTexture::kMovie); });
    // The QFile closes when the lambda ends, so the bytes are on disk before the next request
    // looks at the file.
    const auto write = [](const QString& path, const QByteArray& bytes) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(bytes);
    };
    // Hides whether the texture comes from the image or the movie call, so both kinds go through
    // the same steps.
    struct Case
    {
        QString path;
        std::function<MediaTexture*()> get;
    };
    const Case cases[] = {
        {picture, [&] { return cache.AllImagesArrayGetImageObjectForPath(GL_TEXTURE_2D, picture); }},
        {movie, [&] { return cache.AllMoviesArrayGetMovieObjectForPath(movie); }},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.path.toStdString());
        EXPECT_EQ(test.get(), nullptr);
        EXPECT_EQ(test.get(), nullptr);
        EXPECT_EQ(attempts[test.path], 1) << "missing and unchanged: not tried again";
        EXPECT_EQ(cache.takeMissingMedia(), QStringList{test.path});

        // The two contents differ in length, 7 bytes here and 5 for "whole", so the files differ
        // in size even if both writes get the same time stamp.
        write(test.path, "damaged");
        EXPECT_EQ(test.get(), nullptr);
        EXPECT_EQ(test.get(), nullptr);
        EXPECT_EQ(attempts[test.path], 2) << "tried once as it came";

        write(test.path, "whole");
        MediaTexture* shown = test.get();
        ASSERT_NE(shown, nullptr) << "written anew";
        EXPECT_FALSE(cache.isMissingMedia(test.path));
        // The names were last taken before the damaged file was tried, so one noted since then has
        // to be withdrawn once the file shows.
        EXPECT_TRUE(cache.takeMissingMedia().isEmpty()) << "what shows is not reported";
        (test.path == picture ? cache.AllImagesArrayDeleteImage(shown)
                              : cache.AllMoviesArrayDeleteMovie(shown));
    }
    EXPECT_EQ(alive, 0);
}

// A picture whose header reads well is cached at once and its pixels decode in the background: one that
// turns out damaged there is told, by the name the document gives it and the reason, once the texture finds
// out (on its first draw), and once only.
TEST_F(DocumentMediaCacheTest, APictureWhosePixelsCannotDecodeIsToldWhenItsTextureFindsOut)
{
    // These limits are static and so shared by all textures of the program. The test sets them
    // back to 0 at its end.
    ZTGLTexture::setSharedContextLimits(1024, 1024);
    QTemporaryDir folder;
    const QString path = folder.filePath("damaged.png");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(pngWithGarbledData(QSize(64, 64)));
    file.close();

    // A cache of its own, without the fixture's makers, so the file goes through the real image
    // loading.
    DocumentMediaCache documentCache;
    std::vector<std::pair<QString, QString>> told;
    documentCache.setUndecodableMediaHandler(
        [&told](const QString& name, const QString& reason) { told.emplace_back(name, reason); });
    MediaTexture* texture = documentCache.AllImagesArrayGetImageObjectForPath(GL_TEXTURE_2D, path);
    ASSERT_NE(texture, nullptr) << "its header reads well";
    // Waits for the decoding to end. Without it, an empty list on the next line could just mean
    // that the work was still running.
    BackgroundWork::waitUntilIdle();
    EXPECT_TRUE(told.empty()) << "found out on the user interface's thread, not the decoding one";
    // The first call finds the failed decoding and reports it. The second has to stay silent,
    // which leaves one entry.
    texture->prepareForDrawing();
    texture->prepareForDrawing();
    ASSERT_EQ(told.size(), 1u);
    EXPECT_EQ(told[0].first, path);
    EXPECT_TRUE(told[0].second.contains("cannot decode")) << told[0].second.toStdString();
    // 0 is OpenGL's name for no texture, so nothing of the damaged picture gets bound.
    EXPECT_EQ(texture->texBind(), 0u);
    documentCache.AllImagesArrayDeleteImage(texture);
    ZTGLTexture::setSharedContextLimits(0, 0);
}

TEST_F(DocumentMediaCacheTest, DocumentsNameTheReflectionMapByItsFileName)
{
    MediaTexture* application =
        cache.AllImagesArrayGetImageObjectForPath(GL_TEXTURE_2D, ":/Stage/reflection_map_default.jpg");
    MediaTexture* named =
        cache.AllImagesArrayGetImageObjectForPath(GL_TEXTURE_2D, "reflection_map_default.jpg");
    // Here the bare file name and the full resource path lead to one entry with two users, unlike
    // photo.png, whose spellings stay separate.
    EXPECT_EQ(application, named);
    EXPECT_EQ(cache.retainCount(application), 2);
    EXPECT_EQ(cache.reflectionMapPath(), ":/Stage/reflection_map_default.jpg");
}

TEST_F(DocumentMediaCacheTest, CreatedEntriesAreRecordedAsImportedOnce)
{
    MediaTexture* image = cache.AllImagesArrayGetImageObjectForPath(GL_TEXTURE_2D, "photo.png");
    cache.AllImagesArrayDeleteImage(image);
    // The entry was destroyed and is now made a second time, yet the path is listed once: the list
    // records what was brought in, not what is in use.
    cache.AllImagesArrayDeleteImage(cache.AllImagesArrayGetImageObjectForPath(GL_TEXTURE_2D, "photo.png"));
    cache.AllMoviesArrayDeleteMovie(cache.AllMoviesArrayGetMovieObjectForPath("clip.mov"));
    EXPECT_EQ(gImportedFiles, QStringList({"photo.png", "clip.mov"}));
}

TEST_F(DocumentMediaCacheTest, AMovieSharedByTwoSlotsStaysInUseWhenOneLetsGo)
{
    FakeServices services;
    MediaCache::install(&cache);
    FakeSprite first("first", kCastKindRectangle);
    FakeSprite second("second", kCastKindRectangle);
    for (FakeSprite* sprite : {&first, &second}) {
        sprite->object = std::make_unique<ZTGLObject>();
        // Each object has one surface and puts clip.mov on its movie unit, which gives one movie
        // entry with two users.
        sprite->object->initWithSpriteCastDict(sprite,
                                               Dict{{"mTotSurfaces", 1}, {"faceNames", ValueArray{"Front"}}});
        sprite->object->SetTexPathFaceIndexTexIndex("clip.mov", 0, TextureSlot::kMovieUnit);
    }
    ASSERT_EQ(cache.movieEntryCount(), 1);
    // Destroying the object gives up its use of the movie. The other object still counts, so the
    // file stays in use.
    first.object.reset();
    EXPECT_TRUE(cache.IsMediaFileInUse("clip.mov"));
    second.object.reset();
    EXPECT_FALSE(cache.IsMediaFileInUse("clip.mov"));
    EXPECT_EQ(alive, 0);
    // Removed last, because the objects hand their movies back through the installed cache when
    // they are destroyed.
    MediaCache::install(nullptr);
}

// Export swaps in a slot's high-resolution movie: once the face shows another movie, the old one's must be
// gone from the slot and from the folder's registry, while an undo step read into the live face keeps it.
TEST_F(DocumentMediaCacheTest, ReplacingAFacesMovieEmptiesTheSlotOfTheOldHighResolutionMovie)
{
    FakeServices services;
    MediaCache::install(&cache);
    FakeSprite sprite("screen", kCastKindRectangle);
    sprite.object = std::make_unique<ZTGLObject>();
    ZTGLObject& screen = *sprite.object;
    screen.initWithSpriteCastDict(&sprite, Dict{{"mTotSurfaces", 1}, {"faceNames", ValueArray{"Front"}}});
    const int unit = TextureSlot::kMovieUnit;
    screen.SetTexPathFaceIndexTexIndex("clip.mov", 0, unit);
    // Setting the path on the face also registers the file with the folder, where it is asked for
    // by its bare name.
    screen.SetMoviePathHRToFace("/docs/Film/clip-hd.mov", 0);
    ASSERT_TRUE(cache.IsMovieHRFileInUse("clip-hd.mov"));

    // The snapshot names the same movie the face already shows. Reading it back must not count as
    // a change of movie, or an undo step would lose the high-resolution path.
    const Dict snapshot = screen.GetUndoCastDictWithKeys({"mSurfacesArray"});
    screen.SetUndoCastDictWithDict(snapshot);
    EXPECT_EQ(screen.GetMoviePathHR(0), "/docs/Film/clip-hd.mov") << "re-reading the same face keeps it";
    EXPECT_TRUE(cache.IsMovieHRFileInUse("clip-hd.mov"));

    screen.SetTexPathFaceIndexTexIndex("other.mov", 0, unit);
    EXPECT_EQ(screen.GetMoviePathHR(0), "");
    // The written form has to be empty as well, otherwise a saved document would still name the
    // old file.
    EXPECT_EQ(screen.GetTexFromFaceTexIndex(0, unit).dict().getString("movieHRPath"), "");
    EXPECT_FALSE(cache.IsMovieHRFileInUse("clip-hd.mov"));
    EXPECT_FALSE(cache.IsMovieFileInUse("clip.mov"));
    EXPECT_EQ(screen.GetTexFromFaceTexIndex(0, unit).dict().getString("mapPath"), "other.mov");

    sprite.object.reset();
    EXPECT_EQ(alive, 0);
    MediaCache::install(nullptr);
}

TEST_F(DocumentMediaCacheTest, HighResolutionMoviesAndSongsCountTheirUsers)
{
    cache.AddHRMoviePath("/docs/Film/big.mov");
    cache.AddHRMoviePath("/docs/Film/big.mov");
    cache.AddSongPath("/docs/Film/song.mp3");
    // Only files lying directly in the document folder are the folder's business.
    cache.AddHRMoviePath("big.mov");
    cache.AddHRMoviePath("/docs/Film/sub/other.mov");
    cache.AddSongPath("/elsewhere/song.mp3");
    EXPECT_FALSE(cache.IsMovieHRFileInUse("other.mov"));
    // The two deletes use up the two absolute adds, so the bare "big.mov" cannot have counted.
    // This test installs no services that would resolve a bare name, unlike the next one.
    cache.DeleteHRMoviePath("/docs/Film/big.mov");
    EXPECT_TRUE(cache.IsMediaFileInUse("big.mov"));
    cache.DeleteHRMoviePath("/docs/Film/big.mov");
    EXPECT_FALSE(cache.IsMediaFileInUse("big.mov"));
    EXPECT_TRUE(cache.IsSongFileInUse("song.mp3"));
    // This file lies elsewhere and was not counted when added. Deleting it must not lower the
    // count of the folder's own song.mp3, although the file names are equal.
    cache.DeleteSongPath("/elsewhere/song.mp3");
    EXPECT_TRUE(cache.IsSongFileInUse("song.mp3"));
    cache.DiscardDocumentFiles();
    EXPECT_FALSE(cache.IsSongFileInUse("song.mp3"));
    // A name added twice is listed once, paths outside the folder are absent, and discarding the
    // files does not shorten the list.
    EXPECT_EQ(gImportedFiles, QStringList({"big.mov", "song.mp3"}));
}

// A high-resolution movie chosen with "copy into the document" is named by its bare file name, as every
// file copied in is: the save's clean-up must see it in use, or it deletes the file the face still names.
TEST_F(DocumentMediaCacheTest, AHighResolutionMovieNamedByItsBareNameIsInUse)
{
    // Installs itself when constructed and removes itself when destroyed, so the global pointer
    // does not outlive the object.
    class DocumentFolderServices : public ObjectServices
    {
    public:
        DocumentFolderServices() { install(this); }
        ~DocumentFolderServices() override { install(nullptr); }
        QString GetAbsolutePathName(const QString& path) const override
        {
            // An empty result refuses the path. "sub/other.mov" resolves to
            // /docs/Film/sub/other.mov and is left out later, because it does not lie directly in
            // the folder.
            if (path.contains(".."))
                return QString();
            return path.startsWith('/') ? path : "/docs/Film/" + path;
        }
    } services;
    cache.AddHRMoviePath("big.mov");
    // The bare and the absolute spelling resolve to the same file and count as two users of it, so
    // a delete in either spelling lowers the same count.
    cache.AddHRMoviePath("/docs/Film/big.mov");
    cache.AddSongPath("song.mp3");
    cache.AddHRMoviePath("sub/other.mov");
    cache.AddHRMoviePath("../Film/escape.mov");
    EXPECT_TRUE(cache.IsMovieHRFileInUse("big.mov"));
    EXPECT_TRUE(cache.IsSongFileInUse("song.mp3"));
    EXPECT_FALSE(cache.IsMediaFileInUse("other.mov")) << "not directly in the folder";
    EXPECT_FALSE(cache.IsMediaFileInUse("escape.mov")) << "a path leading out names no file of it";
    cache.DeleteHRMoviePath("/docs/Film/big.mov");
    EXPECT_TRUE(cache.IsMediaFileInUse("big.mov")) << "one user left";
    cache.DeleteHRMoviePath("big.mov");
    EXPECT_FALSE(cache.IsMediaFileInUse("big.mov"));
    cache.DeleteSongPath("song.mp3");
    EXPECT_FALSE(cache.IsMediaFileInUse("song.mp3"));
}

TEST_F(DocumentMediaCacheTest, AbsolutePathsIntoTheFolderKeepTheFileInUse)
{
    // The texture is keyed by its absolute path, but the question of use is asked by file name:
    // with the folder /docs/Film set in SetUp, this path counts as photo.png.
    MediaTexture* texture = cache.AllImagesArrayGetImageObjectForPath(GL_TEXTURE_2D, "/docs/Film/photo.png");
    EXPECT_TRUE(cache.IsImageFileInUse("photo.png"));
    cache.AllImagesArrayDeleteImage(texture);
    EXPECT_FALSE(cache.IsImageFileInUse("photo.png"));
}

TEST_F(DocumentMediaCacheTest, ReloadReachesImageEntriesBeforeMovies)
{
    MediaTexture* movie = cache.AllMoviesArrayGetMovieObjectForPath("clip.mov");
    movie->SetStartAt(2.5f);
    cache.ReloadTexture("clip.mov");
    // The cast holds because the movie maker set in SetUp builds CountingTexture objects.
    auto* counting = static_cast<CountingTexture*>(movie);
    EXPECT_EQ(counting->reloads, 1);
    // The reload itself put the offset to 0, so 2.5 here means the cache saved and restored it.
    EXPECT_FLOAT_EQ(counting->mStartAt(), 2.5f);
    // A path without an entry reloads nothing and leaves the other textures alone.
    cache.ReloadTexture("other.mov");
    EXPECT_EQ(counting->reloads, 1);
    cache.AllMoviesArrayDeleteMovie(movie);
}

TEST_F(DocumentMediaCacheTest, UsedCastFilesListDescendantsFirstAndEachOnce)
{
    const Dict texture{{"mapPath", "child.png"}, {"movieHRPath", "/abs/big.mov"}};
    const Dict reflection{{"mapPath", ":/Stage/reflection_map_default.jpg"}};
    // Of these three textures only the first contributes names. The empty path and the
    // application's own reflection map are left out of the result.
    const Dict surface{{"gFaceTexturesArray", ValueArray{texture, Dict{{"mapPath", ""}}, reflection}}};
    const Dict childCast{{"mSurfacesArray", ValueArray{surface}}};
    const Dict child{{"spriteDict", Dict{{"castDict", childCast}}}};
    // child.png is named here again, to show that a file already listed by the child is not
    // repeated.
    const Dict parentCast{{"songPath", "song.mp3"}, {"gImagePaths", ValueArray{"child.png", "old.png"}}};
    const Dict item{{"subItems", ValueArray{child}}, {"spriteDict", Dict{{"castDict", parentCast}}}};
    QStringList used;
    DocumentMediaCache::GetUsedCastFiles(item, used);
    // The child's surface comes first with child.png and then its high-resolution movie. The
    // parent adds old.png from its image paths and its song last, although songPath stands first
    // in its dictionary.
    EXPECT_EQ(used, QStringList({"child.png", "/abs/big.mov", "old.png", "song.mp3"}));
}
