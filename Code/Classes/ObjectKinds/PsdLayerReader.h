#pragma once

#include <QImage>
#include <QRect>
#include <QString>

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

// Reads the layers of a Photoshop document (PSD, version 1) from its bytes: the flattened picture and each
// pixel layer with its name and its rectangle in the picture. Greyscale and RGB pictures of 8 or 16 bits per
// channel, with or without transparency, raw or PackBits-compressed, are read; other colour modes and depths
// are refused with the reason. Layer names come from the Unicode name block ('luni') where there is one,
// else from the record's Pascal name (as Latin-1). Group markers and layers without pixels are left out.
//
// The bytes come from strangers: every length is checked against the data that holds it, dimensions and
// layer counts are bounded, and the total of decoded pixels is bounded before anything is allocated.
class PsdLayerReader
{
public:
    static constexpr uint32_t kMaxDimension = 30000;
    static constexpr uint64_t kMaxTotalPixels = 64ull * 1024 * 1024;
    static constexpr int kMaxLayers = 1000;

    struct Layer
    {
        QString name;
        QRect rect;
        QImage image;
    };

    struct Result
    {
        int width = 0;
        int height = 0;
        // The flattened picture; null when it cannot be read, with the reason (a sentence) in mergedProblem.
        QImage merged;
        std::string mergedProblem;
        // Bottom layer first, as the file stores them.
        std::vector<Layer> layers;
    };

    // Nothing, with the reason in `error` (a sentence without the file name), when the bytes are not a
    // picture this reader takes.
    static std::optional<Result> read(std::span<const uint8_t> bytes, std::string* error);
};
