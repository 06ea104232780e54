#pragma once

#include <QString>

#include <cstdint>
#include <vector>

// The movie codecs, persisted by their four-character codes and encoded by FFmpeg's encoders. A code
// without an encoder of its own (the old default 'SVQ3') is written with H.264.
namespace MovieCodecTable {
struct Codec
{
    std::uint32_t code;
    // FFmpeg's encoder name ("libx264").
    const char* encoder;
    // What the settings dialog shows.
    const char* name;
};

constexpr std::uint32_t FourCharCode(const char (&text)[5])
{
    return std::uint32_t(std::uint8_t(text[0])) << 24 | std::uint32_t(std::uint8_t(text[1])) << 16 |
           std::uint32_t(std::uint8_t(text[2])) << 8 | std::uint32_t(std::uint8_t(text[3]));
}
QString FourCharString(std::uint32_t code);

constexpr std::uint32_t kH264 = FourCharCode("avc1");
constexpr std::uint32_t kDefaultCode = FourCharCode("SVQ3");

// Every code the program knows, in the order the dialog lists them.
const std::vector<Codec>& knownCodecs();
// The code's codec; the H.264 entry for an unknown code or one without an encoder of its own.
const Codec& codecOfCode(std::uint32_t code);
// The known codecs whose encoder this FFmpeg has and the mov container takes, asked once at run time.
std::vector<Codec> availableCodecs();
// Whether the codec's pictures are subsampled in colour (4:2:0 or 4:2:2), so that its sides are made even.
bool needsEvenSize(std::uint32_t code);
// What the export dialog names a code by: the name of its codec, also for the old default written with
// H.264; "Codec unknown" for any other code (it is written with H.264 as well).
QString GetCodecNameFromTag(std::uint32_t code);
// "Least", "Low", "Medium", "High" or "Best" for a quality of 0 .. 1023.
QString GetQualityString(int quality);
} // namespace MovieCodecTable
