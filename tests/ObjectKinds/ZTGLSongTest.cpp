/*
 * Builds song objects from property dictionaries, drives them through seek, start, per-frame
 * placement and stop, and checks where their voice then stands, whether it plays and how loud.
 * Songs come out of the registry through makeSong and by default read one generated tone shared by
 * the suite. Playing, exporting, end time and tree volume are globals, so a test sets them before
 * the call whose result depends on them. The mixer is shared as well, so a started song has to be
 * stopped before later tests count voices.
 */
#include "ObjectKinds/ZTGLSong.h"
#include "Animation/PlaybackClockGlobals.h"
#include "MediaFixtures.h"
#include "Objects/AnimationGlobals.h"
#include "Objects/FrameDrawingGlobals.h"
#include "Objects/ObjectServices.h"
#include "Objects/ObjectVersionScope.h"
#include "Objects/SceneObjectRegistry.h"
#include "Platform/Media/SongMixer.h"
#include "Platform/Media/SongVoice.h"
#include "QtTestEnvironment.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>

#include <memory>

// Google Test takes ownership of the environment. Registering it from a static initialiser puts it
// in place before the first test runs.
static auto* const gGLSongEnvironment =
    ::testing::AddGlobalTestEnvironment(new QtTestEnvironment(QtTestEnvironment::Kind::Core));

namespace {

// A 3 s tone of 1 kHz for the whole suite.
class ZTGLSongTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        folder = new QTemporaryDir();
        // An empty path marks a tone that could not be made. SetUp turns it into a failure of each
        // test before the test body runs.
        tonePath = MediaFixtures::makeTone(folder->path(), "tone.wav", 1000, 3.0);
    }
    static void TearDownTestSuite()
    {
        // QTemporaryDir removes its directory when destroyed, and with it the tone and the copy
        // that one test leaves there.
        delete folder;
        folder = nullptr;
    }
    void SetUp() override { ASSERT_FALSE(tonePath.isEmpty()) << "ffmpeg could not make the tone"; }

    static std::unique_ptr<ZTGLSong> makeSong(Dict extra = {})
    {
        Dict dict;
        dict.set("className", "ZTGLSong");
        dict.set("songPath", tonePath);
        // The extras are set after the defaults, so a test that passes its own songPath replaces
        // the tone's.
        for (const auto& [key, value] : extra)
            dict.set(key, value);
        std::unique_ptr<ZTGLObject> object = SceneObjectRegistry::CreateCastFromDict(nullptr, dict);
        // The cast of a null object is null too, so a failed creation reaches the test as an empty
        // pointer, to be asserted before use.
        return std::unique_ptr<ZTGLSong>(dynamic_cast<ZTGLSong*>(object.release()));
    }

    // Volume tables of one value, the way a sprite without volume keys has them.
    static SpriteValueTables volumeTables(float volume)
    {
        SpriteValueTables tables;
        // Only the volume gets a value. The same single entry is also used for placements at later
        // frames, such as 60 and 300.
        tables[ZTGLObject::kVolume] = {volume};
        return tables;
    }

    static inline QTemporaryDir* folder = nullptr;
    static inline QString tonePath;
};

TEST_F(ZTGLSongTest, OpensTheSoundAndWritesItsKeysBack)
{
    const auto song = makeSong({{"mAutoRepeat", false}, {"mDontRestartWhenLoop", false}});
    ASSERT_TRUE(song);
    EXPECT_TRUE(song->hasSound());
    EXPECT_NEAR(song->mediaDuration(), 3.0f, 0.01f);
    EXPECT_EQ(ZTGLSong::GetCastKind(), kCastKindSong);
    EXPECT_TRUE(song->AcceptsValuesOnPos(ZTGLObject::kVolume));
    EXPECT_FALSE(song->AcceptsValuesOnPos(ZTGLObject::kSizeX));

    const Dict dict = song->GetCastDict();
    EXPECT_EQ(dict.getString("className"), "ZTGLSong");
    EXPECT_EQ(dict.getString("songPath"), tonePath);
    // The fallback is the opposite of the stored false, so a key left out of the written
    // dictionary fails here instead of passing by default.
    EXPECT_FALSE(dict.getBool("mAutoRepeat", true));
    EXPECT_FALSE(dict.getBool("mDontRestartWhenLoop", true));
}

TEST_F(ZTGLSongTest, TheStartOffsetOfOlderDocumentsIsInHundredths)
{
    struct Case
    {
        int version;
        double stored;
    };
    for (const Case& c : {Case{152000, 250.0}, Case{160000, 2.5}}) {
        // The song has to be made while the scope is alive, because the version in force decides
        // how the stored number is read: 250 under 152000 and 2.5 under 160000 both give 2.5 s.
        ObjectVersionScope version(c.version);
        const auto song = makeSong({{"mStartAt", c.stored}});
        ASSERT_TRUE(song);
        EXPECT_FLOAT_EQ(song->startAt(), 2.5f) << c.version;
        // Media time 0 lies at the start offset, so the voice stands at time plus offset: 0.25 +
        // 2.5 = 2.75 s in the second step.
        song->SetMediaTime(0.0f);
        EXPECT_NEAR(song->voice()->currentTime(), 2.5, 1e-6) << c.version;
        song->SetMediaTime(0.25f);
        EXPECT_NEAR(song->voice()->currentTime(), 2.75, 1e-6) << c.version;
    }
}

TEST_F(ZTGLSongTest, WithoutAPathThereIsNoSongAndAnUndecodableFileKeepsItsPath)
{
    Dict noPath;
    noPath.set("className", "ZTGLSong");
    EXPECT_EQ(SceneObjectRegistry::CreateCastFromDict(nullptr, noPath), nullptr);

    const QString missing = folder->path() + "/gone.wav";
    const auto song = makeSong({{"songPath", missing}});
    ASSERT_TRUE(song);
    EXPECT_FALSE(song->hasSound());
    EXPECT_EQ(song->GetCastDict().getString("songPath"), missing);
    // A start that cannot open the file leaves the song without sound but usable: the stop and the
    // later start work on the same object.
    song->StartMedia(0);
    EXPECT_FALSE(song->hasSound());
    song->StopMedia();

    // The file is back: the next start opens and plays it.
    ASSERT_TRUE(QFile::copy(tonePath, missing));
    gIsPlaying = true;
    song->StartMedia(0);
    ASSERT_TRUE(song->hasSound());
    EXPECT_TRUE(song->voice()->isPlaying());
    song->StopMedia();
}

namespace {

// Relative media paths are taken from a document folder that a test moves.
class FolderObjectServices : public ObjectServices
{
public:
    QString GetAbsolutePathName(const QString& path) const override
    {
        // The folder is read at each call, so changing it redirects relative paths at once.
        // Absolute paths come back unchanged.
        return QDir::isRelativePath(path) ? QDir(folder).filePath(path) : path;
    }
    QString folder;
};

} // namespace

TEST_F(ZTGLSongTest, TheSoundFileFollowsTheDocumentFolderAfterTheSongOpened)
{
    // An untitled document's folder is a temporary one; its first save moves the sound into the new folder.
    QTemporaryDir saved;
    FolderObjectServices services;
    services.folder = folder->path();
    ObjectServices::install(&services);
    // Locals are destroyed in reverse order: first the song, then this guard, then the services.
    // The global pointer is thus cleared before its target goes, even when an assertion leaves the
    // test early.
    struct Uninstall
    {
        ~Uninstall() { ObjectServices::install(nullptr); }
    } uninstall;
    const auto song = makeSong({{"songPath", "tone.wav"}});
    ASSERT_TRUE(song);
    ASSERT_TRUE(song->hasSound());
    EXPECT_EQ(song->songAbsolutePath(), tonePath);

    // Nothing is copied into the new folder. The check is that the path is resolved anew and not
    // kept from when the song opened.
    services.folder = saved.path();
    EXPECT_EQ(song->songAbsolutePath(), saved.filePath("tone.wav"))
        << "the export reads the sound where the document now keeps it";
}

TEST_F(ZTGLSongTest, TheVolumeIsTheParameterTimesTheTreeVolume)
{
    struct Case
    {
        float parameter;
        float treeVolume;
        int expected;
    };
    // The product is divided by 255 and its fraction cut, not rounded: 127.6 * 127.5 / 255 = 63.8
    // gives 63, and 127.6 at full tree volume gives 127.
    const Case cases[] = {
        {127.6f, 255.0f, 127}, {127.6f, 127.5f, 63}, {255.0f, 255.0f, 255}, {0.0f, 255.0f, 0}};
    const auto song = makeSong();
    ASSERT_TRUE(song);
    gIsPlaying = true;
    for (const Case& c : cases) {
        EXPECT_EQ(static_cast<int>(ZTGLSong::VolumeForParameter(c.parameter, c.treeVolume)), c.expected);
        gVolumeFactor = c.treeVolume;
        const SpriteValueTables tables = volumeTables(c.parameter);
        song->PlaceObjectWithSpriteCodeAndTime(&tables, 0);
        EXPECT_EQ(song->voice()->volume(), c.expected) << c.parameter << " under " << c.treeVolume;
    }
}

// A document's volume keys may hold any number: past full volume the sound plays at full volume, below
// silence it is silent.
TEST_F(ZTGLSongTest, AVolumeOutsideTheScaleStopsAtItsEnds)
{
    struct Case
    {
        float parameter;
        int expected;
    };
    // 3.0e9 and 1.0e30 do not fit an int, and converting such a float to int is undefined in C++,
    // so the value has to be limited before it is converted.
    const Case cases[] = {{1.0e30f, SongVoice::kFullVolume},
                          {3.0e9f, SongVoice::kFullVolume},
                          {300.0f, SongVoice::kFullVolume},
                          {-3.0e9f, 0},
                          {-1.0e30f, 0}};
    const auto song = makeSong();
    ASSERT_TRUE(song);
    gIsPlaying = true;
    gVolumeFactor = 255.0f;
    for (const Case& c : cases) {
        const SpriteValueTables tables = volumeTables(c.parameter);
        song->PlaceObjectWithSpriteCodeAndTime(&tables, 0);
        EXPECT_EQ(song->voice()->volume(), c.expected) << c.parameter;
    }
}

TEST_F(ZTGLSongTest, ExportingNeitherPlaysNorTouchesTheVolume)
{
    const auto song = makeSong();
    ASSERT_TRUE(song);
    gIsExporting = true;
    song->SetMediaTime(1.0f);
    song->StartMedia(0);
    EXPECT_TRUE(song->castMediaIsAnimating());
    EXPECT_FALSE(song->voice()->isPlaying());
    const SpriteValueTables tables = volumeTables(100.0f);
    song->PlaceObjectWithSpriteCodeAndTime(&tables, 60);
    // The table asked for 100, yet the voice still has 1 and oldVolume -1, so the placement
    // changed neither.
    EXPECT_EQ(song->voice()->volume(), 1);
    EXPECT_FLOAT_EQ(song->oldVolume(), -1.0f);
    song->StopMedia();
}

TEST_F(ZTGLSongTest, ASoundPlayedToItsEndRepeatsOnlyWithAutoRepeat)
{
    for (const bool autoRepeat : {true, false}) {
        const auto song = makeSong({{"mAutoRepeat", autoRepeat}});
        ASSERT_TRUE(song);
        gIsPlaying = true;
        // 5 s lies past the end of the 3 s tone, so the song is already played out when it starts.
        song->SetMediaTime(5.0f);
        song->StartMedia(0);
        EXPECT_EQ(song->voice()->isPlaying(), autoRepeat) << autoRepeat;
        const SpriteValueTables tables = volumeTables(255.0f);
        song->PlaceObjectWithSpriteCodeAndTime(&tables, 300);
        // With auto repeat, the frame after the end goes back to the start offset.
        EXPECT_EQ(song->voice()->isDone(), !autoRepeat) << autoRepeat;
        song->StopMedia();
    }
}

TEST_F(ZTGLSongTest, TheLastFrameStopsTheSoundOnlyWhenItRestartsOnLoop)
{
    for (const bool dontRestart : {true, false}) {
        const auto song = makeSong({{"mDontRestartWhenLoop", dontRestart}});
        ASSERT_TRUE(song);
        gIsPlaying = true;
        // Playback time equal to the end time makes this the last frame, where the placement below
        // either stops the song or lets it run on.
        gEndTime = 100;
        gPlayBackTime = 100;
        song->StartMedia(0);
        const SpriteValueTables tables = volumeTables(255.0f);
        song->PlaceObjectWithSpriteCodeAndTime(&tables, 100);
        EXPECT_EQ(song->castMediaIsAnimating(), dontRestart) << dontRestart;
        EXPECT_EQ(song->voice()->isPlaying(), dontRestart) << dontRestart;
        song->StopMedia();
    }
}

TEST_F(ZTGLSongTest, TwoSongsPlayThroughTheOneMixer)
{
    const auto first = makeSong();
    const auto second = makeSong();
    ASSERT_TRUE(first && second);
    gIsPlaying = true;
    first->StartMedia(0);
    second->StartMedia(0);
    // A count of 2 also needs the shared mixer to hold no voice left over from an earlier test.
    EXPECT_EQ(SongMixer::shared().voiceCount(), 2u);
    ASSERT_NE(SongMixer::shared().output(), nullptr);
    first->StopMedia();
    EXPECT_EQ(SongMixer::shared().voiceCount(), 1u);
    second->StopMedia();
    // The output lasts as long as some voice needs it: the first stop leaves one voice, the second
    // leaves none and the output is gone.
    EXPECT_EQ(SongMixer::shared().output(), nullptr);
}

} // namespace
