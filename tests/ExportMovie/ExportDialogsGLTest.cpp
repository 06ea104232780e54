// The export dialogs as the user fills them: what they show of stored settings, the path they write to and
// the question before files already there are replaced.
#include "Export/FrameExportSettings.h"
#include "Export/MovieExportSettings.h"
#include "ExportMovie/ExportMovieDialog.h"
#include "ExportMovie/ExportPictureDialog.h"
#include "Platform/Media/MovieCodecTable.h"
#include "ScopedAlertService.h"
#include "ScriptedAlertService.h"
#include "WidgetTestEnvironment.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QSpinBox>
#include <QTemporaryDir>

namespace {

auto* const gExportDialogsEnvironment = ::testing::AddGlobalTestEnvironment(new WidgetTestEnvironment);

MovieExportSettings movieSettings()
{
    return MovieExportSettings::fromPreferences(Dict(), 0, 100, QSize(64, 40));
}

bool showsText(const QWidget& dialog, const QString& text)
{
    for (const QLabel* label : dialog.findChildren<QLabel*>())
        if (label->text().contains(text))
            return true;
    return false;
}

// A code no codec answers is said to be unknown, and a blur count the pop-up does not offer is shown as it
// is and exported as shown.
TEST(ExportDialogsTest, StoredSettingsAreShownAsTheyAre)
{
    MovieExportSettings settings = movieSettings();
    settings.codec = MovieCodecTable::FourCharCode("rle ");
    settings.framesPerSecond = 30.0f;
    settings.motionBlurFrames = 3;
    ExportMovieDialog movie(settings, "/tmp/Spin.mov", 100, QSize(64, 40), nullptr);
    EXPECT_TRUE(showsText(movie, "Codec unknown"));
    const auto* blur = movie.findChild<QComboBox*>("motionBlurPopUp");
    ASSERT_TRUE(blur);
    EXPECT_EQ(blur->currentText(), "3 frames");
    EXPECT_EQ(movie.settings().motionBlurFrames, 3);

    FrameExportSettings frames;
    frames.motionBlurFrames = 16;
    ExportPictureDialog picture(frames, "/tmp/Walk", 0, 100, QSize(64, 40), nullptr);
    const auto* frameBlur = picture.findChild<QComboBox*>("motionBlurPopUp");
    ASSERT_TRUE(frameBlur);
    EXPECT_EQ(frameBlur->currentText(), "16 frames");
    EXPECT_EQ(frameBlur->count(), 5);
    EXPECT_EQ(picture.settings().motionBlurFrames, 16);
}

// However long the animation, the range fields hold its frames: a range near its end is shown and exported
// as stored.
TEST(ExportDialogsTest, TheRangeFieldsHoldTheFramesOfAVeryLongAnimation)
{
    const int endTime = 300000000;
    MovieExportSettings movieRange = movieSettings();
    movieRange.range = MovieExportSettings::kFrameRange;
    movieRange.fromFrame = 1000;
    movieRange.toFrame = 299999999;
    ExportMovieDialog movie(movieRange, "/tmp/Spin.mov", endTime, QSize(64, 40), nullptr);
    EXPECT_EQ(movie.settings().fromFrame, 1000);
    EXPECT_EQ(movie.settings().toFrame, 299999999);

    FrameExportSettings frameRange;
    frameRange.range = FrameExportSettings::kFrameRange;
    frameRange.fromFrame = 1000;
    frameRange.toFrame = 299999999;
    ExportPictureDialog picture(frameRange, "/tmp/Walk", 250000000, endTime, QSize(64, 40), nullptr);
    EXPECT_EQ(picture.settings().fromFrame, 1000);
    EXPECT_EQ(picture.settings().toFrame, 299999999);
}

// Choosing all frames (or the current one) shows their frames in the range fields; choosing the range again
// shows the range stored or typed before, not the frames of the other choice.
TEST(ExportDialogsTest, TheRangeComesBackWhenItIsChosenAgain)
{
    MovieExportSettings movieRange = movieSettings();
    movieRange.range = MovieExportSettings::kFrameRange;
    movieRange.fromFrame = 20;
    movieRange.toFrame = 30;
    ExportMovieDialog movie(movieRange, "/tmp/Spin.mov", 100, QSize(64, 40), nullptr);
    auto movieRadios = movie.findChildren<QRadioButton*>();
    ASSERT_EQ(movieRadios.size(), 2);
    auto* movieFields = movie.findChildren<QSpinBox*>().first();
    movieFields->setValue(25);
    movieRadios[0]->setChecked(true);
    EXPECT_EQ(movie.settings().fromFrame, 0);
    EXPECT_EQ(movie.settings().toFrame, 100);
    movieRadios[1]->setChecked(true);
    EXPECT_EQ(movie.settings().fromFrame, 25);
    EXPECT_EQ(movie.settings().toFrame, 30);

    FrameExportSettings frameRange;
    frameRange.range = FrameExportSettings::kFrameRange;
    frameRange.fromFrame = 20;
    frameRange.toFrame = 30;
    ExportPictureDialog picture(frameRange, "/tmp/Walk", 42, 100, QSize(64, 40), nullptr);
    auto pictureRadios = picture.findChildren<QRadioButton*>();
    ASSERT_EQ(pictureRadios.size(), 3);
    for (QRadioButton* other : {pictureRadios[0], pictureRadios[1]}) {
        other->setChecked(true);
        pictureRadios[2]->setChecked(true);
        EXPECT_EQ(picture.settings().fromFrame, 20) << other->text().toStdString();
        EXPECT_EQ(picture.settings().toFrame, 30) << other->text().toStdString();
    }
}

// A movie path typed without its extension gets it; a file already there is replaced only when the user says
// so.
TEST(ExportDialogsTest, ATypedMoviePathGetsItsExtensionAndAsksBeforeReplacing)
{
    QTemporaryDir dir;
    ScriptedAlertService alerts;
    ScopedAlertService scope(alerts);
    ExportMovieDialog dialog(movieSettings(), dir.filePath("Spin Movie.mov"), 100, QSize(64, 40), nullptr);
    auto* field = dialog.findChild<QLineEdit*>("exportPathField");
    ASSERT_TRUE(field);
    field->setText(dir.filePath("Spin"));
    EXPECT_EQ(dialog.path(), dir.filePath("Spin.mov"));

    dialog.accept();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_TRUE(alerts.alerts().empty());

    QFile(dir.filePath("Spin.mov")).open(QIODevice::WriteOnly);
    dialog.setResult(QDialog::Rejected);
    alerts.answerAlert("Cancel");
    dialog.accept();
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    ASSERT_EQ(alerts.alerts().size(), 1u);
    EXPECT_TRUE(alerts.alerts()[0].text.contains("“Spin.mov” already exists"))
        << alerts.alerts()[0].text.toStdString();
    alerts.answerAlert("Replace");
    dialog.accept();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
}

// A name typed without a folder, or with one relative to it, is written in the folder the field showed,
// never in the folder the program runs in.
TEST(ExportDialogsTest, APathTypedWithoutAFolderStaysInTheFolderShown)
{
    QTemporaryDir dir;
    ExportMovieDialog movie(movieSettings(), dir.filePath("Spin Movie.mov"), 100, QSize(64, 40), nullptr);
    ExportPictureDialog picture(FrameExportSettings(), dir.filePath("Spin"), 0, 100, QSize(64, 40), nullptr);
    auto* movieField = movie.findChild<QLineEdit*>("exportPathField");
    auto* pictureField = picture.findChild<QLineEdit*>("exportPathField");
    ASSERT_TRUE(movieField && pictureField);
    const struct
    {
        const char* typed;
        QString movie;
        QString picture;
    } cases[] = {{"Walk", dir.filePath("Walk.mov"), dir.filePath("Walk")},
                 {" Takes/Walk ", dir.filePath("Takes/Walk.mov"), dir.filePath("Takes/Walk")},
                 {"/tmp/Walk", "/tmp/Walk.mov", "/tmp/Walk"}};
    for (const auto& c : cases) {
        movieField->setText(c.typed);
        pictureField->setText(c.typed);
        EXPECT_EQ(movie.path().toStdString(), c.movie.toStdString());
        EXPECT_EQ(picture.basePath().toStdString(), c.picture.toStdString());
    }
}

// A folder typed with its separator is not made a hidden movie named by the extension alone: the dialog
// asks for a name and stays open.
TEST(ExportDialogsTest, AFolderTypedAsTheMovieAsksForAName)
{
    QTemporaryDir dir;
    ScriptedAlertService alerts;
    ScopedAlertService scope(alerts);
    ExportMovieDialog dialog(movieSettings(), dir.filePath("Spin Movie.mov"), 100, QSize(64, 40), nullptr);
    auto* field = dialog.findChild<QLineEdit*>("exportPathField");
    ASSERT_TRUE(field);
    field->setText(dir.path() + "/");
    alerts.answerAlert(0);
    dialog.accept();
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    ASSERT_EQ(alerts.alerts().size(), 1u);
    EXPECT_EQ(alerts.alerts()[0].text, "Please type a name for the movie.");
    EXPECT_FALSE(QFileInfo::exists(dir.filePath(".mov")));
}

// An image sequence asks when a file it would write is there already, and only then: files of other
// numbers or names are left alone.
TEST(ExportDialogsTest, AnImageSequenceAsksBeforeReplacingItsFiles)
{
    QTemporaryDir dir;
    ScriptedAlertService alerts;
    ScopedAlertService scope(alerts);
    FrameExportSettings settings;
    settings.format = ImageSequenceFormat::fromTag(ImageSequenceFormat::kPNG);
    settings.counterDigitsTag = 3;
    settings.range = FrameExportSettings::kFrameRange;
    settings.fromFrame = 10;
    settings.toFrame = 20;
    for (const char* name : {"Walk_009.png", "Walk_21.png", "Walk_015.jpg", "Run_015.png"})
        QFile(dir.filePath(name)).open(QIODevice::WriteOnly);
    ExportPictureDialog dialog(settings, dir.filePath("Walk"), 0, 100, QSize(64, 40), nullptr);
    dialog.accept();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_TRUE(alerts.alerts().empty());

    QFile(dir.filePath("Walk_020.png")).open(QIODevice::WriteOnly);
    dialog.setResult(QDialog::Rejected);
    alerts.answerAlert("Cancel");
    dialog.accept();
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    ASSERT_EQ(alerts.alerts().size(), 1u);
    EXPECT_TRUE(alerts.alerts()[0].text.contains("Walk_020.png")) << alerts.alerts()[0].text.toStdString();
}

} // namespace
