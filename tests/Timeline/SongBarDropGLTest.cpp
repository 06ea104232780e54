/*
 * Sends drag and drop events to the timeline's bars and checks where a dropped file ends up: in
 * the song, in the list of imported files, or nowhere. The fixture installs its own drop services
 * before it shows the window, so the outcome depends on the file's name and existence, the bar
 * under the pointer and its lock. The files are made once for the suite, while the window, the
 * services and their import list are new for each test.
 */
#include "MediaFixtures.h"
#include "ObjectKinds/ZTGLSong.h"
#include "Stage/StageDropServices.h"
#include "Timeline/ZTSpritesView.h"
#include "TimelineWindowFixture.h"
#include "WidgetTestEnvironment.h"

#include <QDropEvent>
#include <QMimeData>
#include <QTemporaryDir>
#include <QUrl>

#include <gtest/gtest.h>

namespace {

auto* const gSongBarDropEnvironment = ::testing::AddGlobalTestEnvironment(new WidgetTestEnvironment);

// Sound by the name's extension; the document's copy of a file is the file itself, or none for a name
// starting with "uncopiable".
class SoundDropServices : public StageDropServices
{
public:
    // Goes by the ending alone and is case-sensitive; the file is not opened, so an empty picture
    // still counts as an image.
    int WhichFileKind(const QString& path) const override
    {
        return path.endsWith(".wav") ? kSoundFile : path.endsWith(".png") ? kImageFile : kOtherFile;
    }
    QString GetFinalPathName(const QString& path) const override
    {
        // Tests the file name and not the whole path, so the temporary folder's own name has no
        // effect. The null string stands for a copy that could not be made.
        return QFileInfo(path).fileName().startsWith("uncopiable") ? QString() : path;
    }
    bool ImportDraggedFilesToStagePoint(const QStringList& paths, const QPointF&) override
    {
        // Records the paths and reports success, so an empty list afterwards proves that a drop
        // never reached the import.
        imported += paths;
        return true;
    }
    QStringList imported;
};

// A song playing "first.wav" from frame 0 to 100 and a cube from 0 to 100 on the row below.
class SongBarDropTest : public TimelineWindowFixture
{
protected:
    static void SetUpTestSuite()
    {
        folder = new QTemporaryDir();
        for (const char* name : {"first.wav", "second.wav", "uncopiable.wav"})
            MediaFixtures::makeTone(folder->path(), name, 440, 0.5);
        // Opening for writing creates an empty file, which is closed when the variable goes out of
        // scope.
        QFile picture(folder->filePath("picture.png"));
        picture.open(QIODevice::WriteOnly);
    }
    static void TearDownTestSuite()
    {
        // Deleting the QTemporaryDir also removes the folder and the files in it.
        delete folder;
        folder = nullptr;
    }
    void SetUp() override
    {
        TimelineWindowFixture::SetUp();
        // The services are a member of the fixture and are installed by address, so TearDown has
        // to uninstall them before the fixture is destroyed.
        StageDropServices::install(&drops);
        Dict song = SpriteFixtures::spriteDict("ZTGLSong", 0, 100);
        Dict castDict = song.getDict("castDict");
        castDict.set("songPath", file("first.wav"));
        song.set("castDict", castDict);
        showWindow({SpriteFixtures::spriteItem("Song", 0, song), shape("Box", "ZTGLCube")}, QSize(600, 200));
        // A fatal failure in SetUp makes GoogleTest skip the test body, so the tests can use
        // songObject() without a null check.
        ASSERT_NE(songObject(), nullptr);
    }
    void TearDown() override
    {
        StageDropServices::install(nullptr);
        TimelineWindowFixture::TearDown();
    }

    static QString file(const QString& name) { return folder->filePath(name); }
    ZTGLSong* songObject() const { return dynamic_cast<ZTGLSong*>(sprite({0})->gCastOfSprite()); }
    ZTSpritesView* bars() const { return window->spritesView(); }
    QPointF middleOf(const ZTSprite* barSprite) const { return bars()->barRect(*barSprite).center(); }

    // Drags the file over the point and drops it there; answers whether the move and the drop were taken.
    std::pair<bool, bool> dropAt(const QString& path, QPointF point)
    {
        // The events keep a pointer to this data and do not own it, so it has to outlive all
        // three. sendEvent() returns after delivery, which is why the accepted flags can be read
        // at the end.
        QMimeData data;
        data.setUrls({QUrl::fromLocalFile(path)});
        QDragEnterEvent enter(point.toPoint(), Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton, {});
        QApplication::sendEvent(bars(), &enter);
        QDragMoveEvent move(point.toPoint(), Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton, {});
        QApplication::sendEvent(bars(), &move);
        QDropEvent drop(point, Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton, {});
        QApplication::sendEvent(bars(), &drop);
        endEvent();
        return {move.isAccepted(), drop.isAccepted()};
    }

    static inline QTemporaryDir* folder = nullptr;
    SoundDropServices drops;
};

TEST_F(SongBarDropTest, ASoundDroppedOnTheSongsBarBecomesItsSoundAsOneUndoStep)
{
    EXPECT_EQ(dropAt(file("second.wav"), middleOf(sprite({0}))), std::make_pair(true, true));
    EXPECT_EQ(songObject()->songPath(), file("second.wav"));
    EXPECT_TRUE(songObject()->hasSound());
    EXPECT_TRUE(drops.imported.isEmpty());
    EXPECT_EQ(undoManager.undoActionName(), "Set Song");
    // A single undo has to bring back both the old path and a loaded sound.
    undoManager.undo();
    EXPECT_EQ(songObject()->songPath(), file("first.wav"));
    EXPECT_TRUE(songObject()->hasSound());
}

TEST_F(SongBarDropTest, BarsRefuseWhatTheSongWouldNotTake)
{
    const struct
    {
        const char* what;
        QString path;
        int row;
        bool locked;
    } cases[] = {
        {"a picture on the song", file("picture.png"), 0, false},
        {"a sound on the cube", file("second.wav"), 1, false},
        {"a sound on a locked song", file("second.wav"), 0, true},
        {"a sound without a copy in the document", file("uncopiable.wav"), 0, false},
        {"a sound that is not there", file("missing.wav"), 0, false},
    };
    for (const auto& refused : cases) {
        // Set on every pass, so the lock from the third case is gone again before the fourth.
        node({0})->SetLocked(refused.locked);
        const QPointF bar = middleOf(sprite({refused.row}));
        const bool uncopiable = refused.path.contains("uncopiable");
        // The uncopiable sound is accepted while it moves over the bar and refused at the drop,
        // giving (true, false). The other cases are already refused during the move, giving
        // (false, false).
        EXPECT_EQ(dropAt(refused.path, bar), std::make_pair(uncopiable, false)) << refused.what;
        EXPECT_EQ(songObject()->songPath(), file("first.wav")) << refused.what;
        EXPECT_FALSE(undoManager.canUndo()) << refused.what;
        EXPECT_TRUE(drops.imported.isEmpty()) << refused.what;
    }
}

TEST_F(SongBarDropTest, FilesDroppedBesideTheBarsBecomeSprites)
{
    // The song's bar ends at frame 100, so frame 200 at the same height is on the song's row but
    // beside its bar.
    const QPointF pastTheSong(bars()->xOfFrame(200), middleOf(sprite({0})).y());
    EXPECT_EQ(dropAt(file("picture.png"), pastTheSong), std::make_pair(true, true));
    EXPECT_EQ(drops.imported, QStringList{file("picture.png")});
}

} // namespace
