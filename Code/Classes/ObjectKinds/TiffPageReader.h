#pragma once

#include "ObjectKinds/PsdLayerReader.h"

#include <QPointF>

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

// Reads a TIFF file that holds several pictures as a layered picture: the first picture is the flattened
// one and each further picture a layer, placed where its XPosition and YPosition tags put it (converted to
// pixels by its resolution; the top-left corner when it has none). The pictures are decoded by the image
// plugin; the placement tags are read here from the file's directories.
//
// The bytes come from strangers: directory counts and offsets are checked against the data, directories
// that loop back are left, and the number of pictures and their sizes are bounded before decoding.
class TiffPageReader
{
public:
    static constexpr int kMaxPages = 1000;
    static constexpr uint32_t kMaxDimension = PsdLayerReader::kMaxDimension;
    static constexpr uint64_t kMaxTotalPixels = PsdLayerReader::kMaxTotalPixels;

    // The offset of each directory's picture in pixels, in file order; what cannot be read is (0, 0), and
    // the list stops at the first directory that cannot be read.
    static std::vector<QPointF> pagePositions(std::span<const uint8_t> bytes);
    // The pictures as layers (unnamed), or nothing with the reason (a sentence without the file name).
    static std::optional<PsdLayerReader::Result> read(std::span<const uint8_t> bytes, std::string* error);
};
