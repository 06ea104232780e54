/*
 * Keeps the movie export settings in step with the preferences and with the compression dialog's
 * dictionary. Codec, quality, rates and frame rate are stored twice, as single keys and inside
 * that dictionary; on reading, the dictionary wins and the single keys serve as its defaults.
 * Quality, key frame rate, data rate and frame rate are bounded on both ways in. The frame range
 * is made valid against the document's end time, and the remaining methods derive what the export
 * run uses.
 */
#include "Export/MovieExportSettings.h"

#include "Export/ExportRange.h"
#include "Platform/Media/MovieCodecTable.h"

#include <algorithm>

namespace {

// These strings are the stored names, spelling included; changing one would make values saved
// under it unreadable.
const QString kCodec = QStringLiteral("exportMovieCompressionCodec");
const QString kQuality = QStringLiteral("exportMovieSpatialQuality");
const QString kKeyFrameRate = QStringLiteral("exportMovieKeyFrameRate");
const QString kDataRate = QStringLiteral("exportMovieDataRate");
const QString kMovieRangeKey = QStringLiteral("exportMovieWichFrames");
const QString kMovieFromKey = QStringLiteral("exportMovieFromFrame");
const QString kMovieToKey = QStringLiteral("exportMovieToFrame");
const QString kMovieFPSKey = QStringLiteral("exportMovieFPS");
const QString kMovieBlurKey = QStringLiteral("exportMovieMotionBlurFrames");
const QString kMovieWidthKey = QStringLiteral("exportMovieWidth");
const QString kMovieHeightKey = QStringLiteral("exportMovieHeight");
const QString kMovieFolderKey = QStringLiteral("exportMovieLastFolderChosen");

// Rounds an odd side up by one pixel: 511 becomes 512 and 512 stays.
int even(int side)
{
    return side + (side & 1);
}

// A rate the dialog cannot show or the movie cannot run at (not a number, infinite, beyond the dialog's
// limits) falls back to the animation's own rate rather than stopping the export later with a reason that
// names another value.
float boundedFrameRate(float stored, float fallback)
{
    // Both comparisons are false for a value that is not a number, so it takes the fallback
    // without a test of its own.
    if (stored >= MovieExportSettings::kMinFramesPerSecond &&
        stored <= MovieExportSettings::kMaxFramesPerSecond)
        return stored;
    return fallback;
}

int boundedKeyFrameRate(std::int64_t stored)
{
    // Clamped while still 64 bits wide, so that a huge stored value becomes the limit instead of
    // wrapping when narrowed to int.
    return int(std::clamp<std::int64_t>(stored, 1, MovieExportSettings::kMaxKeyFrameRate));
}

long boundedDataRate(std::int64_t stored)
{
    // Zero is allowed here, unlike for the key frame rate, and is also the default.
    return long(std::clamp<std::int64_t>(stored, 0, MovieExportSettings::kMaxDataRate));
}

} // namespace

MovieExportSettings MovieExportSettings::fromPreferences(const Dict& preferences, int currentFrame,
                                                         int endTime, QSize stageSize)
{
    MovieExportSettings settings;
    // The codec is an unsigned 32-bit code, which may not fit a signed int, so it is read and
    // stored as 64 bits.
    settings.codec = static_cast<std::uint32_t>(
        preferences.getInt64(kCodec, static_cast<std::int64_t>(MovieCodecTable::kDefaultCode)));
    settings.quality = std::clamp(preferences.getInt(kQuality, 1023), 0, 1023);
    settings.keyFrameRate = boundedKeyFrameRate(preferences.getInt64(kKeyFrameRate, 30));
    settings.dataRate = boundedDataRate(preferences.getInt64(kDataRate, 0));
    // A movie has two range choices; any stored value other than kFrameRange, including one for a
    // single frame, means all frames.
    settings.range = preferences.getInt(kMovieRangeKey, kAllFrames) == kFrameRange ? kFrameRange : kAllFrames;
    settings.framesPerSecond = boundedFrameRate(preferences.getFloat(kMovieFPSKey, 60.0f), 60.0f);
    settings.motionBlurFrames = std::max(1, preferences.getInt(kMovieBlurKey, 8));
    // The stage's size is the default; a stored size is taken without bounds.
    settings.width = preferences.getInt(kMovieWidthKey, stageSize.width());
    settings.height = preferences.getInt(kMovieHeightKey, stageSize.height());
    settings.lastFolder = preferences.getString(kMovieFolderKey);
    // Must come after the single keys are read, because entries missing from the dictionary keep
    // the values set above.
    if (preferences.contains(kCompressionDialogSettings))
        settings.takeCompressionDictionary(preferences.getDict(kCompressionDialogSettings));
    const ExportRange range = ExportRange::madeValid(preferences.getInt(kMovieFromKey, currentFrame),
                                                     preferences.getInt(kMovieToKey, endTime), endTime);
    settings.fromFrame = range.first;
    settings.toFrame = range.last;
    return settings;
}

void MovieExportSettings::storeInto(Dict& preferences) const
{
    preferences.set(kCodec, Value(static_cast<std::int64_t>(codec)));
    preferences.set(kQuality, quality);
    preferences.set(kMovieRangeKey, range);
    preferences.set(kMovieFPSKey, framesPerSecond);
    preferences.set(kMovieBlurKey, motionBlurFrames);
    preferences.set(kKeyFrameRate, keyFrameRate);
    preferences.set(kDataRate, Value(static_cast<std::int64_t>(dataRate)));
    preferences.set(kMovieFromKey, fromFrame);
    preferences.set(kMovieToKey, toFrame);
    preferences.set(kMovieWidthKey, width);
    preferences.set(kMovieHeightKey, height);
    if (!lastFolder.isEmpty())
        preferences.set(kMovieFolderKey, lastFolder);
    // Written from the same fields as the single keys, so that the dictionary does not bring back
    // older values at the next read.
    preferences.set(kCompressionDialogSettings, compressionDictionary());
}

Dict MovieExportSettings::compressionDictionary() const
{
    return Dict{{"codec", Value(static_cast<std::int64_t>(codec))},
                {"quality", quality},
                {"framesPerSecond", framesPerSecond},
                {"keyFrameRate", keyFrameRate},
                {"dataRate", Value(static_cast<std::int64_t>(dataRate))}};
}

void MovieExportSettings::takeCompressionDictionary(const Dict& compression)
{
    // A missing entry keeps the field's present value, so a partial dictionary changes just what
    // it names.
    codec = static_cast<std::uint32_t>(compression.getInt64("codec", static_cast<std::int64_t>(codec)));
    quality = std::clamp(compression.getInt("quality", quality), 0, 1023);
    // A rate out of bounds keeps the present rate here rather than going to 60.
    framesPerSecond =
        boundedFrameRate(compression.getFloat("framesPerSecond", framesPerSecond), framesPerSecond);
    keyFrameRate = boundedKeyFrameRate(compression.getInt64("keyFrameRate", keyFrameRate));
    dataRate = boundedDataRate(compression.getInt64("dataRate", dataRate));
}

ExportInputCheck::Request MovieExportSettings::request(int endTime, const QString& path) const
{
    // The size passed on is the chosen one, before any rounding by writtenSize().
    return {ExportInputCheck::kMovie, width,   height,          firstFrame(),
            lastFrame(endTime),       endTime, framesPerSecond, path};
}

int MovieExportSettings::usedSubFrames() const
{
    // At the animation's own 60 frames per second one sub-frame is enough, whatever the blur
    // setting; at 30 with a setting of 8 there are 8.
    return framesPerSecond == 60.0f ? 1 : std::max(1, motionBlurFrames);
}

QSize MovieExportSettings::writtenSize() const
{
    // Some codecs take even sides alone. For those 853 by 480 is written as 854 by 480, while the
    // width and height fields keep the chosen size.
    if (!MovieCodecTable::needsEvenSize(codec))
        return QSize(width, height);
    return QSize(even(width), even(height));
}
