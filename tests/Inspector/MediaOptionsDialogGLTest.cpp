/*
 * Drives the media options dialog against real movie and sound files, once for a movie on a cube's
 * face and once for a song sprite. Each fixture installs its own alert service, media cache, drop
 * services and file services, loads two sprites and selects the first. A test then follows one
 * path: a prepare call fills the dialog from the selection, the test edits fields, and
 * MediaOptionsApply either refuses with an alert or accepts and records what changed for undo. The
 * media and document folders are shared by the tests of a suite, while services, dialog and
 * sprites are new for each test.
 */
#include "Animation/SpriteTreeObjectServices.h"
#include "Inspector/MediaOptionsDialog.h"
#include "InspectorFixture.h"
#include "MediaFixtures.h"
#include "ObjectKinds/ZTGLSong.h"
#include "Objects/DocumentMediaCache.h"
#include "Objects/MediaTexture.h"
#include "Objects/MovieTextureMaker.h"
#include "Objects/TextureSlot.h"
#include "Objects/ZTGLObject.h"
#include "Objects/ZTGLTexture.h"
#include "ScriptedAlertService.h"
#include "Stage/StageDropServices.h"
#include "WidgetTestEnvironment.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QTemporaryDir>

namespace Tag = InspectorTag;

namespace {

// The call runs during static initialisation, so the environment is registered before main starts
// the tests. GoogleTest takes ownership of the object, which is why nothing here deletes it.
auto* const gMediaOptionsDialogEnvironment = ::testing::AddGlobalTestEnvironment(new WidgetTestEnvironment);

// The texture index that goes with face 2 in the calls below. Setting and reading must use the
// same pair, or a test would look at another texture than the one the dialog changed.
constexpr int kMovieUnit = TextureSlot::kMovieUnit;

// Movies by their extension, as the application's media lists answer for ".mov"; relative paths are in the
// document folder.
class MovieFileServices : public SpriteTreeObjectServices
{
public:
    MovieFileServices(const ZTSprites& tree, QString documentFolder)
        : SpriteTreeObjectServices(tree), mDocumentFolder(std::move(documentFolder))
    {
    }
    // Judges by the name alone, without opening the file. A missing.mov therefore still counts as
    // a movie here and has to be refused for another reason, while tune.wav comes out as
    // kUnknownFile.
    int WhichFileKind(const QString& path) const override
    {
        return isFileMovie(path) ? kMovieFile : kUnknownFile;
    }
    bool isFileMovie(const QString& path) const override
    {
        // suffix() is the part after the last dot and the comparison ignores case, so FIRST.MOV is
        // as much a movie as first.mov.
        return QFileInfo(path).suffix().compare("mov", Qt::CaseInsensitive) == 0;
    }
    QString GetAbsolutePathName(const QString& path) const override
    {
        // An absolute path passes through unchanged, while "second.mov" is placed in the document
        // folder. The result is only a path: whether a file lies there is not checked.
        return QDir::isAbsolutePath(path) ? path : QDir(mDocumentFolder).filePath(path);
    }

private:
    QString mDocumentFolder;
};

// Bringing a file into the document copies it into the document folder and stores its bare name.
class CopyingDropServices : public StageDropServices
{
public:
    explicit CopyingDropServices(QString documentFolder) : mDocumentFolder(std::move(documentFolder)) {}
    // Returns the name to store, without any folder, or an empty string if the copy fails.
    // Although the method is const, it writes to the disk, so tests can look in the document
    // folder to see whether a file was brought in.
    QString GetFinalPathName(const QString& path) const override
    {
        const QString name = QFileInfo(path).fileName();
        const QString copy = QDir(mDocumentFolder).filePath(name);
        // No copy is made when the file already is the one in the document folder or when a file
        // of that name is there. The second check matters because QFile::copy does not overwrite:
        // without it, bringing in second.mov a second time would count as a failure.
        if (QFileInfo(path).absoluteFilePath() != copy && !QFile::exists(copy) && !QFile::copy(path, copy))
            return QString();
        return name;
    }

private:
    QString mDocumentFolder;
};

// Two cubes are loaded: "box", whose face 2 shows first.mov, and "plain", which has no movie. The
// box starts selected, and tests that need another selection change it themselves.
class MediaOptionsDialogGLTest : public InspectorFixture
{
protected:
    // Runs once before the first test of the suite, since encoding movies is slow compared with
    // the tests. Tests must leave the two movies unchanged, because the later ones use the same
    // files.
    static void SetUpTestSuite()
    {
        media = new QTemporaryDir();
        document = new QTemporaryDir();
        firstMovie = MediaFixtures::makeMovie(media->path(), "first.mov", QSize(32, 24), 25, 2.0, 25, false);
        secondMovie =
            MediaFixtures::makeMovie(media->path(), "second.mov", QSize(32, 24), 25, 2.0, 25, false);
    }
    static void TearDownTestSuite()
    {
        delete media;
        delete document;
        media = document = nullptr;
    }
    void SetUp() override
    {
        // The base fixture goes first: it provides the tree that the file services are built on
        // below.
        InspectorFixture::SetUp();
        // An empty path is how a failed encoding shows up here. Stopping at once gives a clear
        // reason instead of a series of failed expectations about the dialog.
        ASSERT_FALSE(firstMovie.isEmpty() || secondMovie.isEmpty())
            << "ffmpeg could not make the test movies";
        AlertService::setInstance(&alerts);
        MediaCache::install(&cache);
        // The maker is set before the face gets its movie, so that the cache can build a real
        // movie texture for it.
        cache.setMovieTextureMaker(&MovieTextureMaker::make);
        StageDropServices::install(&drops);
        load({cube("box"), cube("plain")});
        // These services decide which paths count as movies and where relative ones lie, so they
        // are installed before the movie is set on the face.
        files = std::make_unique<MovieFileServices>(*tree, document->path());
        ObjectServices::install(files.get());
        // The movie is set straight on the object and not through the dialog, so the undo stack is
        // still empty when a test begins. The canUndo checks rely on that.
        object()->SetTexPathFaceIndexTexIndex(firstMovie, 2, kMovieUnit);
        ASSERT_NE(object()->GetMovieObj(2), nullptr);
        select({{0}});
    }
    void TearDown() override
    {
        // The movies go back to the cache that gave them.
        InspectorFixture::TearDown();
        // The services are members of the fixture and die with it. The global pointers are cleared
        // first, so that none is left pointing at a destroyed object.
        StageDropServices::install(nullptr);
        MediaCache::install(nullptr);
        AlertService::setInstance(nullptr);
    }
    // Looks the object up in the tree on each call rather than keeping a pointer, so a test asks
    // afresh after a change or an undo. It is the first sprite, whatever is selected.
    ZTGLObject* object() const { return node({0})->sprite()->gCastOfSprite(); }
    float parameter(int tag) const
    {
        return object()->GetTextureParameterOfFaceOfTexture(tag, 2, kMovieUnit);
    }

    // Pointers rather than objects, so the folders come and go with the suite and not with the
    // program's static data. Deleting a QTemporaryDir also removes the folder with the files in
    // it.
    static QTemporaryDir* media;
    static QTemporaryDir* document;
    static QString firstMovie;
    static QString secondMovie;
    ScriptedAlertService alerts;
    DocumentMediaCache cache;
    std::unique_ptr<MovieFileServices> files;
    // The initialiser reads the static document folder. That works because SetUpTestSuite has run
    // before the first fixture object is constructed.
    CopyingDropServices drops{document->path()};
    MediaOptionsDialog dialog;
};

QTemporaryDir* MediaOptionsDialogGLTest::media = nullptr;
QTemporaryDir* MediaOptionsDialogGLTest::document = nullptr;
QString MediaOptionsDialogGLTest::firstMovie;
QString MediaOptionsDialogGLTest::secondMovie;

} // namespace

// Opening needs both a suitable selection and a face with a movie: face 0 of the box has none, and
// face 2 helps only while the box is selected. The second half checks how stored values turn into
// fields.
TEST_F(MediaOptionsDialogGLTest, OpensOnlyForAFaceThatShowsAMovie)
{
    EXPECT_FALSE(dialog.prepareForMovieFace(0)) << "a face without a movie";
    select({{1}});
    EXPECT_FALSE(dialog.prepareForMovieFace(2)) << "another sprite";
    select({});
    EXPECT_FALSE(dialog.prepareForMovieFace(2)) << "nothing selected";

    select({{0}});
    object()->SetTextureParameterOfFaceOfTextureToValue(Tag::kMovieStart, 2, kMovieUnit, 1.5f);
    // The check box says the opposite of the stored value: a restart of 0 must show "don't
    // restart" as checked.
    object()->SetTextureParameterOfFaceOfTextureToValue(Tag::kMovieRestart, 2, kMovieUnit, 0.0f);
    ASSERT_TRUE(dialog.prepareForMovieFace(2));
    EXPECT_EQ(dialog.startAtField()->text(), "1.5");
    EXPECT_TRUE(dialog.autoRepeatCheckBox()->isChecked());
    EXPECT_TRUE(dialog.dontRestartCheckBox()->isChecked());
    EXPECT_EQ(dialog.mediaPathField()->text(), firstMovie);
    // first.mov is stored with its full path, so the absolute choice is checked. The empty
    // high-resolution path has nothing to go by and opens with the copy choice.
    EXPECT_EQ(dialog.mediaPathChoice()->checkedId(), MediaOptionsDialog::kAbsolutePath);
    EXPECT_EQ(dialog.highResolutionPathField()->text(), "");
    EXPECT_EQ(dialog.highResolutionPathChoice()->checkedId(), MediaOptionsDialog::kCopyIntoDocument);
}

TEST_F(MediaOptionsDialogGLTest, RefusalsKeepTheDialogOpenAndChangeNothing)
{
    struct Case
    {
        const char* startAt;
        QString path;
        QString hrPath;
        const char* title;
        const char* text;
    };
    // This file is never created. Its extension alone makes the file services answer kUnknownFile,
    // which is enough for the refusal.
    const QString sound = QDir(media->path()).filePath("tune.wav");
    // The cases cover a negative number, a word, the special values "nan" and "inf", which Qt's
    // number parsing can accept, a wrong kind of file, a missing movie, and a wrong file in the
    // high-resolution field. Each changes one thing, so the message can only come from that field.
    const Case cases[] = {
        {"-1", firstMovie, "", "Value not valid:", "The field “Start at” accepts only non-negative values."},
        {"soon", firstMovie, "",
         "Value not valid:", "The field “Start at” accepts only non-negative values."},
        {"nan", firstMovie, "", "Value not valid:", "The field “Start at” accepts only non-negative values."},
        {"inf", firstMovie, "", "Value not valid:", "The field “Start at” accepts only non-negative values."},
        {"0", sound, "", "Media file not valid:", "The new media must be a movie."},
        {"0", QDir(media->path()).filePath("missing.mov"), "",
         "Media file not valid:", "The new media must be a movie."},
        {"0", firstMovie, sound, "Media file not valid:", "The high-resolution media must be a movie."},
    };
    for (const Case& c : cases) {
        // Fills the fields from the object again, so that the wrong text of the case before does
        // not carry over.
        ASSERT_TRUE(dialog.prepareForMovieFace(2));
        dialog.startAtField()->setText(c.startAt);
        dialog.mediaPathField()->setText(c.path);
        dialog.highResolutionPathField()->setText(c.hrPath);
        const int beeps = alerts.beepCount();
        // The answer is given beforehand because the alert appears inside MediaOptionsApply, which
        // returns only after it is answered.
        alerts.answerAlert(0);
        EXPECT_FALSE(dialog.MediaOptionsApply()) << c.startAt << " " << c.path.toStdString();
        ASSERT_FALSE(alerts.alerts().empty());
        EXPECT_EQ(alerts.alerts().back().title, c.title);
        EXPECT_EQ(alerts.alerts().back().text, c.text);
        EXPECT_EQ(alerts.beepCount(), beeps + 1);
    }
    // The state is checked after the whole series: a single refusal that let something through
    // would show up here as a changed value or an undo step.
    EXPECT_EQ(parameter(Tag::kMovieStart), 0.0f);
    EXPECT_EQ(object()->GetPathNameOfFaceOfTexture(2, kMovieUnit), firstMovie);
    EXPECT_FALSE(undoManager.canUndo());
}

// A file with a movie's extension that holds no picture or sound a movie plays would leave the face blank
// without a word: it is refused with the reason, naming the file, as the movie or as its high-resolution
// replacement; the face keeps the movie it shows, nothing is recorded and nothing is brought into the
// document.
TEST_F(MediaOptionsDialogGLTest, AMovieFileThatCannotBePlayedIsRefusedAndTheFaceKeepsItsMovie)
{
    QFile real(firstMovie);
    ASSERT_TRUE(real.open(QIODevice::ReadOnly));
    // The first 64 bytes of a real movie make cut.mov: it begins as a movie does but ends long
    // before any picture.
    const QByteArray head = real.read(64);
    real.close();
    const struct
    {
        const char* name;
        QByteArray bytes;
    } files[] = {
        {"empty.mov", QByteArray()},
        {"words.mov", QByteArray("these are words, not a movie\n")},
        {"cut.mov", head},
    };
    // The same three files go through both path fields, which makes six rounds. The messages
    // differ in their opening words, so a refusal that blames the wrong field is noticed.
    const struct
    {
        const char* field;
        bool highResolution;
        const char* text;
    } fields[] = {
        {"movie", false, "The new media cannot be played as a movie: "},
        {"high-resolution movie", true, "The high-resolution media cannot be played as a movie: "},
    };
    for (const auto& f : files) {
        const QString path = QDir(media->path()).filePath(f.name);
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(f.bytes);
        file.close();
        for (const auto& field : fields) {
            SCOPED_TRACE(std::string(f.name) + " as the " + field.field);
            ASSERT_TRUE(dialog.prepareForMovieFace(2));
            // A valid new start time goes along with the bad file. It must be dropped too, which
            // the check for 0 below proves: settings and media are accepted together or not at
            // all.
            dialog.startAtField()->setText("0.25");
            // Copying is chosen for both files on purpose. With the absolute choice nothing would
            // be copied anyway, and the check that the document folder stays free of the file
            // would prove nothing.
            dialog.mediaPathChoice()->button(MediaOptionsDialog::kCopyIntoDocument)->setChecked(true);
            dialog.highResolutionPathChoice()
                ->button(MediaOptionsDialog::kCopyIntoDocument)
                ->setChecked(true);
            (field.highResolution ? dialog.highResolutionPathField() : dialog.mediaPathField())
                ->setText(path);
            alerts.answerAlert(0);
            EXPECT_FALSE(dialog.MediaOptionsApply()) << "the dialog stays open";
            ASSERT_FALSE(alerts.alerts().empty());
            EXPECT_EQ(alerts.alerts().back().title, "Media file not valid:");
            EXPECT_TRUE(alerts.alerts().back().text.startsWith(field.text))
                << alerts.alerts().back().text.toStdString();
            EXPECT_TRUE(alerts.alerts().back().text.contains(path))
                << alerts.alerts().back().text.toStdString();
            EXPECT_EQ(object()->GetPathNameOfFaceOfTexture(2, kMovieUnit), firstMovie);
            EXPECT_NE(object()->GetMovieObj(2), nullptr) << "the face still shows its movie";
            EXPECT_EQ(object()->GetMoviePathHR(2), "");
            EXPECT_EQ(parameter(Tag::kMovieStart), 0.0f);
            EXPECT_FALSE(QFileInfo::exists(QDir(document->path()).filePath(f.name)));
        }
    }
    EXPECT_FALSE(undoManager.canUndo());

    // A playable movie is still taken after the refusals.
    ASSERT_TRUE(dialog.prepareForMovieFace(2));
    // The choice is left as the dialog opened it, absolute because first.mov is stored by its full
    // path. That is why the full path of second.mov is expected and not its bare name.
    dialog.mediaPathField()->setText(secondMovie);
    EXPECT_TRUE(dialog.MediaOptionsApply());
    EXPECT_EQ(object()->GetPathNameOfFaceOfTexture(2, kMovieUnit), secondMovie);
    EXPECT_NE(object()->GetMovieObj(2), nullptr);
}

// Begins with an OK on an untouched dialog, which succeeds but must leave no undo step. The second
// round changes three settings and only the letter case of the path, which must not count as a new
// movie.
TEST_F(MediaOptionsDialogGLTest, TheSameMovieInOtherLettersChangesOnlyTheSettingsAsOneUndoStep)
{
    ASSERT_TRUE(dialog.prepareForMovieFace(2));
    EXPECT_TRUE(dialog.MediaOptionsApply());
    EXPECT_FALSE(undoManager.canUndo()) << "nothing changed, nothing recorded";

    ASSERT_TRUE(dialog.prepareForMovieFace(2));
    dialog.startAtField()->setText("0.75");
    dialog.autoRepeatCheckBox()->setChecked(false);
    dialog.dontRestartCheckBox()->setChecked(true);
    // "first.mov" has 9 characters, so cutting 9 from the end leaves the folder with its slash.
    // Only the file name changes to capitals; the folder keeps its letters.
    dialog.mediaPathField()->setText(firstMovie.left(firstMovie.size() - 9) + "FIRST.MOV");
    EXPECT_TRUE(dialog.MediaOptionsApply());
    EXPECT_EQ(parameter(Tag::kMovieStart), 0.75f);
    EXPECT_EQ(parameter(Tag::kMovieLoop), 0.0f);
    EXPECT_EQ(parameter(Tag::kMovieRestart), 0.0f);
    EXPECT_FLOAT_EQ(object()->GetMovieObj(2)->mStartAt(), 0.75f) << "the playing movie follows";
    // The path keeps its first spelling. Had the movie been taken as a new one, the path in
    // capitals would be stored here.
    EXPECT_EQ(object()->GetPathNameOfFaceOfTexture(2, kMovieUnit), firstMovie);
    EXPECT_EQ(undoManager.undoActionName(), "Set Movie Options");
    ASSERT_TRUE(undoManager.undo());
    EXPECT_EQ(parameter(Tag::kMovieStart), 0.0f);
    EXPECT_EQ(parameter(Tag::kMovieLoop), 1.0f);
    EXPECT_FALSE(undoManager.canUndo()) << "one step";
}

// Follows one face through three states: first.mov by its full path, second.mov copied and stored
// by name, then first.mov by full path again with second.mov as its high-resolution replacement.
TEST_F(MediaOptionsDialogGLTest, ANewMovieIsBroughtInOrKeptAbsoluteAsTheChoiceSays)
{
    ASSERT_TRUE(dialog.prepareForMovieFace(2));
    dialog.mediaPathField()->setText(secondMovie);
    dialog.mediaPathChoice()->button(MediaOptionsDialog::kCopyIntoDocument)->setChecked(true);
    dialog.startAtField()->setText("1");
    EXPECT_TRUE(dialog.MediaOptionsApply());
    EXPECT_EQ(object()->GetPathNameOfFaceOfTexture(2, kMovieUnit), "second.mov") << "copied, stored by name";
    EXPECT_TRUE(QFileInfo::exists(QDir(document->path()).filePath("second.mov")));
    EXPECT_EQ(parameter(Tag::kMovieStart), 1.0f) << "the new movie takes the settings";
    EXPECT_EQ(undoManager.undoActionName(), "Set Movie Options");
    // A single undo must bring back both the path and the start time, although the movie and its
    // settings are different values on the object.
    ASSERT_TRUE(undoManager.undo());
    EXPECT_EQ(object()->GetPathNameOfFaceOfTexture(2, kMovieUnit), firstMovie);
    EXPECT_EQ(parameter(Tag::kMovieStart), 0.0f);
    EXPECT_FALSE(undoManager.canUndo()) << "one OK, one step";
    // Brings back the bare name "second.mov", so the dialog opens next on a movie stored relative
    // to the document.
    ASSERT_TRUE(undoManager.redo());

    // Shown absolute and kept absolute; the high-resolution movie kept by its path.
    ASSERT_TRUE(dialog.prepareForMovieFace(2));
    // The stored name is only "second.mov". The field shows it completed by GetAbsolutePathName,
    // while the choice still tells that the movie belongs to the document.
    EXPECT_EQ(dialog.mediaPathField()->text(), QDir(document->path()).filePath("second.mov"));
    EXPECT_EQ(dialog.mediaPathChoice()->checkedId(), MediaOptionsDialog::kCopyIntoDocument);
    dialog.mediaPathField()->setText(firstMovie);
    dialog.mediaPathChoice()->button(MediaOptionsDialog::kAbsolutePath)->setChecked(true);
    dialog.highResolutionPathField()->setText(secondMovie);
    dialog.highResolutionPathChoice()->button(MediaOptionsDialog::kAbsolutePath)->setChecked(true);
    EXPECT_TRUE(dialog.MediaOptionsApply());
    EXPECT_EQ(object()->GetPathNameOfFaceOfTexture(2, kMovieUnit), firstMovie);
    EXPECT_EQ(object()->GetMoviePathHR(2), secondMovie);
}

namespace {

// Sounds by their extension ".wav"; relative paths are in the document folder.
class SoundFileServices : public SpriteTreeObjectServices
{
public:
    SoundFileServices(const ZTSprites& tree, QString documentFolder)
        : SpriteTreeObjectServices(tree), mDocumentFolder(std::move(documentFolder))
    {
    }
    // Movies get their own answer, so that a .mov offered as a song is refused as a known but
    // wrong kind. Capitals are lowered first, which makes FIRST.WAV a sound.
    int WhichFileKind(const QString& path) const override
    {
        const QString suffix = QFileInfo(path).suffix().toLower();
        return suffix == "wav" ? kSoundFile : suffix == "mov" ? kMovieFile : kUnknownFile;
    }
    QString GetAbsolutePathName(const QString& path) const override
    {
        return QDir::isAbsolutePath(path) ? path : QDir(mDocumentFolder).filePath(path);
    }

private:
    QString mDocumentFolder;
};

// The same arrangement as for movies, with a song sprite named "tune" in first place and a cube in
// second. The sprite's name matters here, because choosing a new song renames it.
class SongOptionsGLTest : public InspectorFixture
{
protected:
    static void SetUpTestSuite()
    {
        media = new QTemporaryDir();
        document = new QTemporaryDir();
        firstTone = MediaFixtures::makeTone(media->path(), "first.wav", 440, 1.0);
        secondTone = MediaFixtures::makeTone(media->path(), "second.wav", 880, 1.0);
    }
    static void TearDownTestSuite()
    {
        delete media;
        delete document;
        media = document = nullptr;
    }
    void SetUp() override
    {
        InspectorFixture::SetUp();
        ASSERT_FALSE(firstTone.isEmpty() || secondTone.isEmpty()) << "ffmpeg could not make the test tones";
        AlertService::setInstance(&alerts);
        MediaCache::install(&cache);
        StageDropServices::install(&drops);
        files = std::make_unique<SoundFileServices>(*tree, document->path());
        // Installed before load, because the dictionary loaded below already names a sound file.
        ObjectServices::install(files.get());
        Dict sprite = SpriteFixtures::spriteDict("ZTGLSong", 0, 100, timeDict({{16, 255}}));
        // The castDict sets the path and a start of 0.5 but neither repeat setting. Both then read
        // as true, which the undo checks further down expect.
        sprite.set("castDict", Dict{{"className", "ZTGLSong"}, {"songPath", firstTone}, {"mStartAt", 0.5}});
        load({SpriteFixtures::spriteItem("tune", kCastKindSong, sprite), cube("box")});
        select({{0}});
        ASSERT_NE(song(), nullptr);
    }
    void TearDown() override
    {
        InspectorFixture::TearDown();
        StageDropServices::install(nullptr);
        MediaCache::install(nullptr);
        AlertService::setInstance(nullptr);
    }
    // Gives null when the first sprite's cast is not a song. SetUp asserts once that it is one,
    // and the tests then use the result without asking again.
    ZTGLSong* song() const { return dynamic_cast<ZTGLSong*>(node({0})->sprite()->gCastOfSprite()); }

    static QTemporaryDir* media;
    static QTemporaryDir* document;
    static QString firstTone;
    static QString secondTone;
    ScriptedAlertService alerts;
    DocumentMediaCache cache;
    std::unique_ptr<SoundFileServices> files;
    CopyingDropServices drops{document->path()};
    MediaOptionsDialog dialog;
};

QTemporaryDir* SongOptionsGLTest::media = nullptr;
QTemporaryDir* SongOptionsGLTest::document = nullptr;
QString SongOptionsGLTest::firstTone;
QString SongOptionsGLTest::secondTone;

} // namespace

TEST_F(SongOptionsGLTest, OpensOnlyForASongAndOffersNoExportReplacement)
{
    select({{1}});
    EXPECT_FALSE(dialog.prepareForSong()) << "a cube";
    select({});
    EXPECT_FALSE(dialog.prepareForSong()) << "nothing selected";

    select({{0}});
    // Turned off so that the two check boxes differ: a dialog that mixed them up would fail here.
    song()->SetAutoRepeat(false);
    ASSERT_TRUE(dialog.prepareForSong());
    EXPECT_EQ(dialog.startAtField()->text(), "0.5");
    EXPECT_FALSE(dialog.autoRepeatCheckBox()->isChecked());
    EXPECT_TRUE(dialog.dontRestartCheckBox()->isChecked());
    EXPECT_EQ(dialog.mediaPathField()->text(), firstTone);
    EXPECT_EQ(dialog.mediaPathChoice()->checkedId(), MediaOptionsDialog::kAbsolutePath);
    EXPECT_EQ(dialog.highResolutionPathField()->text(), "");
    // A song has no high-resolution counterpart, so the field and its absolute choice are disabled
    // rather than only left empty.
    EXPECT_FALSE(dialog.highResolutionPathField()->isEnabled());
    EXPECT_EQ(dialog.highResolutionPathChoice()->checkedId(), MediaOptionsDialog::kCopyIntoDocument);
    EXPECT_FALSE(dialog.highResolutionPathChoice()->button(MediaOptionsDialog::kAbsolutePath)->isEnabled());
}

TEST_F(SongOptionsGLTest, RefusalsKeepTheDialogOpenAndChangeNothing)
{
    // The file really exists, though empty, so the refusal is due to its kind and not to a missing
    // file. missing.wav below is the reverse: the right kind, but no file.
    const QString movie = QDir(media->path()).filePath("clip.mov");
    QFile file(movie);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    const struct
    {
        const char* startAt;
        QString path;
        const char* title;
        const char* text;
    } cases[] = {
        {"-1", firstTone, "Value not valid:", "The field “Start at” accepts only non-negative values."},
        {"nan", firstTone, "Value not valid:", "The field “Start at” accepts only non-negative values."},
        {"inf", firstTone, "Value not valid:", "The field “Start at” accepts only non-negative values."},
        {"0", movie, "Media file not valid:", "The new media must be a song."},
        {"0", QDir(media->path()).filePath("missing.wav"),
         "Media file not valid:", "The new media must be a song."},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(dialog.prepareForSong());
        dialog.startAtField()->setText(c.startAt);
        dialog.mediaPathField()->setText(c.path);
        alerts.answerAlert(0);
        EXPECT_FALSE(dialog.MediaOptionsApply()) << c.startAt << " " << c.path.toStdString();
        ASSERT_FALSE(alerts.alerts().empty());
        EXPECT_EQ(alerts.alerts().back().title, c.title);
        EXPECT_EQ(alerts.alerts().back().text, c.text);
    }
    // 0.5 and first.wav come from the loaded dictionary. The cases with a wrong file had a valid
    // start of 0, so a start that slipped through would be seen here.
    EXPECT_EQ(song()->startAt(), 0.5f);
    EXPECT_EQ(song()->songPath(), firstTone);
    EXPECT_FALSE(undoManager.canUndo());
}

// A file of a sound kind that holds no playable sound would leave the song silent without a word: it is
// refused with the reason, naming the file, and the song keeps the sound it plays; nothing is recorded and
// nothing is brought into the document.
TEST_F(SongOptionsGLTest, ASoundFileThatCannotBePlayedIsRefusedAndTheSongKeepsItsSound)
{
    // A header that claims one sample a second: mono, 16 bits, 1 Hz.
    const QByteArray format = QByteArray::fromHex("1000000001000100010000000200000002001000");
    // The lengths in the header are right: hexadecimal 40 is the 64 bytes of data, and 64 is 100,
    // made of 4 for WAVE, 24 for the format chunk and 72 for the data chunk. Only the sample rate
    // gives a reason to refuse the file.
    const QByteArray lowRate = QByteArray("RIFF") + QByteArray::fromHex("64000000") + "WAVEfmt " + format +
                               "data" + QByteArray::fromHex("40000000") + QByteArray(64, '\0');
    const struct
    {
        const char* name;
        QByteArray bytes;
    } files[] = {
        {"empty.wav", QByteArray()},
        {"words.wav", QByteArray("these are words, not sound\n")},
        {"cut.wav", QByteArray("RIFF") + QByteArray::fromHex("24080000") + "WAVEfmt "},
        {"one hertz.wav", lowRate},
    };
    for (const auto& f : files) {
        SCOPED_TRACE(f.name);
        const QString path = QDir(media->path()).filePath(f.name);
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(f.bytes);
        file.close();
        ASSERT_TRUE(dialog.prepareForSong());
        dialog.mediaPathField()->setText(path);
        dialog.startAtField()->setText("0.25");
        alerts.answerAlert(0);
        EXPECT_FALSE(dialog.MediaOptionsApply()) << "the dialog stays open";
        ASSERT_FALSE(alerts.alerts().empty());
        EXPECT_EQ(alerts.alerts().back().title, "Media file not valid:");
        EXPECT_TRUE(alerts.alerts().back().text.startsWith("The new media cannot be played as a song: "))
            << alerts.alerts().back().text.toStdString();
        EXPECT_TRUE(alerts.alerts().back().text.contains(path)) << alerts.alerts().back().text.toStdString();
        EXPECT_EQ(song()->songPath(), firstTone);
        EXPECT_TRUE(song()->hasSound());
        EXPECT_EQ(song()->startAt(), 0.5f);
        // An accepted song would have renamed the sprite after its file, so the old name shows
        // that the refusal came before the renaming.
        EXPECT_EQ(node({0})->name(), "tune");
        EXPECT_FALSE(QFileInfo::exists(QDir(document->path()).filePath(f.name)));
    }
    EXPECT_FALSE(undoManager.canUndo());

    // A playable file is still taken after the refusals.
    ASSERT_TRUE(dialog.prepareForSong());
    // The dialog opened with the absolute choice and nothing changes it, yet the bare name is
    // expected: songs are copied into the document in any case.
    dialog.mediaPathField()->setText(secondTone);
    EXPECT_TRUE(dialog.MediaOptionsApply());
    EXPECT_EQ(song()->songPath(), "second.wav");
    EXPECT_TRUE(song()->hasSound());
}

TEST_F(SongOptionsGLTest, TheSameSongInOtherLettersChangesOnlyTheSettingsAsOneUndoStep)
{
    ASSERT_TRUE(dialog.prepareForSong());
    EXPECT_TRUE(dialog.MediaOptionsApply());
    EXPECT_FALSE(undoManager.canUndo()) << "nothing changed, nothing recorded";

    ASSERT_TRUE(dialog.prepareForSong());
    // Each value is the opposite of, or differs from, what the song has: 0 for 0.5 and false for
    // two trues. A setting that was not applied, or not undone, cannot go unnoticed.
    dialog.startAtField()->setText("0");
    dialog.autoRepeatCheckBox()->setChecked(false);
    dialog.dontRestartCheckBox()->setChecked(false);
    // As with the movie, 9 characters are replaced by the same name in capitals. The sprite must
    // keep the name "tune", since this is no new song.
    dialog.mediaPathField()->setText(firstTone.left(firstTone.size() - 9) + "FIRST.WAV");
    EXPECT_TRUE(dialog.MediaOptionsApply());
    EXPECT_EQ(song()->startAt(), 0.0f);
    EXPECT_FALSE(song()->autoRepeat());
    EXPECT_FALSE(song()->dontRestartWhenLoop());
    EXPECT_EQ(song()->songPath(), firstTone);
    EXPECT_EQ(node({0})->name(), "tune");
    EXPECT_EQ(undoManager.undoActionName(), "Set Song Options");
    ASSERT_TRUE(undoManager.undo());
    EXPECT_EQ(song()->startAt(), 0.5f);
    EXPECT_TRUE(song()->autoRepeat());
    EXPECT_TRUE(song()->dontRestartWhenLoop());
    EXPECT_FALSE(undoManager.canUndo()) << "one step";
}

TEST_F(SongOptionsGLTest, ANewSongIsAlwaysBroughtInAndNamesTheSpriteInOneUndoStep)
{
    ASSERT_TRUE(dialog.prepareForSong());
    dialog.mediaPathField()->setText(secondTone);
    // The absolute choice is checked explicitly to show that it has no effect on a song.
    dialog.mediaPathChoice()->button(MediaOptionsDialog::kAbsolutePath)->setChecked(true);
    dialog.startAtField()->setText("0.25");
    EXPECT_TRUE(dialog.MediaOptionsApply());
    EXPECT_EQ(song()->songPath(), "second.wav") << "copied, stored by name, whatever the choice";
    EXPECT_TRUE(QFileInfo::exists(QDir(document->path()).filePath("second.wav")));
    EXPECT_TRUE(song()->hasSound());
    EXPECT_EQ(song()->startAt(), 0.25f);
    // The sprite takes the file's name without its extension: second.wav gives "second". The undo
    // below has to restore this name together with the path and the start.
    EXPECT_EQ(node({0})->name(), "second");
    EXPECT_EQ(undoManager.undoActionName(), "Set Song Options");
    ASSERT_TRUE(undoManager.undo());
    EXPECT_EQ(song()->songPath(), firstTone);
    EXPECT_EQ(song()->startAt(), 0.5f);
    EXPECT_EQ(node({0})->name(), "tune");
    EXPECT_FALSE(undoManager.canUndo()) << "one OK, one step";
}
