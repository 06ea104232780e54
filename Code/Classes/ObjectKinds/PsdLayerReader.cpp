/*
 * Decodes a Photoshop document held in memory into named layer pictures and the flattened picture.
 * PsdByteReader walks the sections strictly in file order with one Cursor: header, two skipped
 * blocks, the layer section, then the flattened picture. Damage up to and including the layers
 * ends the read with a reason, while a bad flattened picture is only noted in the result. Layer
 * channels and the flattened picture go through the same row decoder and draw on one shared pixel
 * budget, checked before their planes are allocated.
 */
#include "ObjectKinds/PsdLayerReader.h"

#include <algorithm>
#include <array>

namespace {

// Big-endian reads within a span, never past its end.
class Cursor
{
public:
    explicit Cursor(std::span<const uint8_t> bytes) : mBytes(bytes) {}

    // mPosition does not pass the end, so this subtraction cannot wrap. The other methods compare
    // a count with it rather than adding the count to the position, which could overflow.
    size_t remaining() const { return mBytes.size() - mPosition; }
    bool skip(uint64_t count)
    {
        if (count > remaining())
            return false;
        mPosition += size_t(count);
        return true;
    }
    bool take(uint64_t count, std::span<const uint8_t>& out)
    {
        // On success `out` is a view into the same bytes, not a copy, so it is valid only while
        // the caller's data lives.
        if (count > remaining())
            return false;
        out = mBytes.subspan(mPosition, size_t(count));
        mPosition += size_t(count);
        return true;
    }
    template <typename T> bool read(T& value)
    {
        if (sizeof(T) > remaining())
            return false;
        // The bytes 01 02 give 258. The final cast also serves signed types: FF FF read as int16_t
        // is -1. A failed read leaves `value` and the position as they were.
        uint64_t v = 0;
        for (size_t i = 0; i < sizeof(T); ++i)
            v = (v << 8) | mBytes[mPosition + i];
        value = static_cast<T>(v);
        mPosition += sizeof(T);
        return true;
    }
    bool signature(const char* four)
    {
        std::span<const uint8_t> bytes;
        // A mismatch still moves the cursor four bytes on; the callers give up in that case.
        return take(4, bytes) && std::equal(bytes.begin(), bytes.end(), four);
    }

private:
    std::span<const uint8_t> mBytes;
    size_t mPosition = 0;
};

struct ChannelRecord
{
    int16_t id = 0;
    // Counts the two-byte compression word as well as the pixels that follow it.
    uint32_t length = 0;
    std::span<const uint8_t> data;
};

struct LayerRecord
{
    int32_t top = 0, left = 0, bottom = 0, right = 0;
    std::vector<ChannelRecord> channels;
    QString name;
    bool groupMarker = false;
    // Widened before subtracting, because edges from the file can lie further apart than 32 bits
    // can hold.
    int64_t width() const { return int64_t(right) - left; }
    int64_t height() const { return int64_t(bottom) - top; }
};

// One PackBits row into `out` (exactly its size); false when the data does not make the row.
bool unpackRow(std::span<const uint8_t> in, std::span<uint8_t> out)
{
    size_t i = 0, o = 0;
    // The row ends when it is full, not when the input is; input left over is ignored.
    while (o < out.size()) {
        if (i >= in.size())
            return false;
        const int8_t header = static_cast<int8_t>(in[i++]);
        // A header of 2 copies the next 3 bytes as they are.
        if (header >= 0) {
            const size_t count = size_t(header) + 1;
            if (count > in.size() - i || count > out.size() - o)
                return false;
            std::copy_n(in.begin() + i, count, out.begin() + o);
            i += count;
            o += count;
        } else if (header != -128) {
            // A header of -2 repeats the next byte 3 times. -128 is a filler that produces
            // nothing, so the loop just goes on to the next header.
            const size_t count = size_t(1 - header);
            if (i >= in.size() || count > out.size() - o)
                return false;
            std::fill_n(out.begin() + o, count, in[i++]);
            o += count;
        }
    }
    return true;
}

class PsdByteReader
{
public:
    PsdByteReader(std::span<const uint8_t> bytes, std::string* error) : mCursor(bytes), mError(error) {}

    std::optional<PsdLayerReader::Result> run()
    {
        // The two blocks are the colour mode data and the image resources. Neither is used, but
        // both must be stepped over to reach the layers.
        if (!readHeader() || !skipBlock() || !skipBlock())
            return std::nullopt;
        uint32_t layerAndMaskLength = 0;
        std::span<const uint8_t> layerAndMask;
        if (!mCursor.read(layerAndMaskLength) || !mCursor.take(layerAndMaskLength, layerAndMask)) {
            fail("The file stops inside its layer section.");
            return std::nullopt;
        }
        if (!readLayers(layerAndMask))
            return std::nullopt;
        // Has no say in the outcome: layers that were read are returned even when this finds no
        // usable picture.
        readMerged();
        return std::move(mResult);
    }

private:
    bool fail(const char* reason)
    {
        // The first reason stays, so a precise one from deep inside is not replaced by the general
        // one its caller adds. This also means the string must come in empty to receive a reason.
        if (mError && mError->empty())
            *mError = reason;
        return false;
    }

    bool readHeader()
    {
        uint16_t version = 0, channels = 0, depth = 0, mode = 0;
        uint32_t height = 0, width = 0;
        if (!mCursor.signature("8BPS"))
            return fail("The file is not a Photoshop document.");
        // Six reserved bytes follow the version, and the height comes before the width.
        if (!mCursor.read(version) || !mCursor.skip(6) || !mCursor.read(channels) || !mCursor.read(height) ||
            !mCursor.read(width) || !mCursor.read(depth) || !mCursor.read(mode))
            return fail("The file stops inside its header.");
        if (version != 1)
            return fail("Only Photoshop documents of version 1 (not large documents) can be read.");
        // Mode 1 is greyscale and mode 3 is RGB.
        if (mode != 1 && mode != 3)
            return fail(
                "Only greyscale and RGB pictures can be read; CMYK, Lab, indexed and other colour modes "
                "cannot.");
        if (depth != 8 && depth != 16)
            return fail("Only pictures of 8 or 16 bits per channel can be read.");
        if (width == 0 || height == 0 || width > PsdLayerReader::kMaxDimension ||
            height > PsdLayerReader::kMaxDimension || channels == 0 || channels > 56)
            return fail("The picture's size or number of channels is out of range.");
        mResult.width = int(width);
        mResult.height = int(height);
        mChannels = channels;
        mBytesPerSample = depth / 8;
        mGrey = mode == 1;
        return true;
    }

    bool skipBlock()
    {
        uint32_t length = 0;
        if (!mCursor.read(length) || !mCursor.skip(length))
            return fail("The file stops inside a block that its header announces.");
        return true;
    }

    bool chargePixels(uint64_t pixels)
    {
        // The total counts samples, not picture points: a layer of 100 x 100 with four channels
        // costs 40000.
        mPixels += pixels;
        if (mPixels > PsdLayerReader::kMaxTotalPixels)
            return fail("The picture has more pixels than can be read.");
        return true;
    }

    bool readLayers(std::span<const uint8_t> section)
    {
        Cursor cursor(section);
        uint32_t infoLength = 0;
        std::span<const uint8_t> info;
        // A document without layers is valid; its flattened picture is still read afterwards.
        if (section.empty())
            return true;
        if (!cursor.read(infoLength) || !cursor.take(infoLength, info))
            return fail("The layer section is damaged.");
        if (info.empty())
            return true;
        Cursor layers(info);
        int16_t signedCount = 0;
        if (!layers.read(signedCount))
            return fail("The layer section is damaged.");
        // The format uses a negative count to say something about the flattened picture's
        // transparency; the number of layers is its size. Widening to int first lets even -32768
        // be negated.
        const int count = std::abs(int(signedCount));
        if (count > PsdLayerReader::kMaxLayers)
            return fail("The file has more layers than can be read.");
        std::vector<LayerRecord> records(static_cast<size_t>(count));
        // The records of all layers stand together, followed by the pixels of all layers in the
        // same order. Hence one pass for the records and another for the pixels.
        for (LayerRecord& record : records)
            if (!readRecord(layers, record))
                return fail("A layer record is damaged.");
        // Channels that will not be decoded are taken too, since the next channel's data begins
        // where this one ends.
        for (LayerRecord& record : records)
            for (ChannelRecord& channel : record.channels)
                if (!layers.take(channel.length, channel.data))
                    return fail("The pixels of a layer run past the layer section.");
        for (const LayerRecord& record : records)
            if (!addLayer(record))
                return false;
        return true;
    }

    bool readRecord(Cursor& cursor, LayerRecord& record)
    {
        uint16_t channels = 0;
        if (!cursor.read(record.top) || !cursor.read(record.left) || !cursor.read(record.bottom) ||
            !cursor.read(record.right) || !cursor.read(channels) || channels > 56)
            return false;
        for (uint16_t c = 0; c < channels; ++c) {
            ChannelRecord channel;
            if (!cursor.read(channel.id) || !cursor.read(channel.length))
                return false;
            record.channels.push_back(channel);
        }
        uint32_t extraLength = 0;
        std::span<const uint8_t> extra;
        // The eight bytes hold the blend mode, opacity, clipping, flags and a filler. The extra
        // data is taken as one piece, so the next record starts at the right place however much of
        // it readExtra understands.
        if (!cursor.signature("8BIM") || !cursor.skip(8) || !cursor.read(extraLength) ||
            !cursor.take(extraLength, extra))
            return false;
        return readExtra(extra, record);
    }

    bool readExtra(std::span<const uint8_t> bytes, LayerRecord& record)
    {
        Cursor extra(bytes);
        uint32_t maskLength = 0, rangesLength = 0;
        uint8_t nameLength = 0;
        std::span<const uint8_t> pascal;
        // The layer mask and blending ranges are passed over to reach the name, which is one
        // length byte followed by that many characters.
        if (!extra.read(maskLength) || !extra.skip(maskLength) || !extra.read(rangesLength) ||
            !extra.skip(rangesLength) || !extra.read(nameLength) || !extra.take(nameLength, pascal))
            return false;
        // The name with its length byte is padded to a multiple of 4: 5 characters make 6 bytes
        // and need 2 more, 3 characters need none. The padding is cut to what is left, so a short
        // end is no error here.
        extra.skip(std::min<uint64_t>((4 - (1 + nameLength) % 4) % 4, extra.remaining()));
        record.name =
            QString::fromLatin1(reinterpret_cast<const char*>(pascal.data()), qsizetype(pascal.size()));
        // A tagged block needs at least 12 bytes: signature, key and length.
        while (extra.remaining() >= 12) {
            std::span<const uint8_t> key;
            uint32_t length = 0;
            std::span<const uint8_t> data;
            // A broken block ends the search but not the layer, which keeps the name and marker
            // found so far.
            if (!extra.skip(4) || !extra.take(4, key) || !extra.read(length) || !extra.take(length, data))
                return true;
            const std::string name(key.begin(), key.end());
            // The Unicode name replaces the Latin-1 one read above, which cannot hold every
            // character.
            if (name == "luni")
                readUnicodeName(data, record.name);
            else if (name == "lsct" || name == "lsdk")
                record.groupMarker = isGroupMarker(data);
        }
        return true;
    }

    // A section divider of type 1 or 2 opens a group, 3 closes one; 0 is an ordinary layer.
    static bool isGroupMarker(std::span<const uint8_t> data)
    {
        Cursor cursor(data);
        uint32_t type = 0;
        // Data too short for the type counts as an ordinary layer.
        return cursor.read(type) && type >= 1 && type <= 3;
    }

    static void readUnicodeName(std::span<const uint8_t> data, QString& name)
    {
        Cursor cursor(data);
        uint32_t count = 0;
        // Each unit takes two bytes. Dividing what remains avoids overflow and bounds the string
        // by the data present; on failure the earlier name stays.
        if (!cursor.read(count) || count > cursor.remaining() / 2)
            return;
        std::u16string units(count, u'\0');
        for (char16_t& unit : units)
            cursor.read(unit);
        // Terminating zeros may be counted in the length and would otherwise become part of the
        // name.
        while (!units.empty() && units.back() == u'\0')
            units.pop_back();
        name = QString::fromStdU16String(units);
    }

    // One channel's samples as 8-bit values, `width` x `height`, from its compression word and data.
    bool decodePlanes(Cursor& cursor, uint16_t compression, int64_t width, int64_t height, int planes,
                      std::vector<std::vector<uint8_t>>& out)
    {
        const size_t rowBytes = size_t(width) * size_t(mBytesPerSample);
        std::vector<uint16_t> counts;
        // Compression 1 is PackBits: a table with the packed length of every row, for all planes,
        // stands before the first row.
        if (compression == 1) {
            // Two bytes per row are checked before the table is allocated.
            if (uint64_t(height) * uint64_t(planes) * 2 > cursor.remaining())
                return false;
            counts.resize(size_t(height) * size_t(planes));
            for (uint16_t& count : counts)
                if (!cursor.read(count))
                    return false;
        } else if (compression != 0) {
            return fail("A layer is compressed in a way this reader does not know.");
        }
        // The data must hold at least the shortest encoding of every row before any plane is allocated, so
        // that a small file cannot ask for a large picture.
        const uint64_t rows = uint64_t(height) * uint64_t(planes);
        // Two packed bytes can stand for at most 128, so a row of 300 bytes needs at least 3 runs,
        // or 6 bytes. Uncompressed rows need their full size.
        const uint64_t shortestRow = compression == 0 ? rowBytes : 2 * ((rowBytes + 127) / 128);
        if (rows * shortestRow > cursor.remaining())
            return false;
        std::vector<uint8_t> row(rowBytes);
        out.assign(size_t(planes), std::vector<uint8_t>(size_t(width) * size_t(height)));
        for (int plane = 0; plane < planes; ++plane) {
            for (int64_t y = 0; y < height; ++y) {
                // Rows are stored plane after plane, and so are their lengths: with a height of
                // 100, row 5 of plane 2 has its length at index 205.
                std::span<const uint8_t> data;
                if (compression == 0) {
                    if (!cursor.take(rowBytes, data))
                        return false;
                    std::copy(data.begin(), data.end(), row.begin());
                } else if (!cursor.take(counts[size_t(plane * height + y)], data) || !unpackRow(data, row)) {
                    return false;
                }
                uint8_t* target = out[size_t(plane)].data() + size_t(y) * size_t(width);
                // 16-bit samples are big-endian: their first byte is the high one.
                for (int64_t x = 0; x < width; ++x)
                    target[x] = row[size_t(x) * size_t(mBytesPerSample)];
            }
        }
        return true;
    }

    // The slots are red, green, blue and alpha, and an empty slot is a null pointer. A missing
    // colour reads as 0 and missing alpha as 255, fully opaque. Greyscale repeats slot 0 in all
    // three colours.
    QImage imageOf(const std::array<const std::vector<uint8_t>*, 4>& planes, int64_t width, int64_t height)
    {
        QImage image(int(width), int(height), QImage::Format_ARGB32);
        // Qt gives a null image when it cannot allocate the pixels; writing lines to it must not
        // be tried.
        if (image.isNull())
            return image;
        for (int64_t y = 0; y < height; ++y) {
            auto* line = reinterpret_cast<QRgb*>(image.scanLine(int(y)));
            for (int64_t x = 0; x < width; ++x) {
                const size_t i = size_t(y * width + x);
                const int r = planes[0] ? (*planes[0])[i] : 0;
                const int g = mGrey ? r : planes[1] ? (*planes[1])[i] : 0;
                const int b = mGrey ? r : planes[2] ? (*planes[2])[i] : 0;
                const int a = planes[3] ? (*planes[3])[i] : 255;
                line[x] = qRgba(r, g, b, a);
            }
        }
        return image;
    }

    bool addLayer(const LayerRecord& record)
    {
        const int64_t width = record.width();
        const int64_t height = record.height();
        // Group markers and layers without area are left out without an error. Their channel data
        // has already been stepped over, so later layers are not disturbed.
        if (record.groupMarker || width <= 0 || height <= 0)
            return true;
        if (width > PsdLayerReader::kMaxDimension || height > PsdLayerReader::kMaxDimension)
            return fail("A layer's size is out of range.");
        std::array<const std::vector<uint8_t>*, 4> planes{};
        // Sized for all channels up front, because `planes` points at its elements and growing it
        // would leave those pointers dangling.
        std::vector<std::vector<uint8_t>> decoded(record.channels.size());
        for (size_t c = 0; c < record.channels.size(); ++c) {
            const ChannelRecord& channel = record.channels[c];
            // Id -1 is transparency and goes to slot 3. Ids 0 to 2 are red, green and blue, with
            // only 0 taken for greyscale. Others, such as a mask at -2, are skipped without being
            // decoded or charged.
            const int slot = channel.id == -1                                   ? 3
                             : channel.id >= 0 && channel.id <= (mGrey ? 0 : 2) ? channel.id
                                                                                : -1;
            if (slot < 0)
                continue;
            // Charged before decoding, so the limit stops the read before the plane is allocated.
            if (!chargePixels(uint64_t(width) * uint64_t(height)))
                return false;
            Cursor cursor(channel.data);
            uint16_t compression = 0;
            std::vector<std::vector<uint8_t>> plane;
            if (!cursor.read(compression) || !decodePlanes(cursor, compression, width, height, 1, plane))
                return fail("The pixels of a layer are damaged.");
            decoded[c] = std::move(plane.front());
            // When two channels carry the same id, the later one is shown.
            planes[size_t(slot)] = &decoded[c];
        }
        // A layer whose channels are all of kinds this reader skips shows nothing; making its picture anyway
        // would let a few bytes ask for a huge opaque image.
        if (std::none_of(planes.begin(), planes.end(), [](const auto* plane) { return plane != nullptr; }))
            return true;
        PsdLayerReader::Layer layer;
        layer.name = record.name;
        // The position is in document coordinates, so it can be negative or reach outside the
        // picture.
        layer.rect = QRect(record.left, record.top, int(width), int(height));
        layer.image = imageOf(planes, width, height);
        mResult.layers.push_back(std::move(layer));
        return true;
    }

    // The flattened picture; a file that stops before it, or damaged there, simply has none.
    // A file whose layers read may still lack a usable flattened picture; the reason is kept for a caller
    // that wants only that picture.
    void readMerged()
    {
        const int colourPlanes = mGrey ? 1 : 3;
        uint16_t compression = 0;
        // Extra channels are allowed, but red, green and blue must all be there, or the single
        // grey one.
        if (mChannels < colourPlanes) {
            mResult.mergedProblem = "The picture has fewer channels than its colour mode needs.";
            return;
        }
        if (!mCursor.read(compression)) {
            mResult.mergedProblem = "The file stops before its flattened picture.";
            return;
        }
        // Counts every channel the header announces, because all of them are decoded: 1000 x 800
        // with 4 channels is 3200000. The limit is tested here rather than with chargePixels,
        // which would report a failure of the whole read.
        const uint64_t pixels = uint64_t(mResult.width) * uint64_t(mResult.height) * uint64_t(mChannels);
        if (mPixels + pixels > PsdLayerReader::kMaxTotalPixels) {
            mResult.mergedProblem = "Its header announces a picture of " + std::to_string(mResult.width) +
                                    " x " + std::to_string(mResult.height) +
                                    " pixels, more than can be read together with its layers.";
            return;
        }
        mPixels += pixels;
        std::vector<std::vector<uint8_t>> planes;
        if (!decodePlanes(mCursor, compression, mResult.width, mResult.height, mChannels, planes)) {
            mResult.mergedProblem = "The flattened picture is damaged or stops before its end.";
            return;
        }
        std::array<const std::vector<uint8_t>*, 4> colour{};
        // Channels after the colours are decoded but not shown, and the alpha slot stays empty, so
        // the flattened picture is opaque.
        for (int c = 0; c < colourPlanes; ++c)
            colour[size_t(c)] = &planes[size_t(c)];
        mResult.merged = imageOf(colour, mResult.width, mResult.height);
        if (mResult.merged.isNull())
            mResult.mergedProblem = "The flattened picture cannot be made.";
    }

    Cursor mCursor;
    std::string* mError;
    PsdLayerReader::Result mResult;
    // Samples charged so far, by layers and flattened picture together.
    uint64_t mPixels = 0;
    int mChannels = 0;
    // 1 or 2, from the header's depth; it holds for the layers as well as the flattened picture.
    int mBytesPerSample = 1;
    bool mGrey = false;
};

} // namespace

std::optional<PsdLayerReader::Result> PsdLayerReader::read(std::span<const uint8_t> bytes, std::string* error)
{
    // Pixels and names are copied into the result, so `bytes` need only last for this call.
    // `error` may be null when the reason is not wanted.
    return PsdByteReader(bytes, error).run();
}
