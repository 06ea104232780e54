/*
 * Drives the inspector's surfaces pane through its real widgets and checks the effect on the
 * selected objects, the undo names and the files written. The fixture puts file services, a media
 * cache and scripted alerts in place, then loads two cubes; the tests select sprites, act on a
 * face's wells, colour or on/off box, and read the result back from the object. Unit 0 of a face
 * is its image well and unit 1 its movie well, in the helpers and the tests alike. Alerts and file
 * panels get their answers queued before the action that raises them. Pasted and dropped files
 * live in a temporary folder that belongs to each test.
 */
#include "Animation/TexturePasteboard.h"
#include "FolderObjectServices.h"
#include "Inspector/InspectorWindow.h"
#include "Inspector/OVSlider.h"
#include "Inspector/OVSurfaceTextureImageView.h"
#include "Inspector/OVTextureRowController.h"
#include "Inspector/OVTextureTableView.h"
#include "Inspector/PastedMovieFile.h"
#include "Inspector/SurfaceRowCommands.h"
#include "Inspector/SurfacesPane.h"
#include "Inspector/ZTInspector.h"
#include "InspectorFixture.h"
#include "MediaFixtures.h"
#include "Objects/DocumentMediaCache.h"
#include "Objects/MovieTextureMaker.h"
#include "Objects/ZTGLObject.h"
#include "Objects/ZTGLTexture.h"
#include "ScriptedAlertService.h"
#include "Stage/StageDropServices.h"
#include "Stage/StaticLightColorWell.h"
#include "WidgetTestEnvironment.h"

#include <QBuffer>
#include <QCheckBox>
#include <QClipboard>
#include <QDir>
#include <QDragEnterEvent>
#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMimeData>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>
#include <QtEndian>

#include <functional>

namespace Tag = InspectorTag;

namespace {

auto* const gSurfacesPaneEnvironment = ::testing::AddGlobalTestEnvironment(new WidgetTestEnvironment);

// The compression number of a TIFF file's first image (5 is LZW); 0 when it cannot be read.
int tiffCompression(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return 0;
    const QByteArray bytes = file.readAll();
    // A TIFF header takes 8 bytes: the byte order mark, a fixed number, and at byte 4 the offset
    // of the first directory.
    if (bytes.size() < 8)
        return 0;
    // "II" marks little-endian numbers; a file that starts with anything else is read as
    // big-endian, as "MM" asks for.
    const bool little = bytes.startsWith("II");
    auto u16 = [&](qsizetype at) {
        const auto* p = reinterpret_cast<const uchar*>(bytes.constData() + at);
        return little ? qFromLittleEndian<quint16>(p) : qFromBigEndian<quint16>(p);
    };
    auto u32 = [&](qsizetype at) {
        const auto* p = reinterpret_cast<const uchar*>(bytes.constData() + at);
        return little ? qFromLittleEndian<quint32>(p) : qFromBigEndian<quint32>(p);
    };
    const qsizetype directory = u32(4);
    // The two bytes of the entry count must lie inside the file before they are read.
    if (directory + 2 > bytes.size())
        return 0;
    const int entries = u16(directory);
    // Entries are 12 bytes each after the 2-byte count, and the loop stops at the first one that
    // would run past the end. With the directory at 8, entry 0 spans bytes 10 to 21, so the file
    // needs at least 22 bytes.
    for (int i = 0; i < entries && directory + 2 + 12 * (i + 1) <= bytes.size(); ++i) {
        const qsizetype entry = directory + 2 + 12 * i;
        // Tag 259 is the compression. The value follows the tag, type and count, 2 + 2 + 4 bytes
        // into the entry, and a 16-bit value sits at the start of its field in either byte order.
        if (u16(entry) == 259)
            return u16(entry + 8);
    }
    return 0;
}

class SurfacesPaneGLTest : public InspectorFixture
{
protected:
    void SetUp() override
    {
        InspectorFixture::SetUp();
        files = std::make_unique<FolderObjectServices>(*tree, temporary.path());
        drops = std::make_unique<KeepingDropServices>(*files);
        ObjectServices::install(files.get());
        // The cache gets its maker for movies before it is installed, so the first movie dropped
        // on a well can already become a texture.
        cache.setMovieTextureMaker(&MovieTextureMaker::make);
        MediaCache::install(&cache);
        ZTGLTexture::setSharedContextLimits(1024, 1024);
        StageDropServices::install(drops.get());
        AlertService::setInstance(&alerts);
        // The 40 by 30 size is uneven on purpose of the checks: a pasted copy read back from disk
        // is recognised by it.
        picture = QImage(40, 30, QImage::Format_RGB32);
        picture.fill(Qt::red);
        picturePath = folder.filePath("red.png");
        picture.save(picturePath);
        load({cube("a"), cube("b")});
    }
    void TearDown() override
    {
        // The selection is dropped while the alerts, drop services and cache are still installed,
        // because letting go of a sprite updates the inspector.
        tree->SelectSprite(nullptr);
        AlertService::setInstance(nullptr);
        StageDropServices::install(nullptr);
        ZTGLTexture::setSharedContextLimits(0, 0);
        MediaCache::install(nullptr);
        InspectorFixture::TearDown();
    }
    SurfacesPane& pane() const { return inspector->surfacesPane(); }
    ZTGLObject* object(int index) const { return sprite({index})->gCastOfSprite(); }
    // Unit 0 gives the image well and any other unit the movie well; the face must be a row the
    // pane shows now, so a sprite has to be selected first.
    OVSurfaceTextureImageView* well(int face, int unit) const
    {
        OVTextureRowController* row = pane().rowController(face);
        return unit == 0 ? row->textureRowImageWell() : row->textureRowMovieWell();
    }
    QString undoName() const { return undoManager.undoActionName(); }
    QString pathOf(int index, int face, int unit) const
    {
        return object(index)->GetPathNameOfFaceOfTexture(face, unit);
    }
    // Answers whether the well took the data at the drag's entry and at the drop.
    static bool drop(OVSurfaceTextureImageView* target, const QMimeData& mime)
    {
        QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &mime, Qt::LeftButton, {});
        QCoreApplication::sendEvent(target, &enter);
        // A refused entry ends the drag without a drop event, so callers see false whether the
        // data was turned down at the entry or at the drop.
        if (!enter.isAccepted())
            return false;
        // The highlight must be on between an accepted entry and the drop, and off again once the
        // drop is handled.
        EXPECT_TRUE(target->highlighted());
        QDropEvent dropped(QPointF(5, 5), Qt::CopyAction, &mime, Qt::LeftButton, {});
        QCoreApplication::sendEvent(target, &dropped);
        EXPECT_FALSE(target->highlighted());
        return dropped.isAccepted();
    }
    static bool dropFiles(OVSurfaceTextureImageView* target, const QStringList& paths)
    {
        QMimeData mime;
        QList<QUrl> urls;
        for (const QString& path : paths)
            urls << QUrl::fromLocalFile(path);
        mime.setUrls(urls);
        return drop(target, mime);
    }
    // Encodes the red picture in memory, as another program would offer it on the clipboard,
    // without a file for the paste to find.
    QByteArray pictureBytes(const char* format) const
    {
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        picture.save(&buffer, format);
        return bytes;
    }

    QTemporaryDir temporary;
    // Built from the path of the temporary directory, so it has to stay declared after it.
    QDir folder{temporary.path()};
    std::unique_ptr<FolderObjectServices> files;
    std::unique_ptr<KeepingDropServices> drops;
    DocumentMediaCache cache;
    ScriptedAlertService alerts;
    QImage picture;
    QString picturePath;
};

} // namespace

TEST_F(SurfacesPaneGLTest, RowsFollowTheSelectedObjectAndTheRowSelectionItsSprite)
{
    EXPECT_EQ(pane().rowCount(), 0) << "nothing selected";
    select({{0}});
    ASSERT_EQ(pane().rowCount(), object(0)->totSurfaces());
    for (int face = 0; face < pane().rowCount(); ++face) {
        EXPECT_EQ(pane().rowController(face)->textureRowSurfaceName()->text(),
                  object(0)->GetSurfaceName(face));
        EXPECT_EQ(pane().rowController(face)->control(Tag::kShininess)->faceRow(), face);
    }
    // The arguments are the first row and a count: 1 and 3 select rows 1, 2 and 3.
    pane().selectRows(1, 3);
    EXPECT_EQ(inspector->selectedSurfaceRows(), (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(object(0)->FaceSelected(), 1) << "the object's selected face follows the table";
    // Refreshing the controls for the sprite already shown must not lose the rows the user picked;
    // only a change of sprite clears them.
    inspector->EnableOutlets();
    EXPECT_EQ(inspector->selectedSurfaceRows(), (std::vector<int>{1, 2, 3})) << "same sprite";
    select({{1}});
    EXPECT_TRUE(inspector->selectedSurfaceRows().empty()) << "another sprite";
    tree->SelectSprite(nullptr);
    EXPECT_EQ(pane().rowCount(), 0);
    EXPECT_TRUE(inspector->selectedSurfaceRows().empty());
}

TEST_F(SurfacesPaneGLTest, FacesPickedOnTheStageSelectRowsAndFocusTheirWells)
{
    select({{0}});
    // Each pick starts from the rows the one before left. Face 2 alone gives {2}, 4 with Shift
    // adds to it, 2 with Shift takes 2 out again and leaves {4}, and 1 alone replaces that with
    // {1}. Face 9 is not on the cube, so the rows stay at {1}.
    const struct
    {
        int face;
        bool shift;
        std::vector<int> rows;
    } picks[] = {{2, false, {2}}, {4, true, {2, 4}}, {2, true, {4}}, {1, false, {1}}, {9, false, {1}}};
    for (const auto& pick : picks) {
        inspector->SelectSurfaceRow(pick.face, pick.shift);
        EXPECT_EQ(inspector->selectedSurfaceRows(), pick.rows)
            << pick.face << (pick.shift ? " with Shift" : "");
    }

    inspector->SelectTabViewWithTag(ZTInspector::kSurfacesPane);
    inspector->OpenInspectorWindow();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&inspector->window()));
    inspector->SelectImageField(3);
    EXPECT_EQ(inspector->window().focusWidget(), well(3, 0));
    inspector->SelectMovieField(1);
    EXPECT_EQ(inspector->window().focusWidget(), well(1, 1));
    // A face of -1 means no face, and the focus must leave the well that had it.
    inspector->SelectImageField(-1);
    EXPECT_EQ(inspector->window().focusWidget(), nullptr) << "no well keeps the focus";
    inspector->window().hide();
}

// The movie well of a face that shows a movie selects that movie, which Edit Sprite then edits the options
// of; the selection follows the face and unit chosen after it, and never names a face without a movie.
TEST_F(SurfacesPaneGLTest, TheMovieWellOfAFaceWithAMovieSelectsThatMovie)
{
    const QString movie =
        MediaFixtures::makeMovie(folder.path(), "clip.mov", QSize(64, 48), 5, 1.0, 5, false);
    ASSERT_FALSE(movie.isEmpty());
    select({{0}});
    // Only face 2 has a movie, in unit 1. Face 3 gets a still in unit 0, so the steps can move to
    // a well that is filled but shows no movie.
    ASSERT_TRUE(dropFiles(well(2, 1), {movie}));
    ASSERT_TRUE(dropFiles(well(3, 0), {picturePath}));
    inspector->SelectTabViewWithTag(ZTInspector::kSurfacesPane);
    inspector->OpenInspectorWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&inspector->window()));

    // The steps run in order on one object, each from the state the last one left. Choosing a row
    // changes the face but keeps the unit: after the movie well of face 2, row 5 gives face 5,
    // unit 1, and no movie face (-1), since face 5 has no movie.
    const struct
    {
        const char* step;
        std::function<void()> act;
        int face;
        int unit;
        int movieFace;
    } steps[] = {
        {"its movie well", [&] { inspector->SelectMovieField(2); }, 2, 1, 2},
        {"the same row selected", [&] { pane().selectRows(2, 1); }, 2, 1, 2},
        {"a movie well without a movie", [&] { inspector->SelectMovieField(4); }, 4, 1, -1},
        {"the movie well again", [&] { inspector->SelectMovieField(2); }, 2, 1, 2},
        {"an image well", [&] { inspector->SelectImageField(3); }, 3, 0, -1},
        {"the movie well once more", [&] { inspector->SelectMovieField(2); }, 2, 1, 2},
        {"another row", [&] { pane().selectRows(5, 1); }, 5, 1, -1},
    };
    for (const auto& step : steps) {
        step.act();
        EXPECT_EQ(object(0)->FaceSelected(), step.face) << step.step;
        EXPECT_EQ(object(0)->TextureSelected(), step.unit) << step.step;
        EXPECT_EQ(object(0)->MovieFaceSelected(), step.movieFace) << step.step;
    }
    inspector->window().hide();
}

// In the first case the colour comes from row 0 while rows 1 and 3 are selected, so faces 1 and 3
// change and face 0 does not. In the second no row is selected, so row 2 colours its own face.
TEST_F(SurfacesPaneGLTest, TheColourGoesToTheSelectedRowsElseToTheRowsOwnFace)
{
    const RGBAColor blue{0, 0, 1, 1};
    const RGBAColor white = RGBAColor{1, 1, 1, 1};
    struct Case
    {
        std::vector<int> selectedRows;
        int row;
        std::vector<int> coloured;
        const char* undoName;
    };
    const Case cases[] = {{{1, 3}, 0, {1, 3}, "Set Surfaces Color"}, {{}, 2, {2}, "Set Surface Color"}};
    for (const Case& c : cases) {
        select({{0}});
        // White on all six faces first, so that a blue face can only come from the colour chosen
        // below.
        for (int face = 0; face < 6; ++face)
            object(0)->SetColorToFace(white, face);
        pane().surfacesList()->clearSelection();
        for (int row : c.selectedRows)
            pane().surfacesList()->item(row)->setSelected(true);
        // Emitting the well's signal stands in for the user choosing a colour, so no colour panel
        // has to open.
        Q_EMIT pane().rowController(c.row)->textureRowColorWell()->colorChosen(c.row, blue);
        for (int face = 0; face < 6; ++face) {
            const bool coloured = std::find(c.coloured.begin(), c.coloured.end(), face) != c.coloured.end();
            EXPECT_EQ(object(0)->GetColorFromFace(face) == blue, coloured) << c.undoName << " face " << face;
            // The wells must show the new colours too, including those of selected rows other than
            // the one that sent the colour.
            EXPECT_EQ(pane().rowController(face)->textureRowColorWell()->color() == blue, coloured);
        }
        EXPECT_EQ(undoName(), c.undoName);
        ASSERT_TRUE(undoManager.undo());
        EXPECT_EQ(object(0)->GetColorFromFace(c.coloured.front()), white);
    }
}

TEST_F(SurfacesPaneGLTest, TheOnOffBoxTurnsTheFaceFromItsOwnFlag)
{
    select({{0}, {1}});
    QCheckBox* box = pane().rowController(2)->textureRowOn();
    ASSERT_TRUE(box->isEnabled());
    ASSERT_TRUE(object(0)->GetMapOnFromFace(2));
    // The click reaches both selected sprites, though the box shows the flag of the first.
    box->click();
    EXPECT_FALSE(object(0)->GetMapOnFromFace(2));
    EXPECT_FALSE(object(1)->GetMapOnFromFace(2)) << "every selected sprite";
    EXPECT_TRUE(object(0)->GetMapOnFromFace(1));
    EXPECT_FALSE(box->isChecked());
    EXPECT_EQ(undoName(), "Set Surfaces Off") << "two sprites";
    box->click();
    EXPECT_TRUE(object(0)->GetMapOnFromFace(2));
    EXPECT_TRUE(box->isChecked());

    // A box whose state went astray still turns the face from the face's own flag.
    box->setChecked(false);
    box->click();
    EXPECT_FALSE(object(0)->GetMapOnFromFace(2));

    select({{0}});
    // Face 4 is still on, so its flag decides that all six faces go off, including face 2, which
    // was off already. The undo name is plural for the faces here, with just one sprite selected.
    SurfaceRowCommands::ChooseMapOn(4, true);
    for (int face = 0; face < 6; ++face)
        EXPECT_FALSE(object(0)->GetMapOnFromFace(face)) << "Shift: every face";
    EXPECT_EQ(undoName(), "Set Surfaces Off");
    ASSERT_TRUE(undoManager.undo());
    EXPECT_TRUE(object(0)->GetMapOnFromFace(4));
}

TEST_F(SurfacesPaneGLTest, APastedPictureBecomesAnLzwTiffUnderAFreeNameOnTheWellsFace)
{
    select({{0}});
    // Only the encoded bytes are offered, with no file name, so the paste has to write a file of
    // its own for the face to refer to.
    QMimeData pictureOnly;
    pictureOnly.setData("image/png", pictureBytes("PNG"));
    ASSERT_TRUE(well(2, 0)->pasteTexture(&pictureOnly));
    const QString first = folder.filePath("PastedGraphic.tiff");
    EXPECT_EQ(pathOf(0, 2, 0), first);
    EXPECT_EQ(tiffCompression(first), 5);
    EXPECT_EQ(QImage(first).size(), QSize(40, 30));
    EXPECT_EQ(undoName(), "Set Texture");
    // PastedGraphic.tiff is taken by now, so the second paste must go on to the name with _1;
    // replacing the first file would change the picture on face 2.
    ASSERT_TRUE(well(3, 0)->pasteTexture(&pictureOnly));
    const QString second = folder.filePath("PastedGraphic_1.tiff");
    EXPECT_EQ(pathOf(0, 3, 0), second) << "the first file is not replaced";
    EXPECT_EQ(tiffCompression(second), 5);
    ASSERT_TRUE(undoManager.undo());
    EXPECT_TRUE(pathOf(0, 3, 0).isEmpty());

    // The answer is queued before the paste, because the alert is raised and answered inside
    // pasteTexture.
    alerts.answerAlert(0);
    QMimeData junk;
    // The type claims a PNG but the bytes do not decode, so the failure shows up only after the
    // data has been accepted as a picture.
    junk.setData("image/png", QByteArray("not a picture at all"));
    EXPECT_FALSE(well(4, 0)->pasteTexture(&junk));
    ASSERT_EQ(alerts.alerts().size(), 1u);
    EXPECT_EQ(alerts.alerts().front().title, "Cannot paste the picture:");
    EXPECT_TRUE(pathOf(0, 4, 0).isEmpty());
}

TEST_F(SurfacesPaneGLTest, PastedMovieDataBecomesAMovieFileUnderAFreeNameOnTheWellsFace)
{
    // The sources have a folder of their own, so that the test's folder holds no movie but those
    // the pastes write.
    QTemporaryDir sources;
    const QString movie =
        MediaFixtures::makeMovie(sources.path(), "clip.mov", QSize(64, 48), 5, 1.0, 5, false);
    const QString tone = MediaFixtures::makeTone(sources.path(), "tone.wav", 440, 0.5);
    ASSERT_FALSE(movie.isEmpty());
    QFile movieFile(movie);
    ASSERT_TRUE(movieFile.open(QIODevice::ReadOnly));
    const QByteArray movieBytes = movieFile.readAll();

    select({{0}});
    QMimeData movieData;
    movieData.setData(PastedMovieFile::kType, movieBytes);
    // A still offered beside the movie does not make it a picture.
    movieData.setData("image/png", pictureBytes("PNG"));
    ASSERT_TRUE(well(1, 1)->pasteTexture(&movieData));
    EXPECT_EQ(pathOf(0, 1, 1), folder.filePath("PastedMovie.mov"));
    EXPECT_EQ(undoName(), "Set Texture");
    ASSERT_TRUE(well(2, 1)->pasteTexture(&movieData));
    EXPECT_EQ(pathOf(0, 2, 1), folder.filePath("PastedMovie_1.mov")) << "the first file is not replaced";
    // The pasted file is as long as the data offered, which a movie encoded anew would hardly be.
    EXPECT_EQ(QFileInfo(folder.filePath("PastedMovie.mov")).size(), movieBytes.size());

    QFile toneFile(tone);
    ASSERT_TRUE(toneFile.open(QIODevice::ReadOnly));
    // The junk is not media at all, while the tone is real media with no picture to show on a
    // face; both have to be refused.
    const struct
    {
        const char* what;
        QByteArray bytes;
    } refused[] = {{"junk", QByteArray(4000, 'x')}, {"a sound without a picture", toneFile.readAll()}};
    for (const auto& data : refused) {
        SCOPED_TRACE(data.what);
        // Hidden files are listed as well, so a temporary file left under a dotted name would be
        // noticed.
        const QStringList before = folder.entryList(QDir::Files | QDir::Hidden);
        alerts.answerAlert(0);
        QMimeData notAMovie;
        notAMovie.setData(PastedMovieFile::kType, data.bytes);
        EXPECT_FALSE(well(3, 1)->pasteTexture(&notAMovie));
        // Alerts add up over the two cases, so the newest one is checked, not the first.
        EXPECT_EQ(alerts.alerts().back().title, "Cannot paste the movie:");
        EXPECT_TRUE(pathOf(0, 3, 1).isEmpty());
        EXPECT_EQ(folder.entryList(QDir::Files | QDir::Hidden), before) << "no file is left behind";
    }
}

TEST_F(SurfacesPaneGLTest, WellsTakeOneMediaFileAndSlotsOfOtherWells)
{
    select({{0}});
    const QString sound = folder.filePath("tune.wav");
    QFile(sound).open(QIODevice::WriteOnly);
    // A directory with a picture's suffix: its name alone would pass, so the well has to look at
    // what the path is.
    ASSERT_TRUE(folder.mkdir("folder.png"));
    EXPECT_FALSE(dropFiles(well(0, 0), {picturePath, picturePath})) << "two files";
    EXPECT_FALSE(dropFiles(well(0, 0), {sound})) << "not a picture or movie";
    EXPECT_FALSE(dropFiles(well(0, 0), {folder.filePath("folder.png")})) << "not a regular file";
    EXPECT_FALSE(dropFiles(well(0, 0), {folder.filePath("gone.png")})) << "no such file";
    EXPECT_TRUE(pathOf(0, 0, 0).isEmpty());

    ASSERT_TRUE(dropFiles(well(0, 0), {picturePath}));
    EXPECT_EQ(pathOf(0, 0, 0), picturePath);
    EXPECT_EQ(undoName(), "Set Texture");
    // The angle of 30 is a marker: finding it on the other face later shows that the slot's
    // settings travel with its path.
    object(0)->SetTextureParameterOfFaceOfTextureToValue(Tag::kTexAngle, 0, 0, 30.0f);

    // The slot travels whole to another face's movie well, never onto its own well.
    std::unique_ptr<QMimeData> slot(well(0, 0)->textureMimeData());
    ASSERT_TRUE(slot);
    EXPECT_FALSE(drop(well(0, 0), *slot)) << "its own well";
    // The slot goes from an image well to a movie well, so a picture may fill either unit. The
    // undo name tells a dropped slot from a dropped file.
    ASSERT_TRUE(drop(well(3, 1), *slot));
    EXPECT_EQ(pathOf(0, 3, 1), picturePath);
    EXPECT_FLOAT_EQ(object(0)->GetTextureParameterOfFaceOfTexture(Tag::kTexAngle, 3, 1), 30.0f);
    EXPECT_EQ(undoName(), "Apply Texture");

    // Copy and paste through the clipboard.
    ASSERT_TRUE(well(0, 0)->copyTexture());
    ASSERT_TRUE(well(5, 0)->pasteTexture(QGuiApplication::clipboard()->mimeData()));
    EXPECT_EQ(pathOf(0, 5, 0), picturePath);
    EXPECT_EQ(undoName(), "Paste Texture");

    // A file name pasted that is no picture is refused with an alert naming it.
    alerts.answerAlert(0);
    QMimeData soundFile;
    soundFile.setUrls({QUrl::fromLocalFile(sound)});
    EXPECT_FALSE(well(1, 0)->pasteTexture(&soundFile));
    ASSERT_EQ(alerts.alerts().size(), 1u);
    EXPECT_TRUE(alerts.alerts().front().text.contains(sound));

    // Broken slot data from another program changes nothing.
    QMimeData broken;
    // The type is the wells' own but the content cannot be read, so the type alone must not be
    // enough for a drop or a paste to succeed.
    broken.setData(TexturePasteboard::kType, QByteArray("bplist00 broken"));
    EXPECT_FALSE(drop(well(1, 0), broken));
    EXPECT_FALSE(well(1, 0)->pasteTexture(&broken));
    EXPECT_TRUE(pathOf(0, 1, 0).isEmpty());
}

// A sprite locked among the selected keeps its faces: files and slots dropped on a well, pasted into it or
// deleted from it change only the others.
TEST_F(SurfacesPaneGLTest, WellsLeaveTheFacesOfLockedSpritesAsTheyAre)
{
    select({{0}, {1}});
    // Both sprites stay selected, so only the lock keeps the second one out of the changes below.
    sprite({1})->SetLocked(true);
    ASSERT_TRUE(dropFiles(well(0, 0), {picturePath}));
    EXPECT_EQ(pathOf(0, 0, 0), picturePath);
    EXPECT_TRUE(pathOf(1, 0, 0).isEmpty()) << "a file dropped";

    object(0)->SetTextureParameterOfFaceOfTextureToValue(Tag::kTexAngle, 0, 0, 30.0f);
    std::unique_ptr<QMimeData> slot(well(0, 0)->textureMimeData());
    ASSERT_TRUE(slot);
    ASSERT_TRUE(drop(well(3, 1), *slot));
    EXPECT_EQ(pathOf(0, 3, 1), picturePath);
    EXPECT_TRUE(pathOf(1, 3, 1).isEmpty()) << "a slot dropped";
    // The locked sprite must keep its angle as well as its empty path, or it would be left with
    // half of the slot.
    EXPECT_EQ(object(1)->GetTextureParameterOfFaceOfTexture(Tag::kTexAngle, 3, 1), 0.0f);
    ASSERT_TRUE(well(5, 0)->pasteTexture(slot.get()));
    EXPECT_TRUE(pathOf(1, 5, 0).isEmpty()) << "a slot pasted";

    // The lock is lifted just long enough to give the face a picture, so that the delete below has
    // something on the locked sprite to spare.
    sprite({1})->SetLocked(false);
    object(1)->SetTexPathFaceIndexTexIndex(picturePath, 0, 0);
    sprite({1})->SetLocked(true);
    QKeyEvent del(QEvent::KeyPress, Qt::Key_Delete, Qt::NoModifier);
    QCoreApplication::sendEvent(well(0, 0), &del);
    EXPECT_TRUE(pathOf(0, 0, 0).isEmpty());
    EXPECT_EQ(pathOf(1, 0, 0), picturePath) << "a texture deleted";
}

// Where no file manager is at hand to drag from, the well's context menu chooses the file in a panel; what
// comes of it is what a drop of that file gives.
TEST_F(SurfacesPaneGLTest, ChooseFileInTheWellsMenuTakesTheFileAsADropWould)
{
    select({{0}});
    // Finds the item by its text and triggers it, so no menu has to open on screen. A failed
    // assertion leaves only this lambda, and the checks after the call still run.
    const auto choose = [](OVSurfaceTextureImageView* target) {
        const std::unique_ptr<QMenu> menu = target->makeEditMenu();
        QAction* item = nullptr;
        for (QAction* action : menu->actions())
            if (action->text() == "Choose File…")
                item = action;
        ASSERT_NE(item, nullptr);
        ASSERT_TRUE(item->isEnabled());
        item->trigger();
        // Lets anything the trigger has posted to the event loop run before the caller checks the
        // face.
        QCoreApplication::processEvents();
    };
    alerts.answerPanel(ScriptedAlertService::PanelKind::Open, picturePath);
    choose(well(2, 0));
    EXPECT_EQ(pathOf(0, 2, 0), picturePath);
    EXPECT_EQ(undoName(), "Set Texture");

    const QString sound = folder.filePath("tune.wav");
    QFile(sound).open(QIODevice::WriteOnly);
    // Two answers are needed: the panel hands over the sound file, and the alert that refuses it
    // must then be dismissed.
    alerts.answerPanel(ScriptedAlertService::PanelKind::Open, sound);
    alerts.answerAlert(0);
    choose(well(3, 1));
    EXPECT_TRUE(pathOf(0, 3, 1).isEmpty());
    ASSERT_EQ(alerts.alerts().size(), 1u);
    EXPECT_TRUE(alerts.alerts().front().text.contains(sound));
    // The second panel is checked for its folder: the first choice was the red picture, which lies
    // in the test's folder.
    ASSERT_EQ(alerts.panels().size(), 2u);
    EXPECT_EQ(alerts.panels().back().directory, folder.path()) << "the next choice begins where the last was";

    // An empty path is how the scripted panel says that the user cancelled; no alert is queued, as
    // none is expected.
    alerts.answerPanel(ScriptedAlertService::PanelKind::Open, QString());
    choose(well(4, 0));
    EXPECT_TRUE(pathOf(0, 4, 0).isEmpty()) << "cancelled";
}

TEST_F(SurfacesPaneGLTest, DeleteEmptiesTheWellsUnitOnTheSelectedRowsInOneStep)
{
    select({{0}});
    for (int face : {0, 1, 2})
        object(0)->SetTexPathFaceIndexTexIndex(picturePath, face, 0);
    // Rows 1 and 2 are selected but the key goes to the well of row 0. The selected rows win, so
    // faces 1 and 2 are emptied and face 0 keeps its picture.
    pane().selectRows(1, 2);
    QKeyEvent del(QEvent::KeyPress, Qt::Key_Delete, Qt::NoModifier);
    QCoreApplication::sendEvent(well(0, 0), &del);
    EXPECT_EQ(pathOf(0, 0, 0), picturePath) << "the rows chose the faces";
    EXPECT_TRUE(pathOf(0, 1, 0).isEmpty());
    EXPECT_TRUE(pathOf(0, 2, 0).isEmpty());
    EXPECT_EQ(undoName(), "Delete Textures");
    // A single undo brings both pictures back, which shows that the two faces were emptied as one
    // step.
    ASSERT_TRUE(undoManager.undo());
    EXPECT_EQ(pathOf(0, 1, 0), picturePath);
    EXPECT_EQ(pathOf(0, 2, 0), picturePath);

    pane().surfacesList()->clearSelection();
    // Nothing is left to undo, so the paths set directly on the object above recorded no step, and
    // a step found after the next Delete could only be its own.
    ASSERT_FALSE(undoManager.canUndo());
    // With no row selected the well acts on its own face, 4, which was never filled.
    QCoreApplication::sendEvent(well(4, 0), &del);
    EXPECT_FALSE(undoManager.canUndo()) << "an empty unit: nothing to record";
}

// A document may name a picture that is missing: its well shows nothing, and Delete still empties the slot,
// so that the document stops naming the file.
TEST_F(SurfacesPaneGLTest, DeleteEmptiesASlotNamingAMissingFile)
{
    select({{0}});
    const QString gone = folder.filePath("gone.png");
    // The slot takes the path although no file is there, and the texture stays null. Delete must
    // therefore go by the slot's path, not by whether there is a texture.
    ASSERT_TRUE(object(0)->SetTexDictFaceIndexTexIndex(Dict{{"mapPath", gone}}, 2, 0));
    ASSERT_EQ(object(0)->slot(2, 0)->path, gone);
    ASSERT_EQ(object(0)->GetTexObjOfFaceOfTexture(2, 0), nullptr);
    QKeyEvent del(QEvent::KeyPress, Qt::Key_Delete, Qt::NoModifier);
    QCoreApplication::sendEvent(well(2, 0), &del);
    EXPECT_TRUE(object(0)->slot(2, 0)->path.isEmpty());
    EXPECT_EQ(undoName(), "Delete Texture");
    ASSERT_TRUE(undoManager.undo());
    EXPECT_EQ(object(0)->slot(2, 0)->path, gone) << "undone, it names the file again";
}

// A null result means there is nothing to drag, even when the rows asked for exist.
TEST_F(SurfacesPaneGLTest, RowsOfACubeAreNotDraggedOut)
{
    select({{0}});
    EXPECT_EQ(OVTextureTableView::dragData({0, 1}), nullptr);
}
