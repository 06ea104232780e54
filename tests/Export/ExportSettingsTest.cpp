#include "Export/ExportFramePlan.h"
#include "Export/ExportInputCheck.h"
#include "Export/FrameExportSettings.h"
#include "Export/MovieExportSettings.h"
#include "Platform/Media/MovieCodecTable.h"
#include "Platform/Media/MovieFileWriter.h"
#include "ScopedAlertService.h"
#include "ScriptedAlertService.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>

#include <cmath>
#include <limits>

namespace {

using MovieCodecTable::FourCharCode;

TEST(ExportSettingsTest, FourCharacterCodesNameFFmpegEncoders)
{
    struct Case
    {
        std::uint32_t code;
        const char* encoder;
    };
    const Case cases[] = {{FourCharCode("avc1"), "libx264"}, {FourCharCode("mp4v"), "mpeg4"},
                          {FourCharCode("jpeg"), "mjpeg"},   {FourCharCode("png "), "png"},
                          {FourCharCode("SVQ3"), "libx264"}, {FourCharCode("raw "), "rawvideo"},
                          {FourCharCode("apcn"), "prores"}};
    for (const Case& c : cases)
        EXPECT_STREQ(MovieCodecTable::codecOfCode(c.code).encoder, c.encoder)
            << MovieCodecTable::FourCharString(c.code).toStdString();
    EXPECT_EQ(MovieCodecTable::FourCharString(FourCharCode("png ")), "png ");
    EXPECT_EQ(FourCharCode("SVQ3"), 0x53565133u);
}

// The dialog names the codec a code is written with; a code it has no codec for is said to be unknown rather
// than shown as the codec that stands in for it.
TEST(ExportSettingsTest, CodecWords)
{
    EXPECT_EQ(MovieCodecTable::GetCodecNameFromTag(FourCharCode("mp4v")), "MPEG-4 Video");
    EXPECT_EQ(MovieCodecTable::GetCodecNameFromTag(FourCharCode("SVQ3")), "H.264");
    EXPECT_EQ(MovieCodecTable::GetCodecNameFromTag(FourCharCode("rle ")), "Codec unknown");
    EXPECT_EQ(MovieCodecTable::GetCodecNameFromTag(0), "Codec unknown");
}

TEST(ExportSettingsTest, QualityWords)
{
    EXPECT_EQ(MovieCodecTable::GetQualityString(0), "Least");
    EXPECT_EQ(MovieCodecTable::GetQualityString(383), "Low");
    EXPECT_EQ(MovieCodecTable::GetQualityString(512), "Medium");
    EXPECT_EQ(MovieCodecTable::GetQualityString(768), "High");
    EXPECT_EQ(MovieCodecTable::GetQualityString(1023), "Best");
}

TEST(ExportSettingsTest, MovieSettingsFromSeededPreferencesAndBack)
{
    Dict preferences{{"exportMovieCompressionCodec", Value(qint64(FourCharCode("SVQ3")))},
                     {"exportMovieSpatialQuality", 1023},
                     {"exportMovieWichFrames", 2},
                     {"exportMovieFromFrame", 900},
                     {"exportMovieToFrame", 950},
                     {"exportMovieFPS", 30.0},
                     {"exportMovieMotionBlurFrames", 4},
                     {"exportMovieKeyFrameRate", 30},
                     {"exportMovieDataRate", 716800},
                     {"exportMovieWidth", 513},
                     {"exportMovieHeight", 321}};
    const MovieExportSettings settings =
        MovieExportSettings::fromPreferences(preferences, 10, 800, QSize(640, 400));
    // A range outside the document gives the whole animation.
    EXPECT_EQ(settings.fromFrame, 0);
    EXPECT_EQ(settings.toFrame, 800);
    EXPECT_EQ(settings.usedSubFrames(), 4);
    // H.264 pictures are 4:2:0: odd sides are made even.
    EXPECT_EQ(settings.writtenSize(), QSize(514, 322));

    Dict stored;
    settings.storeInto(stored);
    const MovieExportSettings again = MovieExportSettings::fromPreferences(stored, 10, 800, QSize(640, 400));
    EXPECT_EQ(again.codec, settings.codec);
    EXPECT_EQ(again.dataRate, 716800);
    EXPECT_FLOAT_EQ(again.framesPerSecond, 30.0f);
    EXPECT_TRUE(stored.contains(MovieExportSettings::kCompressionDialogSettings));
}

// Whatever size the user enters, every codec offered writes the movie: a codec that cannot encode odd sides
// gets them made even instead of refusing the movie.
TEST(ExportSettingsTest, EveryCodecWritesAMovieOfAnySizeEntered)
{
    QTemporaryDir folder;
    for (const MovieCodecTable::Codec& codec : MovieCodecTable::availableCodecs()) {
        for (const QSize entered : {QSize(1, 1), QSize(17, 9), QSize(64, 41)}) {
            MovieExportSettings settings = MovieExportSettings::fromPreferences(Dict(), 0, 100, entered);
            settings.codec = codec.code;
            const QSize size = settings.writtenSize();
            MovieFileWriter movie;
            QString error;
            const MovieFileWriter::Video video{codec.code, size, 30.0, 512, 10, 0};
            bool written = movie.open(folder.filePath("Size.mov"), video, {}, &error);
            const std::vector<std::uint8_t> pixels(size_t(size.width() * size.height() * 4), 100);
            written = written && movie.exportFrame(pixels.data(), size, &error) && movie.finish(&error);
            EXPECT_TRUE(written) << codec.encoder << " at " << entered.width() << " x " << entered.height()
                                 << ": " << error.toStdString();
            EXPECT_LE(size.width() - entered.width(), 1);
            EXPECT_LE(size.height() - entered.height(), 1);
        }
    }
}

TEST(ExportSettingsTest, StoredCompressionSettingsWinOverTheMovieKeys)
{
    Dict preferences{{"exportMovieFPS", 60.0},
                     {"exportMovieCompressionCodec", Value(qint64(FourCharCode("SVQ3")))}};
    preferences.set(
        MovieExportSettings::kCompressionDialogSettings,
        Dict{{"codec", Value(qint64(FourCharCode("png ")))}, {"framesPerSecond", 24.0}, {"quality", 5000}});
    const MovieExportSettings settings =
        MovieExportSettings::fromPreferences(preferences, 0, 100, QSize(64, 40));
    EXPECT_EQ(settings.codec, FourCharCode("png "));
    EXPECT_FLOAT_EQ(settings.framesPerSecond, 24.0f);
    EXPECT_EQ(settings.quality, 1023);
    // Without keys, the stage's size.
    EXPECT_EQ(settings.writtenSize(), QSize(64, 40));
}

// Compression values read back are what the compression dialog can show and the movie can run at: a rate
// that is no number, infinite or beyond the dialog falls back to 60, and the key-frame interval and the
// data rate stay within the dialog's limits, whether they come from the movie keys or the stored settings.
TEST(ExportSettingsTest, StrangeCompressionValuesAreReadWithinTheDialogsLimits)
{
    const double inf = std::numeric_limits<double>::infinity();
    struct Case
    {
        const char* what;
        Value rate;
        std::int64_t keyFrames;
        std::int64_t dataRate;
        float expectedRate;
        int expectedKeyFrames;
        long expectedDataRate;
    };
    const Case cases[] = {
        {"kept", 29.97, 30, 716800, 29.97f, 30, 716800},
        {"infinite", inf, 0, -5, 60.0f, 1, 0},
        {"no number", std::nan(""), 1LL << 40, 1LL << 62, 60.0f, 10000, MovieExportSettings::kMaxDataRate},
        {"too large for a float", 1e300, 30, 0, 60.0f, 30, 0},
        {"beyond the dialog", 100000.0, 30, 0, 60.0f, 30, 0},
        {"below one", 0.5, 30, 0, 60.0f, 30, 0},
        {"negative", -24.0, 30, 0, 60.0f, 30, 0},
        {"infinite text", "inf", 30, 0, 60.0f, 30, 0},
    };
    for (const Case& c : cases) {
        const Dict keys{{"exportMovieFPS", c.rate},
                        {"exportMovieKeyFrameRate", Value(qint64(c.keyFrames))},
                        {"exportMovieDataRate", Value(qint64(c.dataRate))}};
        Dict stored;
        stored.set(MovieExportSettings::kCompressionDialogSettings,
                   Dict{{"framesPerSecond", c.rate},
                        {"keyFrameRate", Value(qint64(c.keyFrames))},
                        {"dataRate", Value(qint64(c.dataRate))}});
        for (const Dict& preferences : {keys, stored}) {
            const MovieExportSettings settings =
                MovieExportSettings::fromPreferences(preferences, 0, 100, QSize(64, 40));
            EXPECT_FLOAT_EQ(settings.framesPerSecond, c.expectedRate) << c.what;
            EXPECT_EQ(settings.keyFrameRate, c.expectedKeyFrames) << c.what;
            EXPECT_EQ(settings.dataRate, c.expectedDataRate) << c.what;
        }
    }
}

TEST(ExportSettingsTest, FrameSettingsRangesAndBlurAtSixty)
{
    Dict preferences{{"exportFrameWichFrames", 0},
                     {"exportFrameFPS", 60.0},
                     {"exportFrameFormat", "PNG"},
                     {"exportFrameMotionBlurFrames", 8}};
    FrameExportSettings settings = FrameExportSettings::fromPreferences(preferences, 42, 800);
    EXPECT_EQ(settings.firstFrame(42), 42);
    EXPECT_EQ(settings.lastFrame(42, 800), 42);
    EXPECT_EQ(settings.usedSubFrames(), 1);
    EXPECT_EQ(settings.format.extension, ".png");
    settings.range = FrameExportSettings::kAllFrames;
    EXPECT_EQ(settings.lastFrame(42, 800), 800);

    Dict stored;
    settings.storeInto(stored);
    EXPECT_EQ(stored.getString("exportFrameFormat"), "PNG");
    EXPECT_EQ(stored.getInt("exportFrameMotionBlurFrames"), 8);
}

// The counter's digits come back as chosen; without a stored choice, or with one no pop-up item has, as many
// as the last frame.
TEST(ExportSettingsTest, TheCounterDigitsAreKept)
{
    EXPECT_EQ(FrameExportSettings::fromPreferences(Dict(), 0, 800).counterDigitsTag, 8);
    FrameExportSettings settings;
    settings.counterDigitsTag = 3;
    Dict stored;
    settings.storeInto(stored);
    EXPECT_EQ(FrameExportSettings::fromPreferences(stored, 0, 800).counterDigitsTag, 3);
    for (const int strange : {0, -4, 99}) {
        stored.set("exportFrameCounterDigits", strange);
        const int tag = FrameExportSettings::fromPreferences(stored, 0, 800).counterDigitsTag;
        EXPECT_TRUE(tag >= 1 && tag <= 8) << strange;
    }
}

} // namespace

namespace {

TEST(ExportSettingsTest, DialogChecksInTheirOrder)
{
    struct Case
    {
        int width, height, from, to;
        double rate;
        std::optional<ExportInputCheck::Failure> failure;
    };
    const Case cases[] = {
        {512, 320, 0, 800, 30.0, std::nullopt},
        {0, 0, -1, 900, 0.0, ExportInputCheck::kWidth},
        {512, 0, -1, 900, 0.0, ExportInputCheck::kHeight},
        {512, 320, -1, 900, 0.0, ExportInputCheck::kNegativeFrom},
        {512, 320, 0, 900, 0.0, ExportInputCheck::kToPastTheEnd},
        {512, 320, 10, 5, 0.0, ExportInputCheck::kFromPastTo},
        {512, 320, 0, 800, 0.5, ExportInputCheck::kFrameRate},
        {512, 320, 0, 800, std::numeric_limits<double>::infinity(), ExportInputCheck::kFrameRate},
        {512, 320, 0, 800, std::nan(""), ExportInputCheck::kFrameRate},
        {512, 320, 7, 7, 60.0, std::nullopt},
    };
    for (const Case& c : cases) {
        const auto problem = ExportInputCheck::check(c.width, c.height, c.from, c.to, 800, c.rate);
        EXPECT_EQ(problem.has_value(), c.failure.has_value()) << c.width << " " << c.from << "-" << c.to;
        if (problem && c.failure) {
            EXPECT_EQ(problem->failure, *c.failure);
        }
    }
    EXPECT_EQ(ExportInputCheck::check(0, 1, 0, 1, 800, 60)->title, "Set Width:");
}

} // namespace

namespace {

// Both dialogs ask through their settings: a movie runs its range or everything, an image sequence may run
// the current frame; each names its own missing place to write to, after every other check.
TEST(ExportSettingsTest, DialogRequestsComeFromTheSettingsAndNeedAPlace)
{
    MovieExportSettings movie = MovieExportSettings::fromPreferences(Dict(), 0, 800, QSize(64, 40));
    movie.framesPerSecond = 30.0f;
    const ExportInputCheck::Request all = movie.request(800, "/tmp/a.mov");
    EXPECT_EQ(all.from, 0);
    EXPECT_EQ(all.to, 800);
    EXPECT_FALSE(ExportInputCheck::check(all));
    movie.range = MovieExportSettings::kFrameRange;
    movie.fromFrame = 10;
    movie.toFrame = 900;
    EXPECT_EQ(ExportInputCheck::check(movie.request(800, "/tmp/a.mov"))->failure,
              ExportInputCheck::kToPastTheEnd);
    movie.toFrame = 20;
    const auto noMovie = ExportInputCheck::check(movie.request(800, QString()));
    ASSERT_TRUE(noMovie);
    EXPECT_EQ(noMovie->failure, ExportInputCheck::kNoPath);
    EXPECT_EQ(noMovie->title, "Export Movie:");

    FrameExportSettings frames;
    frames.range = FrameExportSettings::kCurrentFrame;
    const ExportInputCheck::Request current = frames.request(42, 800, QString());
    EXPECT_EQ(current.from, 42);
    EXPECT_EQ(current.to, 42);
    const auto noBase = ExportInputCheck::check(current);
    ASSERT_TRUE(noBase);
    EXPECT_EQ(noBase->failure, ExportInputCheck::kNoPath);
    EXPECT_EQ(noBase->title, "Export Frame:");
    frames.width = 0;
    EXPECT_EQ(ExportInputCheck::check(frames.request(42, 800, QString()))->failure, ExportInputCheck::kWidth);
}

TEST(ExportSettingsTest, AProblemIsToldOnceWithABeep)
{
    ScriptedAlertService alerts;
    ScopedAlertService scope(alerts);
    FrameExportSettings frames;
    EXPECT_FALSE(ExportInputCheck::tellProblem(frames.request(0, 800, "/tmp/Walk")));
    EXPECT_EQ(alerts.beepCount(), 0);
    alerts.answerAlert(0);
    EXPECT_EQ(ExportInputCheck::tellProblem(frames.request(0, 800, QString())), ExportInputCheck::kNoPath);
    EXPECT_EQ(alerts.beepCount(), 1);
    ASSERT_EQ(alerts.alerts().size(), 1u);
    EXPECT_EQ(alerts.alerts()[0].text, "Please choose the name of the files.");
    EXPECT_EQ(alerts.alerts()[0].buttons, QStringList{"OK"});
}

// Where the files go is checked before the dialog closes, under the dialog's own title: a folder that is not
// there (or a file in its place) would otherwise fail on every frame.
TEST(ExportSettingsTest, TheDestinationFolderMustExist)
{
    QTemporaryDir dir;
    QFile(dir.filePath("plain")).open(QIODevice::WriteOnly);
    struct Case
    {
        ExportInputCheck::Kind kind;
        QString path;
        const char* title;
    };
    const Case cases[] = {
        {ExportInputCheck::kMovie, dir.filePath("Spin.mov"), nullptr},
        {ExportInputCheck::kImageSequence, dir.filePath("Walk"), nullptr},
        {ExportInputCheck::kMovie, dir.filePath("missing/Spin.mov"), "Export Movie:"},
        {ExportInputCheck::kImageSequence, dir.filePath("missing/deeper/Walk"), "Export Frame:"},
        {ExportInputCheck::kImageSequence, dir.filePath("plain/Walk"), "Export Frame:"},
    };
    for (const Case& c : cases) {
        ExportInputCheck::Request request{c.kind, 64, 40, 0, 10, 800, 30.0, c.path};
        const auto problem = ExportInputCheck::check(request);
        ASSERT_EQ(problem.has_value(), c.title != nullptr) << c.path.toStdString();
        if (!problem)
            continue;
        EXPECT_EQ(problem->failure, ExportInputCheck::kNoFolder);
        EXPECT_EQ(problem->title, c.title);
        EXPECT_TRUE(problem->message.contains(QDir::toNativeSeparators(QFileInfo(c.path).absolutePath())))
            << problem->message.toStdString();
    }
}

// The place asked for must name a file that can be made: not a folder (the export would run to its end and
// then find it cannot put its file there), not a folder's path with no name, and not a name longer than a
// file system takes (every image of a sequence would fail).
TEST(ExportSettingsTest, TheDestinationMustNameAFile)
{
    QTemporaryDir dir;
    QDir(dir.path()).mkdir("Takes.mov");
    QDir(dir.path()).mkdir("Frames");
    const QString longName(250, QLatin1Char('w'));
    FrameExportSettings frames;
    frames.range = FrameExportSettings::kAllFrames;
    struct Case
    {
        const char* what;
        ExportInputCheck::Request request;
        const char* told;
    };
    const Case cases[] = {
        {"a movie", {ExportInputCheck::kMovie, 64, 40, 0, 10, 800, 30.0, dir.filePath("Spin.mov")}, nullptr},
        {"a movie named as a folder",
         {ExportInputCheck::kMovie, 64, 40, 0, 10, 800, 30.0, dir.filePath("Takes.mov")},
         "is a folder"},
        {"a folder's path with no name",
         {ExportInputCheck::kMovie, 64, 40, 0, 10, 800, 30.0, dir.path() + "/"},
         "Please type a name for the movie."},
        {"files named as a folder", frames.request(0, 800, dir.filePath("Frames")), "is a folder"},
        {"files in a folder with no name", frames.request(0, 800, dir.path() + "/"),
         "Please type a name for the files."},
        {"a movie of a long name",
         {ExportInputCheck::kMovie, 64, 40, 0, 10, 800, 30.0, dir.filePath(longName + ".mov")},
         nullptr},
        {"a movie of a name too long",
         {ExportInputCheck::kMovie, 64, 40, 0, 10, 800, 30.0, dir.filePath(longName + "wwwwww.mov")},
         "too long"},
        {"files whose numbered names are too long", frames.request(0, 800, dir.filePath(longName)),
         "too long"},
    };
    for (const Case& c : cases) {
        const auto problem = ExportInputCheck::check(c.request);
        ASSERT_EQ(problem.has_value(), c.told != nullptr) << c.what;
        if (!problem)
            continue;
        EXPECT_EQ(problem->failure, ExportInputCheck::kNotAFile) << c.what;
        EXPECT_TRUE(problem->message.contains(c.told)) << c.what << ": " << problem->message.toStdString();
    }
}

// The count the image dialog shows is what it exports: a range that makes no file is refused with the count's
// own words, before the place to write to is asked for.
TEST(ExportSettingsTest, AnImageSequenceOfNoFileIsRefused)
{
    const int longest = 5000000;
    const ExportInputCheck::Request request{
        ExportInputCheck::kImageSequence, 64, 40, 0, longest, longest, 60.0, QString()};
    ASSERT_EQ(ExportFramePlan::FilesToExport(0, longest, 60.0), 0);
    const auto problem = ExportInputCheck::check(request);
    ASSERT_TRUE(problem);
    EXPECT_EQ(problem->failure, ExportInputCheck::kNoFiles);
    EXPECT_EQ(problem->title, "Files to export:");
    EXPECT_EQ(problem->message, "Cannot export 0 files.");
    ExportInputCheck::Request movie = request;
    movie.kind = ExportInputCheck::kMovie;
    EXPECT_EQ(ExportInputCheck::check(movie)->failure, ExportInputCheck::kNoPath);
}

} // namespace
