/*
 * These tests exercise the texture options window, where each row is a face of the selected
 * sprites and each well in a row is one texture unit. Opening the window or focusing a well sets
 * the face and unit in editing; pop-ups, sliders and fields then write to that unit on the
 * selected rows of the selected sprites, and the tests compare the objects, the controls and the
 * undo name. The fixture installs file, drop and media services backed by a temporary folder
 * before it loads two cubes, and removes its global settings afterwards. The last test compares a
 * picture of the window with a stored one.
 */
#include "FolderObjectServices.h"
#include "ImageComparison.h"
#include "Inspector/OVSlider.h"
#include "Inspector/OVSurfaceTextureImageView.h"
#include "Inspector/OVTexOptRowController.h"
#include "Inspector/OVTextureTableView.h"
#include "Inspector/OVTexturesOptions.h"
#include "Inspector/PastedMovieFile.h"
#include "Inspector/ZTInspectorField.h"
#include "InspectorFixture.h"
#include "MediaFixtures.h"
#include "Objects/DocumentMediaCache.h"
#include "Objects/MovieTextureMaker.h"
#include "Objects/TextureSlot.h"
#include "Objects/ZTGLObject.h"
#include "Objects/ZTGLTexture.h"
#include "Stage/StageDropServices.h"
#include "Stage/StaticLightColorWell.h"
#include "WidgetTestEnvironment.h"
#include "TestDataPaths.h"

#include <QApplication>
#include <QBuffer>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QCursor>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QSet>
#include <QStyle>
#include <QStyleFactory>
#include <QTemporaryDir>
#include <QTest>

namespace Tag = InspectorTag;

namespace {

// Registered during static initialisation so that it is in place before any test starts;
// GoogleTest owns the object from then on.
auto* const gTextureOptionsEnvironment = ::testing::AddGlobalTestEnvironment(new WidgetTestEnvironment);

// Member order matters here: the drop services are built on the file services, which are built on
// the temporary folder's path. Members are destroyed in reverse, so each goes before what it was
// built on.
class TextureOptionsGLTest : public InspectorFixture
{
protected:
    void SetUp() override
    {
        savedUnits = gMaxTextureUnits;
        // The unit count is a global, so the old value is kept for TearDown. It is raised before
        // the base SetUp so that whatever is built there already sees eight units.
        gMaxTextureUnits = 8;
        InspectorFixture::SetUp();
        files = std::make_unique<FolderObjectServices>(*tree, temporary.path());
        drops = std::make_unique<KeepingDropServices>(*files);
        // The order is fixed: the drop services take a reference to the file services, and both
        // must exist before they are installed as the current ones.
        ObjectServices::install(files.get());
        StageDropServices::install(drops.get());
        cache.setMovieTextureMaker(&MovieTextureMaker::make);
        MediaCache::install(&cache);
        // Size limits are supplied by hand for the test; TearDown puts them back to zero.
        ZTGLTexture::setSharedContextLimits(1024, 1024);
        // A small real file on disk, for the tests that need a unit to hold an actual picture.
        QImage red(8, 8, QImage::Format_RGB32);
        red.fill(Qt::red);
        picturePath = QDir(temporary.path()).filePath("red.png");
        red.save(picturePath);
        // Loading comes last so that the cubes are created with all services already in place.
        load({cube("a"), cube("b")});
    }
    void TearDown() override
    {
        // The window is hidden and the selection cleared while the services still exist; only then
        // are they taken away, so nothing on show is left depending on them.
        window().hide();
        tree->SelectSprite(nullptr);
        StageDropServices::install(nullptr);
        ZTGLTexture::setSharedContextLimits(0, 0);
        // The installed pointer refers to a member of this fixture, so it is cleared before the
        // fixture is destroyed.
        MediaCache::install(nullptr);
        InspectorFixture::TearDown();
        gMaxTextureUnits = savedUnits;
    }
    OVTexturesOptions& window() const { return inspector->textureOptions(); }
    ZTGLObject* object(int index) const { return sprite({index})->gCastOfSprite(); }
    QString undoName() const { return undoManager.undoActionName(); }
    // The user picks an item of a pop-up.
    void choose(int tag, int value)
    {
        QComboBox* popUp = window().popUp(tag);
        const int index = popUp->findData(value);
        popUp->setCurrentIndex(index);
        // setCurrentIndex alone does not emit activated, which Qt sends only when a user picks an
        // item. It is emitted by hand so that handlers listening for a real choice run.
        Q_EMIT popUp->activated(index);
    }
    // The unit is not an argument: the value comes from whichever unit the window is editing at
    // the time of the call. Opening the window on another unit changes what this reads.
    float unitValue(int index, int face, int tag) const
    {
        return object(index)->GetTextureParameterOfFaceOfTexture(tag, face, window().mTextureInEditing());
    }

    int savedUnits = 0;
    QTemporaryDir temporary;
    std::unique_ptr<FolderObjectServices> files;
    std::unique_ptr<KeepingDropServices> drops;
    DocumentMediaCache cache;
    QString picturePath;
};

} // namespace

TEST_F(TextureOptionsGLTest, WellsOfUnitsTheRendererLacksStayHidden)
{
    // Lowered before the window is opened, so that its rows are set up against four units.
    // TearDown restores the global even though the test changes it again.
    gMaxTextureUnits = 4;
    select({{0}});
    window().OpenTexturesOptionsWindow();
    OVTexOptRowController* row = window().rowController(0);
    ASSERT_TRUE(row);
    // isHidden tells whether the well itself was hidden, whatever the state of its parents. Units
    // 0 to 3 must be showing and 4 and above hidden.
    for (int unit = 0; unit < OVTexOptRowController::kWellCount; ++unit)
        EXPECT_EQ(row->well(unit)->isHidden(), unit >= 4) << unit;
}

TEST_F(TextureOptionsGLTest, OpeningOnAWellSelectsItsFaceAndUnit)
{
    select({{0}});
    // Arguments are face, then unit: this opens on row 2 with the second well, counted from zero,
    // in editing.
    window().OpenTexturesOptionsWindowAndSelectFace(2, 1);
    EXPECT_EQ(window().surfacesList()->selectedRows(), std::vector<int>{2});
    EXPECT_EQ(window().mFaceInEdiding(), 2);
    EXPECT_EQ(window().mTextureInEditing(), 1);
    EXPECT_EQ(object(0)->TextureSelected(), 1);
    EXPECT_EQ(window().windowTitle(),
              QString("Texture Options - Sprite: a - Face: %1").arg(object(0)->GetSurfaceName(2)));
    EXPECT_EQ(window().textureSourceKind()->text(), "None");
    EXPECT_FALSE(window().control(Tag::kMovieStart)->isEnabled()) << "no movie";

    // A well of the same face changes the unit alone; a well of another face selects its row.
    window().wellFocused(*window().rowController(2)->well(3));
    EXPECT_EQ(window().mTextureInEditing(), 3);
    EXPECT_EQ(window().surfacesList()->selectedRows(), std::vector<int>{2});
    // The well is again number 3 but in row 4, so only the face may change; the unit has to stay
    // at 3.
    window().wellFocused(*window().rowController(4)->well(3));
    EXPECT_EQ(window().surfacesList()->selectedRows(), std::vector<int>{4});
    EXPECT_EQ(window().mFaceInEdiding(), 4);
    EXPECT_EQ(window().mTextureInEditing(), 3);
}

TEST_F(TextureOptionsGLTest, FillZeroMapsTheWholeFaceAndLocksTheArea)
{
    select({{0}});
    // The area is held in fractions of the texture, while the fields show percent: a width of 0.5
    // reads 50.
    object(0)->SetTexRectFaceIndexTexIndex(QRectF(0.25, 0.25, 0.5, 0.5), 2, 0);
    // A fill mode other than 0 has to be set first, as the area fields are locked under fill 0 and
    // the test needs them open to see them close.
    object(0)->SetTexFillModeFaceIndexTexIndex(2, 2, 0);
    window().OpenTexturesOptionsWindowAndSelectFace(2, 0);
    EXPECT_TRUE(window().control(Tag::kTexMapWidth)->isEnabled());
    EXPECT_EQ(window().control(Tag::kTexMapWidth)->field()->text(), "50");
    choose(Tag::kTexFillMode, 0);
    EXPECT_EQ(object(0)->GetMapRectOfFaceOfTexture(2, 0), QRectF(0, 0, 1, 1));
    EXPECT_EQ(unitValue(0, 2, Tag::kTexFillMode), 0);
    EXPECT_EQ(undoName(), "Change Texture Fill");
    for (int tag : {Tag::kTexMapX, Tag::kTexMapY, Tag::kTexMapWidth, Tag::kTexMapHeight})
        EXPECT_FALSE(window().control(tag)->isEnabled()) << tag;
    // The disabled area fields go on showing the full area, 0 and 100 percent, where a disabled
    // opacity control is emptied instead.
    EXPECT_EQ(window().control(Tag::kTexMapX)->field()->text(), "0");
    EXPECT_EQ(window().control(Tag::kTexMapHeight)->field()->text(), "100");
    // One undo brings the old rectangle back, so the change of mode and the reset of the area
    // belong to the same step.
    ASSERT_TRUE(undoManager.undo());
    EXPECT_EQ(object(0)->GetMapRectOfFaceOfTexture(2, 0), QRectF(0.25, 0.25, 0.5, 0.5));
}

TEST_F(TextureOptionsGLTest, EditsReachTheSelectedRowsOfEverySelectedSprite)
{
    select({{0}, {1}});
    window().OpenTexturesOptionsWindowAndSelectFace(1, 0);
    window().surfacesList()->clearSelection();
    choose(Tag::kTexBlendMode, 4);
    EXPECT_FALSE(undoManager.canUndo()) << "no row: nothing changes";

    // Rows 1 and 2 are selected, and row 0 is left out as a control: the loop checks that its
    // blend mode did not become 4.
    window().surfacesList()->selectRows(1, 2);
    choose(Tag::kTexBlendMode, 4);
    for (int index : {0, 1}) {
        EXPECT_EQ(object(index)->GetTextureParameterOfFaceOfTexture(Tag::kTexBlendMode, 1, 0), 4);
        EXPECT_EQ(object(index)->GetTextureParameterOfFaceOfTexture(Tag::kTexBlendMode, 2, 0), 4);
        EXPECT_NE(object(index)->GetTextureParameterOfFaceOfTexture(Tag::kTexBlendMode, 0, 0), 4);
    }
    EXPECT_EQ(undoName(), "Change Texture Blend");

    ZTInspectorField* width = window().control(Tag::kTexMapWidth)->field();
    // Under fill 0 the width field would be disabled and refuse typing, so the mode is changed
    // first.
    choose(Tag::kTexFillMode, 2);
    // The old text is selected so that the typed digits replace it and are not added to it.
    width->selectAll();
    QTest::keyClicks(width, "50");
    QTest::keyClick(width, Qt::Key_Return);
    for (int index : {0, 1})
        for (int face : {1, 2})
            EXPECT_DOUBLE_EQ(object(index)->GetMapRectOfFaceOfTexture(face, 0).width(), 0.5) << index << face;
    EXPECT_EQ(undoName(), "Set Texture Parameters");

    // Both sprites stay selected, but the second is locked: the edit must pass over it and still
    // reach the first.
    sprite({1})->SetLocked(true);
    choose(Tag::kTexProjection, 1);
    EXPECT_EQ(object(0)->GetTextureParameterOfFaceOfTexture(Tag::kTexProjection, 1, 0), 1);
    EXPECT_EQ(object(1)->GetTextureParameterOfFaceOfTexture(Tag::kTexProjection, 1, 0), 0) << "locked";
}

TEST_F(TextureOptionsGLTest, TheBlendModeDecidesTheOpacityControlAndItsDrags)
{
    select({{0}});
    // Stored before the window opens, so that there is a known opacity of 0.4 to find again after
    // the blend mode has switched the control off and on.
    object(0)->SetTextureParameterOfFaceOfTextureToValue(Tag::kTexOpacity, 3, 0, 0.4f);
    window().OpenTexturesOptionsWindowAndSelectFace(3, 0);
    OVSlider* opacity = window().control(Tag::kTexOpacity);
    choose(Tag::kTexBlendMode, 0);
    EXPECT_FALSE(opacity->isEnabled());
    // Blend mode 0 only empties the display. The stored 0.4 survives, as the 40 shown under mode 2
    // proves.
    EXPECT_TRUE(opacity->field()->text().isEmpty());
    choose(Tag::kTexBlendMode, 2);
    ASSERT_TRUE(opacity->isEnabled());
    EXPECT_EQ(opacity->field()->text(), "40");

    // Each case drags 30 points from 0.4. Unmodified, a point is worth 0.01, giving 0.4 + 0.30 =
    // 0.7. Alt makes it a tenth of that, 0.4 + 0.03 = 0.43. Meta makes it ten times as much, and
    // 0.4 + 3.0 stops at the upper limit of 1.
    struct Case
    {
        Qt::KeyboardModifiers modifiers;
        float kept;
    };
    for (const Case& c :
         {Case{Qt::NoModifier, 0.7f}, Case{Qt::AltModifier, 0.43f}, Case{Qt::MetaModifier, 1.0f}}) {
        // Every case starts again from 0.4, so the drags do not add up.
        object(0)->SetTextureParameterOfFaceOfTextureToValue(Tag::kTexOpacity, 3, 0, 0.4f);
        drag(opacity, 30, c.modifiers);
        EXPECT_NEAR(unitValue(0, 3, Tag::kTexOpacity), c.kept, 1e-5) << c.modifiers;
        EXPECT_EQ(undoName(), "Set Texture Parameters");
    }
    // Undoes only the last drag, which had run into the limit; it returns to the exact starting
    // value, not to the limit less the distance dragged.
    ASSERT_TRUE(undoManager.undo());
    EXPECT_NEAR(unitValue(0, 3, Tag::kTexOpacity), 0.4f, 1e-5);
}

TEST_F(TextureOptionsGLTest, DeletingAUnitLeavesItOnAndEmptyInOneStep)
{
    select({{0}, {1}});
    for (int index : {0, 1}) {
        object(index)->SetTexPathFaceIndexTexIndex(picturePath, 1, 1);
        // The unit is switched off beforehand so that finding it on after the deletion shows that
        // deleting turned it on.
        object(index)->SetTextureParameterOfFaceOfTextureToValue(Tag::kTexOn, 1, 1, 0.0f);
    }
    window().OpenTexturesOptionsWindowAndSelectFace(1, 1);
    EXPECT_EQ(window().textureSourceKind()->text(), "Image");
    EXPECT_EQ(window().textureFileName()->text(), "red.png");
    EXPECT_FALSE(window().checkBox(Tag::kMovieLoop)->isEnabled()) << "an image has no movie settings";
    // One well is named, but the deletion has to reach the same face and unit of both selected
    // sprites.
    window().deleteTexture(*window().rowController(1)->well(1));
    for (int index : {0, 1}) {
        EXPECT_TRUE(object(index)->GetPathNameOfFaceOfTexture(1, 1).isEmpty());
        EXPECT_EQ(object(index)->GetTextureParameterOfFaceOfTexture(Tag::kTexOn, 1, 1), 1);
    }
    EXPECT_EQ(undoName(), "Delete Texture");

    // A unit naming a file that is missing shows nothing, and is emptied all the same.
    const QString gone = QDir(temporary.path()).filePath("gone.png");
    ASSERT_TRUE(object(0)->SetTexDictFaceIndexTexIndex(Dict{{"mapPath", gone}}, 2, 1));
    window().OpenTexturesOptionsWindowAndSelectFace(2, 1);
    window().deleteTexture(*window().rowController(2)->well(1));
    // The slot is read directly, because the question is whether the stored path is gone, not what
    // would be shown for it.
    EXPECT_TRUE(object(0)->slot(2, 1)->path.isEmpty());
    EXPECT_EQ(undoName(), "Delete Texture");
}

// A document's path leading out of its folder is refused; a path the user types from the root is a file the
// user chose, as in the media options, and the export swaps that movie in.
TEST_F(TextureOptionsGLTest, AHighResolutionMovieTypedFromTheRootIsUsedByTheExport)
{
    // The list of paths the user has chosen, shared by the two services below: the drop services
    // add to it and the folder services consult it. It is declared before both because they keep
    // references to it.
    struct Chosen
    {
        QSet<QString> paths;
    } chosen;
    // Folder services that resolve a path only if it lies inside the folder or is on the chosen
    // list. Other paths come back as an empty string.
    class GuardedFolder : public FolderObjectServices
    {
    public:
        GuardedFolder(ZTSprites& tree, const QString& folder, const Chosen& chosen)
            : FolderObjectServices(tree, folder), mFolder(folder), mChosen(chosen)
        {
        }
        QString GetAbsolutePathName(const QString& path) const override
        {
            const QString absolute = FolderObjectServices::GetAbsolutePathName(path);
            // The slash after the folder name matters: with a folder /tmp/a, a bare prefix test
            // would also accept /tmp/ab/clip.mov, which lies in a different folder.
            return absolute.startsWith(mFolder + "/") || mChosen.paths.contains(absolute) ? absolute
                                                                                          : QString();
        }
        bool isFileMovie(const QString& path) const override { return WhichFileKind(path) == kMovieFile; }

    private:
        QString mFolder;
        const Chosen& mChosen;
    } guarded(*tree, temporary.path(), chosen);
    class ChoosingDrops : public KeepingDropServices
    {
    public:
        ChoosingDrops(const FolderObjectServices& files, Chosen& chosen)
            : KeepingDropServices(files), mChosen(chosen)
        {
        }
        // Asking for a chosen path is what puts it on the list, so later lookups through the
        // folder services accept it. The method can be const because it changes the object
        // referred to and not a member of its own.
        QString GetChosenAbsolutePathName(const QString& path) const override
        {
            mChosen.paths.insert(path);
            return path;
        }

    private:
        Chosen& mChosen;
    } choosing(guarded, chosen);
    ObjectServices::install(&guarded);
    StageDropServices::install(&choosing);

    // A second folder, outside the guarded one, so that the large movie is reachable only as a
    // chosen path.
    QTemporaryDir elsewhere;
    MediaFixtures::makeMovie(temporary.path(), "clip.mov", QSize(64, 48), 5, 1.0, 5, false);
    const QString hd =
        MediaFixtures::makeMovie(elsewhere.path(), "clip-hd.mov", QSize(128, 96), 5, 1.0, 5, false);
    select({{0}});
    // A relative name inside the document's folder, which the guard accepts. The movie object must
    // exist before the high resolution field makes sense.
    object(0)->SetTexPathFaceIndexTexIndex("clip.mov", 2, 1);
    ASSERT_NE(object(0)->GetMovieObj(2), nullptr);
    window().OpenTexturesOptionsWindowAndSelectFace(2, 1);
    QLineEdit* field = window().movieHRPath();
    ASSERT_TRUE(field->isEnabled());
    field->setFocus();
    // Typed key by key and committed with Return, so the path goes through the field's own
    // handling and not through a setter.
    QTest::keyClicks(field, hd);
    QTest::keyClick(field, Qt::Key_Return);
    EXPECT_EQ(object(0)->GetHRMoviePathNameOfFaceOfTexture(2, 1), hd);
    EXPECT_EQ(undoName(), "Set Texture Parameters");

    // The export's swap and its way back: the movie of face 2 must first come from the typed path,
    // then from the document's relative one again. Had the typed path not been recorded as chosen,
    // the guard would resolve it to nothing.
    object(0)->ChangeLRMoviesToHRMovies();
    ASSERT_NE(object(0)->GetMovieObj(2), nullptr);
    EXPECT_EQ(object(0)->GetMovieObj(2)->texMediaPath(), hd);
    object(0)->ChangeHRMoviesToLRMovies();
    EXPECT_EQ(object(0)->GetMovieObj(2)->texMediaPath(), "clip.mov");
    // The fixture's services are put back before the body ends, since the local ones are destroyed
    // at that point.
    StageDropServices::install(drops.get());
    ObjectServices::install(files.get());
}

TEST_F(TextureOptionsGLTest, PastedDataOnAWellIsNamedAfterItsKindAndEditsThatUnit)
{
    const QString movie =
        MediaFixtures::makeMovie(temporary.path(), "clip.mov", QSize(64, 48), 5, 1.0, 5, false);
    QFile movieFile(movie);
    ASSERT_TRUE(movieFile.open(QIODevice::ReadOnly));
    QMimeData movieData;
    // The clipboard data is the whole content of the movie file with no name attached, so the
    // paste has to supply a file name.
    movieData.setData(PastedMovieFile::kType, movieFile.readAll());
    QImage blue(8, 8, QImage::Format_RGB32);
    blue.fill(Qt::blue);
    QMimeData pictureData;
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    blue.save(&buffer, "PNG");
    pictureData.setData("image/png", png);

    // Each case gives the pasted data, the well that takes it and what the window should then say.
    // The file shown is the name given to pasted data: the movie read from clip.mov appears as
    // PastedMovie.mov.
    const struct
    {
        QMimeData* data;
        int face;
        int unit;
        const char* undoName;
        const char* kind;
        const char* file;
    } cases[] = {{&movieData, 3, 2, "Paste Texture Movie", "Movie", "PastedMovie.mov"},
                 {&pictureData, 4, 1, "Paste Texture Image", "Image", "PastedGraphic.tiff"}};
    select({{0}});
    // The window opens on face 1, unit 0, which neither case uses, so a paste has to move the
    // editing position to its own well.
    window().OpenTexturesOptionsWindowAndSelectFace(1, 0);
    for (const auto& paste : cases) {
        SCOPED_TRACE(paste.undoName);
        ASSERT_TRUE(window().rowController(paste.face)->well(paste.unit)->pasteTexture(paste.data));
        EXPECT_EQ(undoName(), paste.undoName);
        EXPECT_EQ(window().mFaceInEdiding(), paste.face);
        EXPECT_EQ(window().mTextureInEditing(), paste.unit);
        EXPECT_EQ(window().textureSourceKind()->text(), paste.kind);
        EXPECT_EQ(window().textureFileName()->text(), paste.file);
    }
    EXPECT_FALSE(window().control(Tag::kMovieStart)->isEnabled()) << "the unit now shown holds a picture";
    // Each paste is a step of its own, not merged with whatever the next event does.
    ASSERT_TRUE(undoManager.undo());
    EXPECT_TRUE(object(0)->GetPathNameOfFaceOfTexture(4, 1).isEmpty());
    EXPECT_FALSE(object(0)->GetPathNameOfFaceOfTexture(3, 2).isEmpty());
    ASSERT_TRUE(undoManager.undo());
    EXPECT_TRUE(object(0)->GetPathNameOfFaceOfTexture(3, 2).isEmpty());
}

TEST_F(TextureOptionsGLTest, KeysNoControlTakesGoToTheTimeline)
{
    std::vector<int> forwarded;
    // The handler keeps the event by returning true. It holds a reference to the local vector,
    // which is why it is replaced by an empty one at the end of the test.
    window().setTimelineKeys([&forwarded](QKeyEvent& event) {
        forwarded.push_back(event.key());
        return true;
    });
    select({{0}});
    window().OpenTexturesOptionsWindowAndSelectFace(0, 1);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window()));
    QTest::keyClick(window().rowController(0)->well(1), Qt::Key_Space);
    QTest::keyClick(window().rowController(0)->well(1), Qt::Key_Right);
    EXPECT_EQ(forwarded, (std::vector<int>{Qt::Key_Space, Qt::Key_Right})) << "from a focused well";

    forwarded.clear();
    object(0)->SetTexPathFaceIndexTexIndex(picturePath, 0, 1);
    // Delete means something to a well: it empties the unit and must not be passed on. The check
    // that nothing was forwarded comes after the next key and covers both.
    QTest::keyClick(window().rowController(0)->well(1), Qt::Key_Delete);
    EXPECT_TRUE(object(0)->GetPathNameOfFaceOfTexture(0, 1).isEmpty()) << "the well's own key";
    // During an export a key the window has no use for is dropped instead of being forwarded. The
    // flag is global, so it is up only for this one key.
    gIsExporting = true;
    QTest::keyClick(&window(), Qt::Key_Space);
    gIsExporting = false;
    EXPECT_TRUE(forwarded.empty());
    window().setTimelineKeys({});
}

TEST_F(TextureOptionsGLTest, ALockedSpriteLeavesEveryControlDisabled)
{
    select({{0}});
    window().OpenTexturesOptionsWindowAndSelectFace(2, 0);
    // Locked after the window has opened on the sprite, so the refresh has to withdraw a selection
    // and controls that were live a moment ago.
    sprite({0})->SetLocked(true);
    window().EnableOutlets();
    EXPECT_TRUE(window().surfacesList()->selectedRows().empty());
    EXPECT_FALSE(window().surfaceColor()->isEnabled());
    EXPECT_FALSE(window().checkBox(Tag::kTexOn)->isEnabled());
    for (int tag : {Tag::kAmbient, Tag::kShininess, Tag::kTexMapX, Tag::kTexAngle})
        EXPECT_FALSE(window().control(tag)->isEnabled()) << tag;
    EXPECT_FALSE(window().popUp(Tag::kTexBlendMode)->isEnabled());
}

TEST_F(TextureOptionsGLTest, TheWindowForACubeLooksAsReviewed)
{
    // One fixed style keeps the picture from following the desktop's theme. setStyle does not take
    // ownership, so the pointer here keeps the style alive while the window is drawn.
    std::unique_ptr<QStyle> style(QStyleFactory::create("Fusion"));
    window().setStyle(style.get());
    // Setting a style on a widget does not reach its existing children, so each is given it in
    // turn.
    for (QWidget* child : window().findChildren<QWidget*>())
        child->setStyle(style.get());
    window().resize(760, 640);
    select({{0}});
    window().OpenTexturesOptionsWindowAndSelectFace(0, 0);
    // The picture is grabbed only after the window system has exposed the window, when its layout
    // has its final size.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window()));
    // The picture is of the window at rest: activation, which the display may grant at any moment, gives a
    // well the keyboard focus and its thicker frame, and a pointer left over a well lights it.
    static_cast<void>(QTest::qWaitForWindowActive(&window(), 1000));
    // The wait above may end with or without activation, and its result is ignored: in either case
    // any focus that was given is removed.
    if (QWidget* focused = QApplication::focusWidget())
        focused->clearFocus();
    QCursor::setPos(window().mapToGlobal(QPoint(window().width() + 50, window().height() + 50)));
    // Lets the loss of focus and the departure of the pointer be handled and repainted before the
    // picture is taken.
    QCoreApplication::processEvents();
    const QImage picture = window().grab().toImage().convertToFormat(QImage::Format_ARGB32);
    EXPECT_TRUE(ImageComparison::imageMatchesFile(
        picture, ORVANTI_FIXTURES_DIR "/inspector/texture_options_cube.png", 8));
    window().hide();
}
