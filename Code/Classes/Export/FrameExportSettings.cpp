#include "Export/FrameExportSettings.h"

#include "Export/ExportFileNames.h"
#include "Export/ExportRange.h"

#include <algorithm>

namespace {

const QString kRange = QStringLiteral("exportFrameWichFrames");
const QString kFrom = QStringLiteral("exportFrameFromFrame");
const QString kTo = QStringLiteral("exportFrameToFrame");
const QString kFormat = QStringLiteral("exportFrameFormat");
const QString kFPS = QStringLiteral("exportFrameFPS");
const QString kBlur = QStringLiteral("exportFrameMotionBlurFrames");
const QString kWidth = QStringLiteral("exportFrameWidth");
const QString kHeight = QStringLiteral("exportFrameHeight");
const QString kFolder = QStringLiteral("exportFrameLastFolderChosen");
const QString kCounterDigits = QStringLiteral("exportFrameCounterDigits");

} // namespace

FrameExportSettings FrameExportSettings::fromPreferences(const Dict& preferences, int currentFrame,
                                                         int endTime)
{
    FrameExportSettings settings;
    settings.range = std::clamp(preferences.getInt(kRange, kAllFrames), int(kCurrentFrame), int(kFrameRange));
    settings.format = ImageSequenceFormat::fromTitle(preferences.getString(kFormat, "JPG"));
    settings.framesPerSecond = preferences.getFloat(kFPS, 60.0f);
    settings.motionBlurFrames = std::max(1, preferences.getInt(kBlur, 8));
    settings.width = preferences.getInt(kWidth, 512);
    settings.height = preferences.getInt(kHeight, 320);
    settings.lastFolder = preferences.getString(kFolder);
    settings.counterDigitsTag =
        std::clamp(preferences.getInt(kCounterDigits, ExportFileNames::kDigitsOfLastFrame), 1,
                   ExportFileNames::kDigitsOfLastFrame);
    const ExportRange range = ExportRange::madeValid(preferences.getInt(kFrom, currentFrame),
                                                     preferences.getInt(kTo, endTime), endTime);
    settings.fromFrame = range.first;
    settings.toFrame = range.last;
    return settings;
}

void FrameExportSettings::storeInto(Dict& preferences) const
{
    preferences.set(kRange, range);
    preferences.set(kFPS, framesPerSecond);
    preferences.set(kFormat, format.title);
    preferences.set(kBlur, motionBlurFrames);
    preferences.set(kFrom, fromFrame);
    preferences.set(kTo, toFrame);
    preferences.set(kWidth, width);
    preferences.set(kHeight, height);
    preferences.set(kCounterDigits, counterDigitsTag);
    if (!lastFolder.isEmpty())
        preferences.set(kFolder, lastFolder);
}

ExportInputCheck::Request FrameExportSettings::request(int currentFrame, int endTime,
                                                       const QString& path) const
{
    return {ExportInputCheck::kImageSequence, width,   height,          firstFrame(currentFrame),
            lastFrame(currentFrame, endTime), endTime, framesPerSecond, path};
}

int FrameExportSettings::firstFrame(int currentFrame) const
{
    if (range == kCurrentFrame)
        return currentFrame;
    return range == kAllFrames ? 0 : fromFrame;
}

int FrameExportSettings::lastFrame(int currentFrame, int endTime) const
{
    if (range == kCurrentFrame)
        return currentFrame;
    return range == kAllFrames ? endTime : toFrame;
}

int FrameExportSettings::usedSubFrames() const
{
    return framesPerSecond == 60.0f ? 1 : std::max(1, motionBlurFrames);
}
