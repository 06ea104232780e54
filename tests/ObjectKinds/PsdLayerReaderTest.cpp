/*
 * Reads Photoshop files through PsdLayerReader and compares sizes, layer names, rectangles, single
 * pixels and refusal messages with known values. The helpers load a whole file into memory first,
 * so the reader gets bytes and not a path. One test uses outside samples and is skipped when their
 * folder is absent; the others use small files kept in the source tree. The damaged inputs are
 * mostly made in memory, by patching or cutting one good file.
 */
#include "ObjectKinds/PsdLayerReader.h"
#include "TestDataPaths.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

namespace {

// A file that cannot be opened gives an empty vector, the same as a file without content. The
// refusal test therefore checks the size before it patches or cuts the bytes.
std::vector<uint8_t> bytesOfFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QByteArray bytes = file.readAll();
    return std::vector<uint8_t>(bytes.begin(), bytes.end());
}

// The shared sample files: the environment's ORVANTI_TESTDATA_DIR, else the build's.
QString testDataFolder(const char* name)
{
    // A variable that is set but empty counts as unset, because qgetenv gives an empty array in
    // both cases.
    const QByteArray folder = qgetenv("ORVANTI_TESTDATA_DIR");
    return (folder.isEmpty() ? QStringLiteral(ORVANTI_TESTDATA_DIR) : QString::fromLocal8Bit(folder)) + '/' +
           name;
}

std::optional<PsdLayerReader::Result> readFile(const QString& path, std::string* error = nullptr)
{
    const std::vector<uint8_t> bytes = bytesOfFile(path);
    return PsdLayerReader::read(bytes, error);
}

// Names and rectangles as ImageMagick's `identify -format "%[label] %g\n"` lists the layers of the
// psd-tools samples (the emoji name, which identify prints as "?", as psd-tools reads it).
TEST(PsdLayerReader, SampleLayersHaveTheNamesAndPlacesAnOutsideReaderFinds)
{
    const struct
    {
        const char* file;
        QSize size;
        // Each rectangle is x, y, width, height in picture pixels: {8, 4, 85, 46} covers columns 8
        // to 92 and rows 4 to 49. The order matters, since layers are compared index by index.
        std::vector<std::pair<QString, QRect>> layers;
    } samples[] = {
        {"1layer.psd", {101, 55}, {{"Фон", {0, 0, 101, 55}}}},
        {"2layers.psd", {101, 55}, {{"Фон", {0, 0, 101, 55}}, {"Слой", {8, 4, 85, 46}}}},
        {"empty-layer.psd", {100, 150}, {{"Background", {0, 0, 100, 150}}, {"normal", {36, 57, 16, 16}}}},
        {"group.psd", {100, 200}, {{"Background", {0, 0, 100, 200}}, {"Shape 1", {25, 24, 41, 74}}}},
        {"hidden-layer.psd",
         {100, 150},
         {{"Background", {0, 0, 100, 150}}, {"Shape 1", {20, 5, 48, 49}}, {"Shape 2", {20, 58, 59, 17}}}},
        {"layer-name-emoji.psd", {4, 4}, {{QString::fromUtf8("\xF0\x9F\x91\xBD"), {0, 0, 4, 4}}}},
    };
    const QDir folder(testDataFolder("psd-psdtools"));
    // The samples are optional on a machine, so a missing folder skips the test instead of failing
    // it.
    if (!folder.exists())
        GTEST_SKIP() << "no sample pictures at " << folder.path().toStdString();
    for (const auto& sample : samples) {
        SCOPED_TRACE(sample.file);
        std::string error;
        const std::optional<PsdLayerReader::Result> result = readFile(folder.filePath(sample.file), &error);
        // An assertion is needed here, as the lines below dereference the optional. It ends the
        // whole test, so the samples after a refused one are not tried.
        ASSERT_TRUE(result) << error;
        EXPECT_EQ(QSize(result->width, result->height), sample.size);
        EXPECT_EQ(result->merged.size(), sample.size);
        // The counts must agree before the loop, which indexes result->layers by the expected
        // list's length without a bounds check.
        ASSERT_EQ(result->layers.size(), sample.layers.size());
        for (size_t i = 0; i < sample.layers.size(); ++i) {
            EXPECT_EQ(result->layers[i].name, sample.layers[i].first);
            EXPECT_EQ(result->layers[i].rect, sample.layers[i].second);
            // A layer's image covers only its own rectangle, not the whole picture, so pixel
            // coordinates in it start at the layer's corner.
            EXPECT_EQ(result->layers[i].image.size(), sample.layers[i].second.size());
        }
    }
}

// The project's own small files: raw and PackBits channels, transparency, a greyscale layer without a name.
TEST(PsdLayerReader, PixelsOfRawAndPackBitsChannelsWithTransparency)
{
    const QString corpus = QStringLiteral(ORVANTI_SOURCE_DIR "/fuzz/corpus/PsdLayerReaderFuzzer/");
    const std::optional<PsdLayerReader::Result> rgb = readFile(corpus + "two-layers-rle.psd");
    ASSERT_TRUE(rgb);
    ASSERT_EQ(rgb->layers.size(), 2u);
    EXPECT_EQ(rgb->layers[0].image.pixel(5, 3), qRgba(10, 20, 30, 255));
    EXPECT_EQ(rgb->layers[1].name, "Dot");
    EXPECT_EQ(rgb->layers[1].rect, QRect(2, 1, 3, 2));
    // Pixel (2, 1) is the last one of the 3 x 2 image. With the layer's corner at (2, 1), it lies
    // at (4, 2) in the picture.
    EXPECT_EQ(rgb->layers[1].image.pixel(2, 1), qRgba(200, 100, 50, 255));
    // This grey is neither of the colours checked in the layers, so a merged picture put together
    // from those two colours would not pass.
    EXPECT_EQ(rgb->merged.pixel(0, 0), qRgba(128, 128, 128, 255));
    const std::optional<PsdLayerReader::Result> grey = readFile(corpus + "grey-unnamed.psd");
    ASSERT_TRUE(grey);
    ASSERT_EQ(grey->layers.size(), 1u);
    EXPECT_TRUE(grey->layers[0].name.isEmpty());
    // The one grey value is repeated in red, green and blue, and the alpha of 128 stays separate:
    // the colour is still 90, not darkened by the transparency.
    EXPECT_EQ(grey->layers[0].image.pixel(1, 1), qRgba(90, 90, 90, 128));
}

TEST(PsdLayerReader, UnsupportedOrDamagedFilesAreRefusedWithTheReason)
{
    const QString corpus = QStringLiteral(ORVANTI_SOURCE_DIR "/fuzz/corpus/PsdLayerReaderFuzzer/");
    const std::vector<uint8_t> good = bytesOfFile(corpus + "two-layers-rle.psd");
    // The cases below cut the file at 20 and 80 bytes and patch it up to byte 25, so a missing or
    // shorter file has to stop the test here.
    ASSERT_GT(good.size(), 100u);
    // Overwrites bytes in a fresh copy, so the cases do not affect one another and the length
    // stays the same. The copy is unchecked: offset plus patch length must stay within the file.
    const auto with = [&](size_t offset, std::vector<uint8_t> patch) {
        std::vector<uint8_t> bytes = good;
        std::copy(patch.begin(), patch.end(), bytes.begin() + offset);
        return bytes;
    };
    // The patches replace big-endian header fields. For example {0, 0, 0x75, 0x31} at offset 18
    // makes the width 30001, one more than the 30000 that a version 1 document may have.
    const struct
    {
        const char* what;
        std::vector<uint8_t> bytes;
        std::string reason;
    } cases[] = {
        {"not a PSD", {'G', 'I', 'F', '8'}, "The file is not a Photoshop document."},
        {"large document", with(4, {0, 2}),
         "Only Photoshop documents of version 1 (not large documents) can be read."},
        {"CMYK", with(24, {0, 4}),
         "Only greyscale and RGB pictures can be read; CMYK, Lab, indexed and other colour modes cannot."},
        {"32 bits", with(22, {0, 32}), "Only pictures of 8 or 16 bits per channel can be read."},
        {"too wide", with(18, {0, 0, 0x75, 0x31}),
         "The picture's size or number of channels is out of range."},
        {"cut in the header", std::vector<uint8_t>(good.begin(), good.begin() + 20),
         "The file stops inside its header."},
        {"cut in the layers", std::vector<uint8_t>(good.begin(), good.begin() + 80),
         "The file stops inside its layer section."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::string error;
        EXPECT_FALSE(PsdLayerReader::read(c.bytes, &error));
        // The message is compared in full, so rewording one in the reader means changing it here
        // too.
        EXPECT_EQ(error, c.reason);
    }
}

// A 130-byte file declaring a 22529 x 23552 layer whose two channels are of kinds the reader skips: the
// layer has nothing to show, so no picture of that size is made for it.
TEST(PsdLayerReader, ALayerOfSkippedChannelsOnlyMakesNoPicture)
{
    const auto result = readFile(QStringLiteral(
        ORVANTI_SOURCE_DIR "/fuzz/crashers/PsdLayerReaderFuzzer/layer-of-skipped-channels-only.psd"));
    // The file as a whole is still accepted; only the layer is left out. At four bytes a pixel,
    // its picture would take about 2.1 GB.
    ASSERT_TRUE(result);
    EXPECT_TRUE(result->layers.empty());
}

} // namespace
