/*
 * Exercises the inspector's stage pane: stage size, antialiasing, background, duration, time unit
 * and master volume. Data is followed both ways, from a control to the global or background object
 * it sets, and from changed values back to the control. The base fixture saves the globals
 * involved and puts them back, and it stands in for the stage with callbacks that record their
 * calls. A second fixture adds a temporary folder, a media cache and file services, so that
 * pictures can be dropped or pasted into the background well. Work that waits for the event loop
 * is awaited with a time limit.
 */
#include "Animation/PlaybackClock.h"
#include "Animation/SpriteRulerUnits.h"
#include "Inspector/OVColorWell.h"
#include "Inspector/OVStepper.h"
#include "Inspector/OVWindowBackgroundOptions.h"
#include "Inspector/StagePane.h"
#include "Inspector/ZTBackgroundImageView.h"
#include "Inspector/ZTInspectorField.h"
#include "InspectorFixture.h"
#include "Objects/DocumentMediaCache.h"
#include "Objects/FrameDrawingGlobals.h"
#include "Objects/ObjectServices.h"
#include "Objects/ZTGLTexture.h"
#include "ScriptedAlertService.h"
#include "Stage/OVBackground.h"
#include "Stage/StageDropServices.h"
#include "Stage/StageViewGlobals.h"
#include "WidgetTestEnvironment.h"

#include <QBuffer>
#include <QCheckBox>
#include <QClipboard>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QDragEnterEvent>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QLabel>
#include <QMimeData>
#include <QPushButton>
#include <QSlider>
#include <QStackedWidget>
#include <QStandardItemModel>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

#include <cmath>
#include <utility>

namespace Tag = InspectorTag;

namespace {

auto* const gStagePaneEnvironment = ::testing::AddGlobalTestEnvironment(new WidgetTestEnvironment);

// Gives each test its own background object and recording callbacks. The globals the pane writes
// outlive a test, so their values are taken in SetUp and written back in TearDown.
class StagePaneGLTest : public InspectorFixture
{
protected:
    void SetUp() override
    {
        InspectorFixture::SetUp();
        savedSize = gCurrDocStageSize;
        savedAntialias = gAntialiasOn;
        savedSamples = gAntialiasSamples;
        savedVolume = gMasterVolume;
        savedEndTime = gEndTime;
        background = std::make_unique<OVBackground>();
        // The global only borrows the object; the unique_ptr in the fixture owns it.
        gBackgroundObj = background.get();
        StagePane::Services services;
        // The callbacks only record: a requested stage size is appended to a list and a request
        // for new antialiasing is counted, so the tests can tell one call from none.
        services.applyStageSize = [this](const QSizeF& size) { appliedSizes.push_back(size); };
        services.applyAntialias = [this] { ++antialiasRebuilds; };
        pane().setServices(services);
    }
    void TearDown() override
    {
        // The global is cleared before the background is destroyed, so it does not point at a dead
        // object in between.
        gBackgroundObj = nullptr;
        background.reset();
        gCurrDocStageSize = savedSize;
        gAntialiasOn = savedAntialias;
        gAntialiasSamples = savedSamples;
        gMasterVolume = savedVolume;
        gEndTime = savedEndTime;
        // The time unit is not saved beforehand; it is set to ticks, whatever a test left behind.
        SpriteRulerUnits::SetSpriteRulerUnits(SpriteRulerUnits::kTicks);
        InspectorFixture::TearDown();
    }
    StagePane& pane() const { return inspector->stagePane(); }
    // The pop-up itself has no enabled state per entry; that sits on the items of its model. The
    // count has to be one the pop-up offers: for an unknown one findData gives -1, the model has
    // no item there and the null result would be dereferenced.
    bool sampleItemEnabled(int samples) const
    {
        auto* model = qobject_cast<QStandardItemModel*>(pane().antialiasPopUp()->model());
        return model->item(pane().antialiasPopUp()->findData(samples))->isEnabled();
    }

    std::unique_ptr<OVBackground> background;
    std::vector<QSizeF> appliedSizes;
    int antialiasRebuilds = 0;
    QSizeF savedSize;
    bool savedAntialias = true;
    int savedSamples = 2;
    float savedVolume = 255.0f;
    int savedEndTime = 0;
};

} // namespace

// The stage size belongs to the document and not to a sprite, so both the pop-up and the fields
// have to work with nothing selected.
TEST_F(StagePaneGLTest, TheSizePopUpAndTheFieldsSetTheStageSizeWithoutASelection)
{
    inspector->SelectTabViewWithTag(ZTInspector::kStagePane);
    const int item = pane().sizePopUp()->findText("1024 x 640");
    // Rules out two cases at once: -1 when the title is missing, and 0, the entry used further
    // down as one that sets no size.
    ASSERT_GT(item, 0);
    // The argument is the index of the entry, and the size comes from its title: the three words
    // "1024", "x" and "640" give 1024 by 640.
    pane().ChooseBackgroundSizePopUp(item);
    EXPECT_EQ(gCurrDocStageSize, QSizeF(1024, 640));
    EXPECT_EQ(pane().field(Tag::kStageWidth)->floatValue(), 1024.0f);
    pane().ChooseBackgroundSizePopUp(0);
    EXPECT_EQ(appliedSizes.size(), 1u) << "a title without three words does nothing";

    // The height field sends through the write path with nothing selected; both fields are read.
    OVSlider* height = pane().field(Tag::kStageHeight);
    ASSERT_TRUE(height->isEnabled());
    // Dragging by 16 takes the height from 640 to 656. The width of 1024 comes along from its own
    // field, because one size is applied for both.
    drag(height, 16);
    EXPECT_EQ(gCurrDocStageSize, QSizeF(1024, 656));
    EXPECT_EQ(appliedSizes.back(), QSizeF(1024, 656));
    EXPECT_FALSE(undoManager.canUndo()) << "the stage size records no undo";
}

// The largest count bounds the entries: with 4, the entries 2 and 4 can be chosen and 6 cannot.
// With 1 no entry is left, and the check box is shut off as well.
TEST_F(StagePaneGLTest, SampleItemsFollowTheRenderersLargestCount)
{
    pane().SetAntialiasCheck(true);
    pane().EnableAntialiasCheckAndPopUp(true);
    pane().EnableAntialiasPopUpMenuItems(4);
    EXPECT_TRUE(sampleItemEnabled(2));
    EXPECT_TRUE(sampleItemEnabled(4));
    EXPECT_FALSE(sampleItemEnabled(6));
    EXPECT_TRUE(pane().antialiasCheckBox()->isEnabled());

    // Puts the pop-up and the global at 2, so that the choice on the next line changes nothing and
    // must not ask for a rebuild.
    pane().SetAntialiasPopUp(2);
    pane().ChooseAntialiasPopUp(2);
    EXPECT_EQ(antialiasRebuilds, 0) << "the count already in force rebuilds nothing";
    // Unlike the size pop-up's handler, this one takes the sample count and not an index. A new
    // count goes to the global and to the preferences, and asks for one rebuild.
    pane().ChooseAntialiasPopUp(4);
    EXPECT_EQ(gAntialiasSamples, 4);
    EXPECT_EQ(preferences.getInt("antialiasSamples"), 4);
    EXPECT_EQ(antialiasRebuilds, 1);

    // The box was checked at the start, so this click turns antialiasing off. That is a change of
    // its own and brings the count of rebuilds to 2.
    pane().antialiasCheckBox()->click();
    EXPECT_FALSE(gAntialiasOn);
    EXPECT_FALSE(pane().antialiasPopUp()->isEnabled());
    EXPECT_EQ(antialiasRebuilds, 2);

    pane().EnableAntialiasPopUpMenuItems(1);
    EXPECT_FALSE(sampleItemEnabled(2));
    EXPECT_FALSE(pane().antialiasCheckBox()->isEnabled());
    EXPECT_FALSE(pane().antialiasCheckBox()->isChecked());
    EXPECT_FALSE(gAntialiasOn);
}

// The first half goes from the controls to the background, the second half from the background to
// the controls.
TEST_F(StagePaneGLTest, TheBackgroundControlsWriteTheBackgroundAndFollowIt)
{
    pane().colorModePopUp()->setCurrentIndex(1);
    pane().ChooseBackgroundColorPopUp(OVBackground::kColorGradient, true);
    EXPECT_EQ(background->mColorFillMode(), OVBackground::kColorGradient);
    EXPECT_EQ(pane().colorTabs()->currentIndex(), 1);
    // Emitting the signal takes the place of a pick in the colour window. The colour has to arrive
    // in the background's unit of the same number, here 2.
    Q_EMIT pane().colorWell(2)->colorChosen(2, {0, 0, 1, 1});
    EXPECT_EQ(background->colorOfUnit(2), (RGBAColor{0, 0, 1, 1}));

    inspector->valueControls().SetValueToSprite(Tag::kBackgroundAngle, 30, 0, false);
    EXPECT_EQ(background->GetCastDict().getInt("mColorAngle"), 30);

    // Changes the background without the pane's part, then has the pane read it again. The colour
    // page moves from 1 for the gradient to 2 for no colour, while the angle of 30 stays in its
    // field.
    background->SetColorFillMode(OVBackground::kColorNone);
    pane().SetStageBackgroundOutlets();
    EXPECT_EQ(pane().colorModePopUp()->currentData().toInt(), OVBackground::kColorNone);
    EXPECT_EQ(pane().colorTabs()->currentIndex(), 2);
    EXPECT_EQ(pane().field(Tag::kBackgroundAngle)->floatValue(), 30.0f);
    EXPECT_FALSE(pane().imageFillPopUp()->isEnabled()) << "no image: no image controls";
    EXPECT_FALSE(pane().optionsButton()->isEnabled());
}

// The duration is handed over in frames and shown in the current unit, at 60 frames to the second:
// 800 frames read 13.33 seconds.
TEST_F(StagePaneGLTest, DurationInSecondsAndTheMasterVolume)
{
    gSpriteRulerUnits = 1;
    pane().SetAnimationDurationField(800);
    EXPECT_FLOAT_EQ(pane().field(Tag::kAnimationDuration)->floatValue(), 800.0f / 60.0f);
    gSpriteRulerUnits = 0;

    pane().masterVolumeSlider()->setValue(100);
    EXPECT_EQ(gMasterVolume, 100.0f);
    // The opposite direction of the slider move above: the setter is given a volume and has to
    // carry it to the global too, which the saved preferences then repeat.
    pane().SetMasterVolumeSlider(200);
    EXPECT_EQ(gMasterVolume, 200.0f);
    Dict saved;
    inspector->writePreferences(saved);
    EXPECT_EQ(saved.getFloat("masterVolume"), 200.0f);
}

TEST_F(StagePaneGLTest, FollowsTheDocumentTheEndFrameAndTheTimeUnit)
{
    load({cube("box", 0, 90, 30)});
    select({{0}});
    // The globals and the background are changed without telling the pane; its fields catch up
    // when the hook below is called.
    gCurrDocStageSize = QSizeF(640, 480);
    gEndTime = 300;
    background->SetColorFillMode(OVBackground::kColorGradient);
    InspectorHooks::current().ShowStageSettings();
    EXPECT_EQ(pane().field(Tag::kStageWidth)->floatValue(), 640.0f);
    EXPECT_EQ(pane().field(Tag::kStageHeight)->floatValue(), 480.0f);
    EXPECT_EQ(pane().field(Tag::kAnimationDuration)->floatValue(), 300.0f);
    EXPECT_EQ(pane().colorModePopUp()->currentData().toInt(), OVBackground::kColorGradient);

    PlaybackClock clock;
    clock.SetEndTime(900);
    // Only the clock was told the new end; the field shows it without a further call to the pane.
    EXPECT_EQ(pane().field(Tag::kAnimationDuration)->floatValue(), 900.0f) << "the end marker moved";

    // The expected figures are the same frames in both units: the end at 900 is 15 seconds and the
    // start at 90 is 1.5 seconds, at 60 frames each. The start is shown in the geometry pane, so a
    // change of unit has to reach both panes.
    const struct
    {
        int units;
        const char* label;
        float duration;
        float start;
    } units[] = {{SpriteRulerUnits::kSeconds, "Seconds", 15.0f, 1.5f},
                 {SpriteRulerUnits::kTicks, "Ticks", 900, 90}};
    for (const auto& unit : units) {
        ASSERT_TRUE(SpriteRulerUnits::SetSpriteRulerUnits(unit.units));
        EXPECT_EQ(pane().durationUnits()->text(), unit.label);
        EXPECT_FLOAT_EQ(pane().field(Tag::kAnimationDuration)->floatValue(), unit.duration);
        EXPECT_FLOAT_EQ(inspector->geometryPane().timingControl(Tag::kStart)->floatValue(), unit.start);
    }
}

namespace {

// Images by extension, found in one folder: the document folder of the well's tests.
class ImageFolderServices : public ObjectServices
{
public:
    explicit ImageFolderServices(QString folder) : mFolder(std::move(folder)) {}
    // Goes by the suffix alone, in lower case, so "RED.PNG" counts as an image. The file need not
    // exist; that has to be checked elsewhere.
    int WhichFileKind(const QString& path) const override
    {
        const QString suffix = QFileInfo(path).suffix().toLower();
        return suffix == "png" || suffix == "tiff" ? kImageFile : kUnknownFile;
    }
    // An absolute path comes back unchanged; a relative one is taken to lie in the folder.
    QString GetAbsolutePathName(const QString& path) const override
    {
        return QDir::isAbsolutePath(path) ? path : QDir(mFolder).filePath(path);
    }

private:
    QString mFolder;
};

// Dropped files are kept where they are.
class PaneKeepingDropServices : public StageDropServices
{
public:
    int WhichFileKind(const QString& path) const override
    {
        // The kind does not depend on the folder, so a temporary object will do, and both services
        // agree on what an image is.
        return ImageFolderServices(QString()).WhichFileKind(path);
    }
    QString GetFinalPathName(const QString& path) const override { return path; }
};

// Adds to the stage pane fixture what the image well needs to load a picture: services that find
// and classify files, a media cache, texture limits, scripted alerts and a real picture on disk.
class BackgroundImageWellGLTest : public StagePaneGLTest
{
protected:
    void SetUp() override
    {
        StagePaneGLTest::SetUp();
        ObjectServices::install(&files);
        MediaCache::install(&cache);
        // Texture size limits are set by hand for the tests and put back to 0 in TearDown.
        ZTGLTexture::setSharedContextLimits(1024, 1024);
        StageDropServices::install(&drops);
        AlertService::setInstance(&alerts);
        picture = QImage(40, 30, QImage::Format_RGB32);
        picture.fill(Qt::red);
        picturePath = folder.filePath("red.png");
        picture.save(picturePath);
        // Comes last, so that the pane reads the background again with the services in place.
        pane().SetStageBackgroundOutlets();
    }
    void TearDown() override
    {
        // The texture is given up first, while the media cache is still installed and the
        // background still exists; the base TearDown destroys the background.
        background->EmptyTexture();
        AlertService::setInstance(nullptr);
        StageDropServices::install(nullptr);
        ZTGLTexture::setSharedContextLimits(0, 0);
        MediaCache::install(nullptr);
        StagePaneGLTest::TearDown();
    }
    ZTBackgroundImageView* well() const { return pane().imageWell(); }
    // Answers whether the well took the files.
    bool drop(const QStringList& paths)
    {
        QMimeData mime;
        QList<QUrl> urls;
        for (const QString& path : paths)
            urls << QUrl::fromLocalFile(path);
        mime.setUrls(urls);
        // Follows the order Qt uses for a real drag: the enter event comes first, and the drop is
        // sent only if the well accepted it. The highlight has to be on between the two and off
        // after the drop.
        QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &mime, Qt::LeftButton, {});
        QCoreApplication::sendEvent(well(), &enter);
        if (!enter.isAccepted())
            return false;
        EXPECT_TRUE(well()->highlighted());
        QDropEvent dropped(QPointF(5, 5), Qt::CopyAction, &mime, Qt::LeftButton, {});
        QCoreApplication::sendEvent(well(), &dropped);
        EXPECT_FALSE(well()->highlighted());
        return dropped.isAccepted();
    }
    // Encodes the fixture's 40 by 30 picture in memory, for the tests that paste it instead of
    // dropping its file.
    QByteArray pictureBytes(const char* format) const
    {
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        picture.save(&buffer, format);
        return bytes;
    }
    // Looks at the well as it is now, without waiting; for a picture that is still to appear use
    // wellShowsImage().
    bool wellIsEmpty() const { return well()->pixmap().isNull(); }
    // The picture is decoded in the background; the well shows it once it is.
    bool wellShowsImage() const
    {
        // Runs the event loop until the pixmap is there and gives up with false after 5 seconds.
        return QTest::qWaitFor([this] { return !well()->pixmap().isNull(); }, 5000);
    }

    // Has to stay ahead of the next two members: they are initialised from its path, and members
    // are initialised in the order of their declaration. It is also destroyed after them, which
    // removes the folder.
    QTemporaryDir temporary;
    QDir folder{temporary.path()};
    ImageFolderServices files{temporary.path()};
    DocumentMediaCache cache;
    PaneKeepingDropServices drops;
    ScriptedAlertService alerts;
    QImage picture;
    QString picturePath;
};

} // namespace

TEST_F(BackgroundImageWellGLTest, TakesOneImageFileDroppedAndLosesItOnDelete)
{
    EXPECT_TRUE(wellIsEmpty());
    const QString sound = folder.filePath("tune.wav");
    // Creates an empty file, so that the refusal below is due to its kind and not to its absence.
    QFile(sound).open(QIODevice::WriteOnly);
    EXPECT_FALSE(drop({picturePath, picturePath})) << "two files";
    EXPECT_FALSE(drop({sound})) << "not an image";
    // The suffix alone would pass as an image, so this refusal depends on the well looking for the
    // file itself.
    EXPECT_FALSE(drop({folder.filePath("gone.png")})) << "no such file";
    EXPECT_FALSE(background->IsTexture());

    ASSERT_TRUE(drop({picturePath}));
    EXPECT_TRUE(background->IsTexture());
    EXPECT_TRUE(wellShowsImage());
    EXPECT_TRUE(pane().imageFillPopUp()->isEnabled());
    EXPECT_TRUE(pane().optionsButton()->isEnabled());

    QKeyEvent del(QEvent::KeyPress, Qt::Key_Delete, Qt::NoModifier);
    // The key is sent straight to the well, so this test needs neither a shown window nor the
    // focus.
    QCoreApplication::sendEvent(well(), &del);
    EXPECT_FALSE(background->IsTexture());
    EXPECT_TRUE(wellIsEmpty());
    EXPECT_FALSE(pane().imageFillPopUp()->isEnabled());
}

// The options window of a picture that is gone shows nothing true: it closes with the picture.
TEST_F(BackgroundImageWellGLTest, RemovingThePictureClosesItsOptionsWindow)
{
    // Here the pane's callbacks open and close a real options window, so the test can see whether
    // the pane asks for the closing.
    OVWindowBackgroundOptions options(*background);
    StagePane::Services services;
    services.openBackgroundOptions = [&options] { options.OpenOptionWindow(); };
    services.closeBackgroundOptions = [&options] { options.CloseOptionWindow(); };
    pane().setServices(services);
    ASSERT_TRUE(drop({picturePath}));
    // The button is enabled only with a picture, which is why the drop comes first.
    pane().optionsButton()->click();
    ASSERT_TRUE(options.isVisible());

    QKeyEvent del(QEvent::KeyPress, Qt::Key_Delete, Qt::NoModifier);
    QCoreApplication::sendEvent(well(), &del);
    EXPECT_FALSE(background->IsTexture());
    EXPECT_FALSE(options.isVisible());
}

// A click on the well in the shown inspector leaves it the focus, so that a paste reaches it.
TEST_F(BackgroundImageWellGLTest, AClickFocusesTheWellForItsPasteAndTabKeys)
{
    QWidget& window = inspector->window();
    inspector->SelectTabViewWithTag(ZTInspector::kStagePane);
    window.show();
    window.activateWindow();
    // A widget has the keyboard focus only in an active window, so the click below would prove
    // nothing before this.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    QTest::mouseClick(well(), Qt::LeftButton);
    EXPECT_TRUE(well()->hasFocus());

    // Allocated with new because the clipboard takes ownership of the data.
    auto* data = new QMimeData;
    data->setData("image/png", pictureBytes("PNG"));
    QGuiApplication::clipboard()->setMimeData(data);
    QTest::keyClick(well(), Qt::Key_V, Qt::ControlModifier);
    EXPECT_TRUE(background->IsTexture());
    EXPECT_TRUE(wellShowsImage());

    // With a picture, Tab goes on to the duration and Shift-Tab back to the stage height.
    QTest::keyClick(well(), Qt::Key_Tab);
    // The focus lands on the text field inside the slider control and not on the control itself,
    // so that inner widget is what is compared.
    EXPECT_EQ(QApplication::focusWidget(), static_cast<QWidget*>(pane().field(Tag::kAnimationDuration)->field()));
    // Tab took the focus away; the well needs it back before the other direction can be tried.
    QTest::mouseClick(well(), Qt::LeftButton);
    QTest::keyClick(well(), Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(QApplication::focusWidget(), static_cast<QWidget*>(pane().field(Tag::kStageHeight)->field()));
    window.hide();
}

TEST_F(BackgroundImageWellGLTest, ItsContextMenuOffersTheEditsItCanDoAndDoesThemOnceClosed)
{
    auto* data = new QMimeData;
    data->setData("image/png", pictureBytes("PNG"));
    QGuiApplication::clipboard()->setMimeData(data);
    // Builds a new menu at each call, since the enabled entries depend on the background at that
    // moment: "Delete" appears only once there is a picture.
    const auto enabledTitles = [this] {
        QStringList titles;
        const std::unique_ptr<QMenu> menu = well()->makeEditMenu();
        for (const QAction* action : menu->actions()) {
            if (action->isEnabled() && !action->isSeparator())
                titles << action->text();
        }
        return titles;
    };
    EXPECT_EQ(enabledTitles(), (QStringList{"Paste", "Choose File…"}));

    // The menu is destroyed when this returns, before the chosen edit has been carried out. The
    // edit therefore must not depend on the menu still being there.
    const auto trigger = [this](const QString& title) {
        const std::unique_ptr<QMenu> menu = well()->makeEditMenu();
        for (QAction* action : menu->actions()) {
            if (action->text() == title)
                action->trigger();
        }
    };
    trigger("Paste");
    EXPECT_FALSE(background->IsTexture()) << "not while the menu is open";
    // The edit runs from the event loop, which this wait keeps going for up to one second.
    EXPECT_TRUE(QTest::qWaitFor([this] { return background->IsTexture(); }, 1000));
    EXPECT_EQ(enabledTitles(), (QStringList{"Paste", "Delete", "Choose File…"}));
    trigger("Delete");
    EXPECT_TRUE(QTest::qWaitFor([this] { return !background->IsTexture(); }, 1000));
}

TEST_F(BackgroundImageWellGLTest, APastedPictureIsKeptInTheDocumentFolderUnderAFreeName)
{
    // Offers a file and its picture data together, as a copied file may. The answer is empty, so
    // the file name takes precedence over the picture.
    QMimeData fileFirst;
    fileFirst.setUrls({QUrl::fromLocalFile(picturePath)});
    fileFirst.setData("image/png", pictureBytes("PNG"));
    EXPECT_TRUE(ZTBackgroundImageView::pastedPictureData(&fileFirst).isEmpty())
        << "a file name offered first";

    QMimeData pictureOnly;
    pictureOnly.setData("image/png", pictureBytes("PNG"));
    const QByteArray data = ZTBackgroundImageView::pastedPictureData(&pictureOnly);
    ASSERT_FALSE(data.isEmpty());
    // The data went in as PNG but is kept as a TIFF file of the same 40 by 30 size, under a fixed
    // name that gets "_1" when it is already taken.
    ASSERT_TRUE(well()->pastePicture(data));
    EXPECT_TRUE(QFileInfo(folder.filePath("PastedGraphic.tiff")).isFile());
    EXPECT_EQ(QImage(folder.filePath("PastedGraphic.tiff")).size(), QSize(40, 30));
    EXPECT_TRUE(background->IsTexture());
    EXPECT_TRUE(wellShowsImage());
    ASSERT_TRUE(well()->pastePicture(data));
    EXPECT_TRUE(QFileInfo(folder.filePath("PastedGraphic_1.tiff")).isFile()) << "the first is not replaced";

    // The answer is laid down before the paste, because the failing paste raises its alert during
    // the call.
    alerts.answerAlert(0);
    EXPECT_FALSE(well()->pastePicture(QByteArray("not a picture at all")));
    ASSERT_EQ(alerts.alerts().size(), 1u);
    EXPECT_EQ(alerts.alerts().front().title, "Cannot paste the picture:");
}

// An end frame past what a float holds exactly (2^24) is typed, stepped and shown to the frame, in both
// time units.
TEST_F(StagePaneGLTest, ALongDurationKeepsEveryFrame)
{
    PlaybackClock clock;
    clock.setUndoManager(&undoManager);
    // The fields work on the global clock, so the local one takes its place for the test. The
    // earlier pointer has to be put back before the local clock goes out of scope.
    PlaybackClock* const savedClock = std::exchange(gPlaybackClock, &clock);
    inspector->SelectTabViewWithTag(ZTInspector::kStagePane);
    OVSlider* duration = pane().field(Tag::kAnimationDuration);
    ZTInspectorField* field = duration->field();
    // Selecting all first makes the typed text replace the old value, and Return commits it.
    const auto type = [this, field](const char* text) {
        field->selectAll();
        QTest::keyClicks(field, text);
        QTest::keyClick(field, Qt::Key_Return);
        endEvent();
    };

    // Above 2^24 a float can hold only every second whole number: 20000001 would turn into
    // 20000000 if it passed through one anywhere on the way.
    type("20000001");
    EXPECT_EQ(gEndTime, 20000001);
    EXPECT_EQ(field->text(), "20000001");
    // This is 2^25 - 1, which a float would round up to 33554432. A step of one frame from the
    // rounded value would miss the end expected below.
    clock.SetEndTime(33554431);
    endEvent();
    EXPECT_EQ(field->text(), "33554431");
    // The step is enclosed by the start and end of a mouse press, as when the arrow is clicked;
    // the undo below then takes back exactly that one frame.
    duration->mouseDownNoDoubleClick();
    duration->arrow()->step(+1, Qt::NoModifier);
    duration->EndMouseDown();
    endEvent();
    EXPECT_EQ(gEndTime, 33554432) << "one arrow step is one frame";
    ASSERT_TRUE(undoManager.undo());
    EXPECT_EQ(gEndTime, 33554431);
    clock.SetEndTime(PlaybackClock::kMaxEndTime);
    EXPECT_EQ(field->text(), QString::number(PlaybackClock::kMaxEndTime))
        << "every end frame a document keeps";

    ASSERT_TRUE(SpriteRulerUnits::SetSpriteRulerUnits(SpriteRulerUnits::kSeconds));
    // In seconds, 333333.35 times 60 is 20000001. The end stood at the clock's maximum just
    // before, so this frame can only come from the typed text, and the field has to keep both
    // decimals.
    type("333333.35");
    EXPECT_EQ(gEndTime, 20000001);
    EXPECT_EQ(field->text(), "333333.35");
    gPlaybackClock = savedClock;
}

// The master volume and the sample count come from the preferences file: what it holds is taken within
// what the slider and the pop-up offer, and the globals agree with what the controls show.
TEST_F(StagePaneGLTest, StoredVolumeAndSamplesOutsideTheirRangesAreBroughtIn)
{
    // Values beyond either end go to the nearer end: -5 becomes 0 and 1e30 becomes 255. A NaN is
    // neither below nor above a limit, so ordinary range checks could let it through; the expected
    // volume for it is 255.
    const struct
    {
        float stored;
        float taken;
    } volumes[] = {{std::nanf(""), 255}, {-5, 0}, {1e30f, 255}, {-INFINITY, 0}, {128.5f, 128.5f}};
    for (const auto& volume : volumes) {
        pane().SetMasterVolumeSlider(volume.stored);
        EXPECT_EQ(gMasterVolume, volume.taken) << volume.stored;
        // The slider holds whole numbers, so for 128.5 it stands at 128 while the global keeps the
        // fraction.
        EXPECT_EQ(pane().masterVolumeSlider()->value(), int(volume.taken)) << volume.stored;
    }
    // Only agreement is asked for: whichever offered count the pop-up settles on for such a value,
    // the global must hold the same one.
    for (const int stored : {64, -3, 0, 3}) {
        pane().SetAntialiasPopUp(stored);
        EXPECT_EQ(gAntialiasSamples, pane().antialiasPopUp()->currentData().toInt()) << stored;
    }
    // A count that the pop-up does offer is taken as it is.
    pane().SetAntialiasPopUp(4);
    EXPECT_EQ(gAntialiasSamples, 4);
}
