/*
 * Builds small TIFF files in memory and checks how TiffPageReader splits them: the first page
 * becomes the merged picture and the later ones become layers. tiffOf writes pixels, then
 * rationals, then a directory for each page, and chains the directories through their link fields.
 * The tests read such bytes as they are, or first bend a link, cut the end or change the
 * signature. The result has the same type as that of PsdLayerReader, and the page positions are
 * also checked on their own.
 */
#include "ObjectKinds/TiffPageReader.h"

#include <QByteArray>
#include <QColor>

#include <gtest/gtest.h>

#include <vector>

namespace {

// One grey picture of a TIFF file, placed at (x, y) pixels when `placed`.
struct Page
{
    int width;
    int height;
    // Fills the whole page, so a single pixel is enough to tell which page an image came from.
    uint8_t grey;
    // When false, the directory has no position tags at all; x and y still go into the rational
    // block, but no entry points at them.
    bool placed = false;
    int x = 0;
    int y = 0;
};

// Writes the lowest `size` bytes, least significant first: 296 in two bytes becomes 0x28 0x01. The
// size must not exceed 4, as the shift would then reach the width of the value.
void put(QByteArray& out, uint32_t value, int size)
{
    for (int i = 0; i < size; ++i)
        out.append(char((value >> (8 * i)) & 0xFF));
}

// A little-endian TIFF of uncompressed grey pages at 72 dpi; the placement is written as the tags hold it,
// in inches.
std::vector<uint8_t> tiffOf(const std::vector<Page>& pages)
{
    // The explicit length keeps the zero bytes, at which a plain string would end. The last four
    // are the link to the first directory, filled in below.
    QByteArray out("II*\0\0\0\0\0", 8);
    // Where the offset of the next directory has to be written: byte 4 of the header at first,
    // then the end of the directory before.
    uint32_t linkAt = 4;
    for (const Page& page : pages) {
        const uint32_t pixelsAt = uint32_t(out.size());
        out.append(QByteArray(page.width * page.height, char(page.grey)));
        const uint32_t rationalsAt = uint32_t(out.size());
        // Three rationals of eight bytes: the resolution 72/1 at +0, x/72 at +8 and y/72 at +16.
        // An x of 2 is 2/72 inch, which at 72 dpi is 2 pixels again.
        for (uint32_t value : {72u, 1u, uint32_t(page.x), 72u, uint32_t(page.y), 72u})
            put(out, value, 4);
        const uint32_t directoryAt = uint32_t(out.size());
        for (int i = 0; i < 4; ++i)
            out[int(linkAt) + i] = char((directoryAt >> (8 * i)) & 0xFF);
        struct Entry
        {
            uint16_t tag, type;
            uint32_t value;
        };
        // TIFF wants the entries in ascending tag order, which is why the optional 286 and 287 are
        // added before 296. Both resolution tags share one rational.
        std::vector<Entry> entries = {{256, 4, uint32_t(page.width)},
                                      {257, 4, uint32_t(page.height)},
                                      {258, 3, 8},
                                      {259, 3, 1},
                                      {262, 3, 1},
                                      {273, 4, pixelsAt},
                                      {277, 3, 1},
                                      {278, 4, uint32_t(page.height)},
                                      {279, 4, uint32_t(page.width * page.height)},
                                      {282, 5, rationalsAt},
                                      {283, 5, rationalsAt}};
        if (page.placed) {
            entries.push_back({286, 5, rationalsAt + 8});
            entries.push_back({287, 5, rationalsAt + 16});
        }
        entries.push_back({296, 3, 2});
        put(out, uint32_t(entries.size()), 2);
        for (const Entry& entry : entries) {
            put(out, entry.tag, 2);
            put(out, entry.type, 2);
            put(out, 1, 4);
            // A two-byte value belongs in the first half of this four-byte field; in little-endian
            // order, writing all four bytes puts it there. Rationals do not fit, so their entries
            // hold an offset.
            put(out, entry.value, 4);
        }
        linkAt = uint32_t(out.size());
        // A zero link ends the chain, unless another page follows and overwrites it.
        put(out, 0, 4);
    }
    return std::vector<uint8_t>(out.begin(), out.end());
}

TEST(TiffPageReader, LaterPicturesAreLayersPlacedByTheirPositionTags)
{
    const std::vector<uint8_t> bytes =
        tiffOf({{8, 6, 255}, {4, 3, 10, true, 2, 1}, {3, 2, 200, true, 5, 4}, {2, 2, 90}});
    std::string error;
    const std::optional<PsdLayerReader::Result> result = TiffPageReader::read(bytes, &error);
    ASSERT_TRUE(result) << error;
    EXPECT_EQ(QSize(result->width, result->height), QSize(8, 6));
    EXPECT_EQ(qGray(result->merged.pixel(0, 0)), 255);
    ASSERT_EQ(result->layers.size(), 3u);
    // The last page has no position tags and so is expected at the origin.
    const QRect rects[] = {{2, 1, 4, 3}, {5, 4, 3, 2}, {0, 0, 2, 2}};
    const int greys[] = {10, 200, 90};
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(result->layers[i].rect, rects[i]) << i;
        EXPECT_EQ(qGray(result->layers[i].image.pixel(0, 0)), greys[i]) << i;
        EXPECT_TRUE(result->layers[i].name.isEmpty());
    }
}

TEST(TiffPageReader, DamagedDirectoriesAndOtherFilesAreRefusedOrReadAsFarAsTheyGo)
{
    const std::vector<uint8_t> single = tiffOf({{5, 4, 30}});
    const std::optional<PsdLayerReader::Result> one = TiffPageReader::read(single, nullptr);
    ASSERT_TRUE(one);
    EXPECT_TRUE(one->layers.empty());
    // A directory whose link points back to itself is read once.
    std::vector<uint8_t> looping = tiffOf({{2, 2, 1, true, 1, 1}});
    const size_t last = looping.size() - 4;
    // Bytes 4 to 7 hold the first directory's offset, here 8 + 4 pixels + 24 bytes of rationals =
    // 36. Copied over the closing link, they make the directory its own successor.
    std::copy(looping.begin() + 4, looping.begin() + 8, looping.begin() + long(last));
    EXPECT_EQ(TiffPageReader::pagePositions(looping), std::vector<QPointF>{QPointF(1, 1)});
    // Offsets past the end, a wrong signature, and bytes that are no TIFF.
    std::vector<uint8_t> truncated = tiffOf({{2, 2, 1}, {2, 2, 2, true, 1, 1}});
    // Twenty bytes take away the closing link, the entry of tag 296 and the value of tag 287, so
    // the second directory is incomplete. The first page still counts, though it has no position
    // tags.
    truncated.resize(truncated.size() - 20);
    EXPECT_EQ(TiffPageReader::pagePositions(truncated).size(), 1u);
    std::vector<uint8_t> wrongMagic = single;
    wrongMagic[2] = 43;
    for (const std::vector<uint8_t>& bytes :
         {wrongMagic, std::vector<uint8_t>{'I', 'I'}, std::vector<uint8_t>(64, 0xFF)}) {
        std::string error;
        EXPECT_FALSE(TiffPageReader::read(bytes, &error));
        EXPECT_FALSE(error.empty());
        EXPECT_TRUE(TiffPageReader::pagePositions(bytes).empty());
    }
}

} // namespace
