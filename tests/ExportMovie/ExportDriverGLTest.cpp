// Exports run by the export driver (the program on a document, one export from the command line) on small
// documents made here, checked with ffprobe, ffmpeg and ImageMagick's identify. Every driver run also checks
// that the timeline came back exactly as it was.
#include "Export/BlurWeights.h"
#include "MediaFixtures.h"
#include "ObjectKinds/InteractiveObjectDefaults.h"
#include "ObjectKinds/NewObjectDefaults.h"
#include "Objects/CastKind.h"
#include "Platform/PropertyList/Archive.h"
#include "Platform/PropertyList/PropertyListCodec.h"
#include "SpriteFixtures.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <QtEndian>

#include <cmath>

namespace {

constexpr int kDriverMs = 600000;

struct DriverResult
{
    int exitCode = -1;
    QString output;
};

// A document of frames 0 to 800: a cube turning once, and two cubes showing a movie with a 440 Hz tone, one
// whose volume steps from 255 to 128 (at frame 60) and to 0 (at frame 120), one silent on every frame; and
// two songs of a 660 Hz tone, one at full volume that falls silent at frame 60, one silent on every frame.
class ExportDocument
{
public:
    ExportDocument()
    {
        const QString folder = mDir.filePath("Spin");
        QDir().mkpath(folder);
        MediaFixtures::ffmpeg({"-f", "lavfi", "-i", "testsrc2=size=64x48:rate=30:duration=15", "-f", "lavfi",
                               "-i", "sine=frequency=440:sample_rate=48000:duration=15", "-c:v", "mpeg4",
                               "-c:a", "pcm_s16le", folder + "/tone.mov"});
        QFile::copy(folder + "/tone.mov", folder + "/quiet.mov");
        MediaFixtures::ffmpeg({"-f", "lavfi", "-i", "sine=frequency=660:sample_rate=48000:duration=15",
                               "-c:a", "pcm_s16le", folder + "/song.wav"});
        using SpriteFixtures::curveThrough;
        ValueArray items{
            cube(0, 800, Dict{{"kTimeGenRotY", curveThrough({{0, 0}, {800, 360}}).toValue()}}),
            cube(0, 800,
                 Dict{{"kTimeGenVolu",
                       curveThrough({{0, 255}, {59, 255}, {60, 128}, {119, 128}, {120, 0}}).toValue()},
                      {"kTimeGenPosX", -300.0}},
                 "tone.mov"),
            cube(0, 800, Dict{{"kTimeGenVolu", 0.0}, {"kTimeGenPosX", 300.0}}, "quiet.mov"),
            song(Dict{{"kTimeGenVolu", curveThrough({{0, 255}, {59, 255}, {60, 0}}).toValue()}}),
            song(Dict{{"kTimeGenVolu", 0.0}}),
        };
        const Dict tree{{"kind", kCastKindRoot}, {"name", "Root"}, {"subItems", items}};
        mPath = folder + "/Spin.ovx";
        const Dict document{
            {"fileVersion", 160000}, {"gEndTime", 800}, {"spritesDict", Archive::archive(tree)}};
        PropertyListCodec::writeFile(mPath, document, PropertyListCodec::Format::Xml, nullptr);
    }

    QString path() const { return mPath; }
    QString scratch(const QString& name) const { return mDir.filePath(name); }

    static Dict cube(int start, int duration, const Dict& timeDict, const QString& movie = QString())
    {
        Dict item = NewObjectDefaults::ItemDictOfKind(kCastKindCube, start, duration);
        Dict sprite = item.getDict("spriteDict");
        Dict times = sprite.getDict("gTimeDict");
        for (const auto& [key, value] : timeDict)
            times.set(key, value);
        sprite.set("gTimeDict", times);
        if (!movie.isEmpty()) {
            Dict cast = sprite.getDict("castDict");
            ValueArray surfaces;
            for (int face = 0; face < 6; ++face) {
                ValueArray textures{Dict{{"mapOn", false}}, Dict{{"mapPath", movie}, {"mapOn", true}}};
                surfaces.push_back(Dict{{"gFaceOn", 1}, {"gFaceTexturesArray", textures}});
            }
            cast.set("mSurfacesArray", surfaces);
            sprite.set("castDict", cast);
        }
        item.set("spriteDict", sprite);
        return item;
    }

private:
    static Dict song(const Dict& timeDict)
    {
        Dict item = InteractiveObjectDefaults::SongItemDict("song.wav", 0, 800);
        Dict sprite = item.getDict("spriteDict");
        Dict times = sprite.getDict("gTimeDict");
        for (const auto& [key, value] : timeDict)
            times.set(key, value);
        sprite.set("gTimeDict", times);
        item.set("spriteDict", sprite);
        return item;
    }

    QTemporaryDir mDir;
    QString mPath;
};

class ExportDriverTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { sDocument = new ExportDocument; }
    static void TearDownTestSuite()
    {
        delete sDocument;
        sDocument = nullptr;
    }

    DriverResult drive(const QStringList& arguments) { return drive(sDocument->path(), arguments); }

    DriverResult drive(const QString& document, const QStringList& arguments)
    {
        QProcess process;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        for (const char* inherited : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_STATE_HOME"})
            environment.remove(inherited);
        environment.insert("HOME", mHome.path());
        const QString asan = environment.value("ASAN_OPTIONS");
        environment.insert("ASAN_OPTIONS", (asan.isEmpty() ? QString() : asan + ":") + "detect_leaks=0");
        process.setProcessEnvironment(environment);
        process.setProcessChannelMode(QProcess::MergedChannels);
        process.start(ORVANTI_EXPORT_DRIVER, QStringList{document} + arguments);
        process.waitForFinished(kDriverMs);
        return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
                QString::fromUtf8(process.readAll())};
    }

    QString out(const QString& name) const { return mOut.filePath(name); }

    static QString run(const QString& program, const QStringList& arguments)
    {
        QProcess process;
        process.start(program, arguments);
        process.waitForFinished(120000);
        return QString::fromUtf8(process.readAllStandardOutput()).trimmed();
    }

    static QString probe(const QString& path, const QStringList& entries)
    {
        return run("ffprobe", QStringList{"-v", "error"} + entries + QStringList{"-of", "csv=p=0", path});
    }

    static inline ExportDocument* sDocument = nullptr;
    QTemporaryDir mHome;
    QTemporaryDir mOut;
};

// RMS of a mono 16-bit window [from, to) in seconds.
double rms(const QByteArray& samples, int rate, double from, double to)
{
    const auto* data = reinterpret_cast<const qint16*>(samples.constData());
    const qsizetype count = samples.size() / 2;
    double sum = 0.0;
    qsizetype n = 0;
    for (qsizetype i = qsizetype(from * rate); i < qsizetype(to * rate) && i < count; ++i, ++n)
        sum += double(data[i]) * data[i];
    return n ? std::sqrt(sum / n) : 0.0;
}

QByteArray decodedSound(const QString& path, int stream = 0)
{
    QProcess process;
    process.start("ffmpeg", {"-v", "error", "-i", path, "-map", QString("0:a:%1").arg(stream), "-ac", "1",
                             "-f", "s16le", "-"});
    process.waitForFinished(120000);
    return process.readAllStandardOutput();
}

// The time scale of the movie's header ("mvhd": version and flags, two dates, then the scale); 0 without one.
quint32 movieTimeScale(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return 0;
    const QByteArray bytes = file.readAll();
    const qsizetype at = bytes.indexOf("mvhd");
    if (at < 0 || at + 4 + 16 > bytes.size())
        return 0;
    return qFromBigEndian<quint32>(bytes.constData() + at + 4 + 12);
}

TEST_F(ExportDriverTest, MovieAtThirtyFramesPerSecondWithTheSoundOfEveryCountedTrack)
{
    const QString movie = out("Spin Movie.mov");
    // 100 frames: 3 1/3 s, past the last change of the volume envelope at 2 s.
    const DriverResult result = drive({"--movie", movie, "--fps", "30", "--from", "0", "--to", "199"});
    ASSERT_EQ(result.exitCode, 0) << result.output.toStdString();
    EXPECT_TRUE(result.output.contains("timing restored: yes"));
    EXPECT_TRUE(result.output.contains("exported 100 frames in ")) << result.output.toStdString();

    EXPECT_EQ(probe(movie, {"-select_streams", "v:0", "-count_frames", "-show_entries",
                            "stream=codec_name,width,height,nb_read_frames"}),
              "h264,512,320,100");
    // The movie and its video count time in 1/600 s.
    EXPECT_EQ(movieTimeScale(movie), 600u);
    EXPECT_EQ(probe(movie, {"-select_streams", "v:0", "-show_entries", "stream=time_base"}), "1/600");
    // The loud movie and the song that sounds have a stream each; the silent movie and song none.
    EXPECT_EQ(probe(movie, {"-select_streams", "a", "-show_entries", "stream=codec_type"}), "audio\naudio");
    const double video =
        probe(movie, {"-select_streams", "v:0", "-show_entries", "stream=duration"}).toDouble();
    const double sound =
        probe(movie, {"-select_streams", "a:0", "-show_entries", "stream=duration"}).toDouble();
    EXPECT_NEAR(video, 100.0 / 30.0, 1.0 / 30.0);
    EXPECT_NEAR(sound, video, 1.0 / 30.0);

    // The volume envelope: 255/256, then 128/256 from 1 s, then nothing from 2 s.
    const QByteArray samples = decodedSound(movie);
    const QByteArray source = decodedSound(QFileInfo(sDocument->path()).path() + "/tone.mov");
    const double full = rms(source, 48000, 0.2, 0.8);
    ASSERT_GT(full, 1000.0);
    EXPECT_NEAR(rms(samples, 48000, 0.2, 0.8) / full, 255.0 / 256.0, 0.01);
    EXPECT_NEAR(rms(samples, 48000, 1.2, 1.8) / full, 128.0 / 256.0, 0.01);
    EXPECT_LT(rms(samples, 48000, 2.2, 2.8), 1.0);

    // The song at full volume for its first second, then silent.
    const QByteArray song = decodedSound(movie, 1);
    const QByteArray songSource = decodedSound(QFileInfo(sDocument->path()).path() + "/song.wav");
    const double songFull = rms(songSource, 48000, 0.2, 0.8);
    ASSERT_GT(songFull, 1000.0);
    EXPECT_NEAR(rms(song, 48000, 0.2, 0.8) / songFull, 255.0 / 256.0, 0.01);
    EXPECT_LT(rms(song, 48000, 1.2, 1.8), 1.0);
}

TEST_F(ExportDriverTest, AStoppedMovieKeepsTheFramesWrittenAndTheTimeline)
{
    const QString movie = out("Stopped.mov");
    const DriverResult result =
        drive({"--movie", movie, "--fps", "25", "--blur", "4", "--size", "128x80", "--stop-after", "5"});
    ASSERT_EQ(result.exitCode, 0) << result.output.toStdString();
    EXPECT_TRUE(result.output.contains("timing restored: yes"));
    const int frames =
        probe(movie, {"-select_streams", "v:0", "-count_frames", "-show_entries", "stream=nb_read_frames"})
            .toInt();
    EXPECT_GE(frames, 5);
    EXPECT_LT(frames, 334);
}

// A stop that comes before the run has drawn anything (Stop in the window as it opens, the window closed, the
// program quit) ends it with nothing to undo and nothing written: a movie already at the path stays whole.
TEST_F(ExportDriverTest, AStopBeforeTheFirstFrameChangesNothingAndWritesNothing)
{
    struct Case
    {
        const char* what;
        QStringList arguments;
    };
    const QString folder = out("early");
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString movie = folder + "/Early.mov";
    const Case cases[] = {
        {"a movie over one made before", {"--movie", movie, "--fps", "25", "--blur", "4"}},
        {"a movie with its window", {"--movie", movie, "--window"}},
        {"an image sequence", {"--images", folder + "/Early", "--format", "PNG"}},
    };
    const QByteArray before = "a movie made before";
    for (const Case& c : cases) {
        QFile file(movie);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(before);
        file.close();
        const DriverResult result =
            drive(c.arguments + QStringList{"--size", "1024x640", "--stop-after", "0", "--select-all"});
        ASSERT_EQ(result.exitCode, 0) << c.what << result.output.toStdString();
        EXPECT_TRUE(result.output.contains("exported 0 frames")) << c.what << result.output.toStdString();
        EXPECT_FALSE(result.output.contains("while exporting")) << c.what << result.output.toStdString();
        EXPECT_TRUE(result.output.contains("timing restored: yes")) << c.what;
        EXPECT_TRUE(result.output.contains("selection restored: yes")) << c.what;
        EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System), QStringList{"Early.mov"})
            << c.what;
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_EQ(file.readAll(), before) << c.what;
    }
}

// The first frames of a large export take long to draw: its window, with the Stop, is on the screen first.
TEST_F(ExportDriverTest, TheProgressWindowIsOnTheScreenBeforeTheFirstFrame)
{
    const DriverResult result =
        drive({"--movie", out("Shown.mov"), "--window", "--size", "64x40", "--from", "0", "--to", "2"});
    ASSERT_EQ(result.exitCode, 0) << result.output.toStdString();
    EXPECT_TRUE(result.output.contains(", progress window yes\n")) << result.output.toStdString();
}

// Building the renderer of a large export takes seconds: its window, with the Stop, is on the screen before
// it is built. A renderer that cannot be built is told after the window showed; the run ends with nothing
// changed and nothing written.
TEST_F(ExportDriverTest, TheRendererIsBuiltOnceTheWindowIsOnTheScreen)
{
    const QString folder = out("unbuilt");
    ASSERT_TRUE(QDir().mkpath(folder));
    const DriverResult result = drive({"--images", folder + "/Wide", "--format", "PNG", "--window", "--size",
                                       "40000x20", "--from", "0", "--to", "2"});
    const qsizetype shown = result.output.indexOf("progress window shown");
    const qsizetype told =
        result.output.indexOf("alert: Export Frame Error: ExportPictureInitInOutBuffers err:");
    ASSERT_GE(shown, 0) << result.output.toStdString();
    ASSERT_GE(told, 0) << result.output.toStdString();
    EXPECT_LT(shown, told) << result.output.toStdString();
    EXPECT_TRUE(result.output.contains("larger than the renderer draws")) << result.output.toStdString();
    EXPECT_EQ(result.output.count("alert: Export Frame Error:"), 1) << result.output.toStdString();
    EXPECT_FALSE(result.output.contains("while exporting")) << result.output.toStdString();
    EXPECT_TRUE(result.output.contains("exported 0 frames")) << result.output.toStdString();
    EXPECT_TRUE(result.output.contains("timing restored: yes")) << result.output.toStdString();
    EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System), QStringList());
}

TEST_F(ExportDriverTest, AMovieThatCannotBeWrittenIsAnAlertAndNoRun)
{
    const DriverResult result = drive({"--movie", out("missing/folder/x.mov"), "--size", "64x40"});
    EXPECT_EQ(result.exitCode, 4);
    EXPECT_TRUE(result.output.contains("alert: Export Movie Error:")) << result.output.toStdString();
    EXPECT_TRUE(result.output.contains("error 99")) << result.output.toStdString();
}

QStringList filesOf(const QString& folder)
{
    return QDir(folder).entryList(QDir::Files, QDir::Name);
}

TEST_F(ExportDriverTest, ImageSequencesNameOneFilePerOutputFrame)
{
    struct Case
    {
        QStringList options;
        int files;
        QString first;
        QString last;
    };
    const Case cases[] = {
        {{"--fps", "60", "--digits", "3"}, 801, "Walk_000.jpg", "Walk_800.jpg"},
        {{"--fps", "30", "--from", "100", "--to", "200", "--digits", "3"},
         51,
         "Walk_100.jpg",
         "Walk_150.jpg"},
        {{"--fps", "30", "--blur", "8", "--from", "100", "--to", "200", "--digits", "1"},
         51,
         "Walk_100.jpg",
         "Walk_150.jpg"},
    };
    int index = 0;
    for (const Case& c : cases) {
        const QString folder = out(QString::number(index++));
        QDir().mkpath(folder);
        const DriverResult result = drive(
            QStringList{"--images", folder + "/Walk", "--format", "JPG", "--size", "32x20"} + c.options);
        ASSERT_EQ(result.exitCode, 0) << result.output.toStdString();
        const QStringList files = filesOf(folder);
        ASSERT_EQ(files.size(), c.files) << c.options.join(' ').toStdString();
        EXPECT_EQ(files.front(), c.first);
        EXPECT_EQ(files.back(), c.last);
    }
}

// BMP, PNG and TIFF files have 32 bits with alpha (the stage's frame is opaque here), JPEG none.
TEST_F(ExportDriverTest, EveryImageFormatWithItsSizeAndResolution)
{
    struct Case
    {
        const char* format;
        const char* extension;
        const char* identified;
        const char* channels;
    };
    const Case cases[] = {{"BMP", ".bmp", "BMP", "srgba"},
                          {"GIF", ".gif", "GIF", nullptr},
                          {"JPG", ".jpg", "JPEG", "srgb"},
                          {"PNG", ".png", "PNG", "srgba"},
                          {"TIFF", ".tif", "TIFF", "srgba"}};
    for (const Case& c : cases) {
        const QString base = out(QString("Frame") + c.format);
        const DriverResult result =
            drive({"--images", base, "--format", c.format, "--size", "48x30", "--from", "10", "--to", "10"});
        ASSERT_EQ(result.exitCode, 0) << result.output.toStdString();
        const QString file = base + "_010" + c.extension;
        const QString identified =
            run("identify", {"-units", "PixelsPerInch", "-format", "%m %w %h %x %Q %[channels] %z", file});
        const QStringList fields = identified.split(' ');
        ASSERT_EQ(fields.size(), 7) << identified.toStdString();
        EXPECT_EQ(fields[0], c.identified) << identified.toStdString();
        EXPECT_EQ(fields[1], "48");
        EXPECT_EQ(fields[2], "30");
        if (QString(c.format) != "GIF") {
            EXPECT_EQ(qRound(fields[3].toDouble()), 72) << c.format << ": " << identified.toStdString();
        }
        if (QString(c.format) == "JPG") {
            EXPECT_EQ(fields[4], "100");
        }
        if (c.channels) {
            EXPECT_EQ(fields[5], c.channels) << identified.toStdString();
            EXPECT_EQ(fields[6], "8") << identified.toStdString();
        }
    }
}

// The blurred frame k at 30 frames per second with 4 sub-frames is the weighted mean of frames 4k .. 4k + 3
// of the same animation exported at 120 frames per second without blur: the same stretched timeline.
TEST_F(ExportDriverTest, BlurredFramesAreTheWeightedMeanOfTheirSubFrames)
{
    const QString blurred = out("blur");
    const QString raw = out("raw");
    QDir().mkpath(blurred);
    QDir().mkpath(raw);
    const QStringList common{"--format", "PNG",  "--size", "64x40",    "--from",
                             "0",        "--to", "10",     "--digits", "3"};
    ASSERT_EQ(drive(QStringList{"--images", blurred + "/B", "--fps", "30", "--blur", "4"} + common).exitCode,
              0);
    ASSERT_EQ(drive(QStringList{"--images", raw + "/R", "--fps", "120", "--blur", "1", "--from", "0", "--to",
                                "12"} +
                    common.mid(0, 4) + QStringList{"--digits", "3"})
                  .exitCode,
              0);
    const QStringList blurredFiles = filesOf(blurred);
    ASSERT_EQ(blurredFiles.size(), 6);
    ASSERT_GE(filesOf(raw).size(), 24);
    // Weights computed here from the Gaussian's definition, not by the program.
    std::vector<double> weights(4);
    double sum = 0.0;
    for (int i = 0; i < 4; ++i) {
        const double z = (i - 1.5) / 0.75;
        sum += weights[size_t(i)] = std::exp(-0.5 * z * z);
    }
    for (double& w : weights)
        w /= sum;
    for (int k = 0; k < 6; ++k) {
        const QImage output =
            QImage(blurred + "/" + blurredFiles[k]).convertToFormat(QImage::Format_RGBA8888);
        std::vector<QImage> subFrames;
        for (int i = 0; i < 4; ++i)
            subFrames.push_back(QImage(raw + QString("/R_%1.png").arg(4 * k + i, 3, 10, QChar('0')))
                                    .convertToFormat(QImage::Format_RGBA8888));
        double squares = 0.0;
        qsizetype count = 0;
        for (int y = 0; y < output.height(); ++y) {
            for (int x = 0; x < output.width() * 4; ++x) {
                double mean = 0.0;
                for (int i = 0; i < 4; ++i)
                    mean += subFrames[size_t(i)].constScanLine(y)[x] * weights[size_t(i)];
                const double difference = (output.constScanLine(y)[x] - mean) / 255.0;
                squares += difference * difference;
                ++count;
            }
        }
        EXPECT_LE(std::sqrt(squares / count), 1.0 / 255.0) << "frame " << k;
    }
}

// The grid and the selection's outline are the editor's: a frame exported while both are on the stage equals
// the frame exported from a bare stage.
TEST_F(ExportDriverTest, ExportedFramesLeaveOutTheGridAndTheSelection)
{
    const QStringList frame{"--format", "PNG", "--size", "256x160", "--from", "0", "--to", "0"};
    ASSERT_EQ(drive(QStringList{"--images", out("Editing"), "--grid", "on", "--select-all"} + frame).exitCode,
              0);
    ASSERT_EQ(drive(QStringList{"--images", out("Bare"), "--grid", "off"} + frame).exitCode, 0);
    const QImage editing = QImage(out("Editing_000.png")).convertToFormat(QImage::Format_RGBA8888);
    const QImage bare = QImage(out("Bare_000.png")).convertToFormat(QImage::Format_RGBA8888);
    ASSERT_EQ(editing.size(), QSize(256, 160));
    ASSERT_EQ(bare.size(), QSize(256, 160));
    int differing = 0;
    for (int y = 0; y < bare.height(); ++y)
        for (int x = 0; x < bare.width(); ++x)
            differing += editing.pixel(x, y) != bare.pixel(x, y);
    EXPECT_EQ(differing, 0);
}

// As a run starts the export owns the clock: a playing animation stops, the selection empties, the arrow tool
// is chosen and the inspector and curve window stop taking the user; the stage window keeps the picture the
// user had, grid and selection included.
TEST_F(ExportDriverTest, WhileExportingNothingPlaysNothingIsSelectedAndTheStageStaysAsItWas)
{
    const QStringList frame{"--format", "PNG", "--size", "64x40", "--from", "0", "--to", "0"};
    const DriverResult busy = drive(QStringList{"--images", out("Busy"), "--play", "--select-all"} + frame);
    ASSERT_EQ(busy.exitCode, 0) << busy.output.toStdString();
    EXPECT_TRUE(
        busy.output.contains("while exporting: playing no, selected 0, arrow tool yes, inspector panes no, "
                             "curve zoom no"))
        << busy.output.toStdString();
    const DriverResult grid = drive(QStringList{"--images", out("Grid"), "--grid", "on"} + frame);
    ASSERT_EQ(grid.exitCode, 0) << grid.output.toStdString();
    EXPECT_TRUE(grid.output.contains("stage unchanged yes")) << grid.output.toStdString();
    // The selection is put aside for the run only: the stage keeps showing it, and it comes back.
    const DriverResult selected = drive(QStringList{"--images", out("Selected"), "--select-all"} + frame);
    ASSERT_EQ(selected.exitCode, 0) << selected.output.toStdString();
    EXPECT_TRUE(selected.output.contains("selected 0,")) << selected.output.toStdString();
    EXPECT_TRUE(selected.output.contains("stage unchanged yes")) << selected.output.toStdString();
    EXPECT_TRUE(selected.output.contains("selection restored: yes")) << selected.output.toStdString();
}

// A still sphere lit by a light sprite that comes after it in the timeline: the sphere takes the light the
// stage's renderer holds from the frame before, so a renderer of its own that starts without it would draw
// the first frame darker than the rest.
QString litSphereDocument(const QString& folder)
{
    QDir().mkpath(folder);
    const ValueArray items{NewObjectDefaults::ItemDictOfKind(kCastKindSphere, 0, 10),
                           NewObjectDefaults::ItemDictOfKind(kCastKindLight, 0, 10)};
    const Dict tree{{"kind", kCastKindRoot}, {"name", "Root"}, {"subItems", items}};
    const QString path = folder + "/Lit.ovx";
    const Dict document{{"fileVersion", 160000}, {"gEndTime", 10}, {"spritesDict", Archive::archive(tree)}};
    PropertyListCodec::writeFile(path, document, PropertyListCodec::Format::Xml, nullptr);
    return path;
}

double meanLevel(const QImage& image)
{
    const QImage rgb = image.convertToFormat(QImage::Format_RGB888);
    double sum = 0.0;
    for (int y = 0; y < rgb.height(); ++y)
        for (int x = 0; x < rgb.width() * 3; ++x)
            sum += rgb.constScanLine(y)[x];
    return sum / (double(rgb.width()) * rgb.height() * 3 * 255.0);
}

TEST_F(ExportDriverTest, TheFirstFrameIsLitLikeTheRest)
{
    const QString document = litSphereDocument(out("lit"));
    const QStringList range{"--size", "128x80", "--from", "0", "--to", "2"};
    const DriverResult images =
        drive(document, QStringList{"--images", out("Lit"), "--format", "PNG", "--digits", "1"} + range);
    ASSERT_EQ(images.exitCode, 0) << images.output.toStdString();
    const QString movie = out("Lit.mov");
    const DriverResult movieRun = drive(document, QStringList{"--movie", movie, "--codec", "png"} + range);
    ASSERT_EQ(movieRun.exitCode, 0) << movieRun.output.toStdString();
    MediaFixtures::ffmpeg({"-i", movie, out("Movie_%d.png")});

    for (const QString& prefix : {QString("Lit_"), QString("Movie_")}) {
        const int first = prefix == "Lit_" ? 0 : 1;
        const QImage frame0(out(prefix + QString::number(first) + ".png"));
        const QImage frame2(out(prefix + QString::number(first + 2) + ".png"));
        ASSERT_FALSE(frame0.isNull()) << prefix.toStdString();
        ASSERT_EQ(frame0.size(), frame2.size());
        // The sphere shows, lit.
        EXPECT_GT(meanLevel(frame2.copy(48, 24, 32, 32)), meanLevel(frame2.copy(0, 0, 16, 16)) + 0.05);
        EXPECT_NEAR(meanLevel(frame0), meanLevel(frame2), 0.5 / 255.0) << prefix.toStdString();
    }
}

// An image sequence into a folder that is not there is refused before anything is drawn: one alert under the
// image sequence's title, one log line, no run.
TEST_F(ExportDriverTest, AnImageSequenceIntoAMissingFolderIsRefusedBeforeTheFirstFrame)
{
    const DriverResult result = drive(
        {"--images", out("missing/Walk"), "--format", "PNG", "--size", "32x20", "--from", "0", "--to", "20"});
    EXPECT_EQ(result.exitCode, 4) << result.output.toStdString();
    EXPECT_EQ(result.output.count("alert: Export Frame Error:"), 1) << result.output.toStdString();
    EXPECT_EQ(result.output.count("does not exist"), 2) << result.output.toStdString();
    EXPECT_FALSE(result.output.contains("SaveOutputImageToFile")) << result.output.toStdString();
    EXPECT_FALSE(result.output.contains("while exporting")) << result.output.toStdString();
}

// Sign changes per second of a mono 16-bit window: twice the frequency of a pure tone.
double zeroCrossingsPerSecond(const QByteArray& samples, int rate)
{
    const auto* data = reinterpret_cast<const qint16*>(samples.constData());
    const qsizetype count = samples.size() / 2;
    int crossings = 0;
    for (qsizetype i = 1; i < count; ++i)
        crossings += (data[i - 1] < 0) != (data[i] < 0);
    return count > 1 ? crossings * double(rate) / double(count) : 0.0;
}

// A movie texture with three sound tracks, the middle one switched off: the export has a stream for each of
// the two that play, each with its own sound.
TEST_F(ExportDriverTest, EveryEnabledSoundTrackOfAMovieTextureIsAStream)
{
    const QString folder = out("tracks");
    QDir().mkpath(folder);
    ASSERT_FALSE(MediaFixtures::makeThreeToneMovie(folder, "three.mov", 30, 2.0).isEmpty());
    const ValueArray items{ExportDocument::cube(0, 60, Dict(), "three.mov")};
    const Dict tree{{"kind", kCastKindRoot}, {"name", "Root"}, {"subItems", items}};
    const Dict content{{"fileVersion", 160000}, {"gEndTime", 60}, {"spritesDict", Archive::archive(tree)}};
    const QString document = folder + "/Tracks.ovx";
    PropertyListCodec::writeFile(document, content, PropertyListCodec::Format::Xml, nullptr);

    const QString movie = out("Tracks.mov");
    const DriverResult result = drive(
        document, {"--movie", movie, "--codec", "mp4v", "--size", "64x40", "--from", "0", "--to", "59"});
    ASSERT_EQ(result.exitCode, 0) << result.output.toStdString();
    ASSERT_EQ(probe(movie, {"-select_streams", "a", "-show_entries", "stream=codec_type"}), "audio\naudio");
    EXPECT_NEAR(zeroCrossingsPerSecond(decodedSound(movie, 0), 48000), 880.0, 20.0);
    EXPECT_NEAR(zeroCrossingsPerSecond(decodedSound(movie, 1), 48000), 1760.0, 20.0);
}

} // namespace
