/*
 * Maps the movie codes that settings store to FFmpeg encoders and to the names shown for them.
 * knownCodecs() holds the single table, and the other lookups go through it. codecOfCode() always
 * gives an entry, falling back to the first, while GetCodecNameFromTag() tells an unknown code
 * apart.
 */
#include "Platform/Media/MovieCodecTable.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
}

QString MovieCodecTable::FourCharString(std::uint32_t code)
{
    QString text;
    // Takes the highest byte first, undoing FourCharCode(): 0x61766331 gives "avc1".
    for (int shift = 24; shift >= 0; shift -= 8)
        text.append(QChar(char((code >> shift) & 0xff)));
    return text;
}

const std::vector<MovieCodecTable::Codec>& MovieCodecTable::knownCodecs()
{
    // The H.264 entry must stay first, since codecOfCode() answers the front entry for a code it
    // does not find.
    static const std::vector<Codec> codecs{
        {FourCharCode("avc1"), "libx264", "H.264"},           {FourCharCode("mp4v"), "mpeg4", "MPEG-4 Video"},
        {FourCharCode("jpeg"), "mjpeg", "Photo - JPEG"},      {FourCharCode("png "), "png", "PNG"},
        {FourCharCode("apcn"), "prores", "Apple ProRes 422"}, {FourCharCode("raw "), "rawvideo", "None"},
    };
    return codecs;
}

const MovieCodecTable::Codec& MovieCodecTable::codecOfCode(std::uint32_t code)
{
    for (const Codec& codec : knownCodecs())
        if (codec.code == code)
            return codec;
    return knownCodecs().front();
}

std::vector<MovieCodecTable::Codec> MovieCodecTable::availableCodecs()
{
    const AVOutputFormat* mov = av_guess_format("mov", nullptr, nullptr);
    std::vector<Codec> found;
    for (const Codec& codec : knownCodecs()) {
        const AVCodec* encoder = avcodec_find_encoder_by_name(codec.encoder);
        // The query answers 1 only when the container can store the codec; 0 and negative answers
        // both leave it out.
        if (encoder && mov && avformat_query_codec(mov, encoder->id, FF_COMPLIANCE_NORMAL) == 1)
            found.push_back(codec);
    }
    return found;
}

bool MovieCodecTable::needsEvenSize(std::uint32_t code)
{
    // Resolved first, so that a code written with H.264 for want of its own entry, such as 'SVQ3',
    // needs even sides too.
    const std::uint32_t written = codecOfCode(code).code;
    // 4:2:2 pictures need only an even width; the height is made even as well, as for the others.
    return written == FourCharCode("avc1") || written == FourCharCode("mp4v") ||
           written == FourCharCode("jpeg") || written == FourCharCode("apcn");
}

QString MovieCodecTable::GetCodecNameFromTag(std::uint32_t code)
{
    for (const Codec& codec : knownCodecs())
        if (codec.code == code)
            return QString::fromUtf8(codec.name);
    if (code == kDefaultCode)
        return QString::fromUtf8(codecOfCode(code).name);
    return QStringLiteral("Codec unknown");
}

QString MovieCodecTable::GetQualityString(int quality)
{
    // The three middle names each cover 256 steps, centred on 256, 512 and 768: 383 is still
    // "Low", 384 is "Medium". The outer names take what remains at either end.
    if (quality < 128)
        return QStringLiteral("Least");
    if (quality < 384)
        return QStringLiteral("Low");
    if (quality < 640)
        return QStringLiteral("Medium");
    if (quality < 896)
        return QStringLiteral("High");
    return QStringLiteral("Best");
}
