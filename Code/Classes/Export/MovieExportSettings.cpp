#include "Export/MovieExportSettings.h"

#include "Export/ExportRange.h"
#include "Platform/Media/MovieCodecTable.h"

#include <algorithm>

namespace {

const QString kCodec = QStringLiteral("exportMovieCompressionCodec");
const QString kQuality = QStringLiteral("exportMovieSpatialQuality");
const QString kKeyFrameRate = QStringLiteral("exportMovieKeyFrameRate");
const QString kDataRate = QStringLiteral("exportMovieDataRate");
const QString kRange = QStringLiteral("exportMovieWichFrames");
const QString kFrom = QStringLiteral("exportMovieFromFrame");
const QString kTo = QStringLiteral("exportMovieToFrame");
const QString kFPS = QStringLiteral("exportMovieFPS");
const QString kBlur = QStringLiteral("exportMovieMotionBlurFrames");
const QString kWidth = QStringLiteral("exportMovieWidth");
const QString kHeight = QStringLiteral("exportMovieHeight");
const QString kFolder = QStringLiteral("exportMovieLastFolderChosen");

int even(int side)
{
    return side + (side & 1);
}

} // namespace

MovieExportSettings MovieExportSettings::fromPreferences(const Dict& preferences, int currentFrame,
                                                         int endTime, QSize stageSize)
{
    MovieExportSettings settings;
    settings.codec = static_cast<std::uint32_t>(
        preferences.getInt64(kCodec, static_cast<std::int64_t>(MovieCodecTable::kDefaultCode)));
    settings.quality = std::clamp(preferences.getInt(kQuality, 1023), 0, 1023);
    settings.keyFrameRate = std::max(1, preferences.getInt(kKeyFrameRate, 30));
    settings.dataRate = std::max<long>(0, preferences.getInt64(kDataRate, 0));
    settings.range = preferences.getInt(kRange, kAllFrames) == kFrameRange ? kFrameRange : kAllFrames;
    settings.framesPerSecond = preferences.getFloat(kFPS, 60.0f);
    settings.motionBlurFrames = std::max(1, preferences.getInt(kBlur, 8));
    settings.width = preferences.getInt(kWidth, stageSize.width());
    settings.height = preferences.getInt(kHeight, stageSize.height());
    settings.lastFolder = preferences.getString(kFolder);
    if (preferences.contains(kCompressionDialogSettings))
        settings.takeCompressionDictionary(preferences.getDict(kCompressionDialogSettings));
    const ExportRange range = ExportRange::madeValid(preferences.getInt(kFrom, currentFrame),
                                                     preferences.getInt(kTo, endTime), endTime);
    settings.fromFrame = range.first;
    settings.toFrame = range.last;
    return settings;
}

void MovieExportSettings::storeInto(Dict& preferences) const
{
    preferences.set(kCodec, Value(static_cast<std::int64_t>(codec)));
    preferences.set(kQuality, quality);
    preferences.set(kRange, range);
    preferences.set(kFPS, framesPerSecond);
    preferences.set(kBlur, motionBlurFrames);
    preferences.set(kKeyFrameRate, keyFrameRate);
    preferences.set(kDataRate, Value(static_cast<std::int64_t>(dataRate)));
    preferences.set(kFrom, fromFrame);
    preferences.set(kTo, toFrame);
    preferences.set(kWidth, width);
    preferences.set(kHeight, height);
    if (!lastFolder.isEmpty())
        preferences.set(kFolder, lastFolder);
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
    codec = static_cast<std::uint32_t>(compression.getInt64("codec", static_cast<std::int64_t>(codec)));
    quality = std::clamp(compression.getInt("quality", quality), 0, 1023);
    framesPerSecond = compression.getFloat("framesPerSecond", framesPerSecond);
    keyFrameRate = std::max(1, compression.getInt("keyFrameRate", keyFrameRate));
    dataRate = std::max<long>(0, compression.getInt64("dataRate", dataRate));
}

ExportInputCheck::Request MovieExportSettings::request(int endTime, const QString& path) const
{
    return {ExportInputCheck::kMovie, width,   height,          firstFrame(),
            lastFrame(endTime),       endTime, framesPerSecond, path};
}

int MovieExportSettings::usedSubFrames() const
{
    return framesPerSecond == 60.0f ? 1 : std::max(1, motionBlurFrames);
}

QSize MovieExportSettings::writtenSize() const
{
    if (!MovieCodecTable::needsEvenSize(codec))
        return QSize(width, height);
    return QSize(even(width), even(height));
}
