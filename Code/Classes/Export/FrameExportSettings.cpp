/*
 * Moves the image export settings between the preferences and the dialog, and turns the chosen
 * range into actual frame numbers. Reading fills in defaults and bounds the range choice, the blur
 * count, the counter tag and the frame numbers, while size and rate pass as stored. request() then
 * combines the settings with the document's current frame and end time for the input checks.
 */
#include "Export/FrameExportSettings.h"

#include "Export/ExportFileNames.h"
#include "Export/ExportRange.h"

#include <algorithm>

namespace {

// These strings are the stored names, spelling included; changing one would make values saved
// under it unreadable.
const QString kFrameRangeKey = QStringLiteral("exportFrameWichFrames");
const QString kFrameFromKey = QStringLiteral("exportFrameFromFrame");
const QString kFrameToKey = QStringLiteral("exportFrameToFrame");
const QString kFormat = QStringLiteral("exportFrameFormat");
const QString kFrameFPSKey = QStringLiteral("exportFrameFPS");
const QString kFrameBlurKey = QStringLiteral("exportFrameMotionBlurFrames");
const QString kFrameWidthKey = QStringLiteral("exportFrameWidth");
const QString kFrameHeightKey = QStringLiteral("exportFrameHeight");
const QString kFrameFolderKey = QStringLiteral("exportFrameLastFolderChosen");
const QString kCounterDigits = QStringLiteral("exportFrameCounterDigits");

} // namespace

FrameExportSettings FrameExportSettings::fromPreferences(const Dict& preferences, int currentFrame,
                                                         int endTime)
{
    FrameExportSettings settings;
    // A stored choice outside the enum goes to the nearest end, so 7 becomes kFrameRange.
    settings.range = std::clamp(preferences.getInt(kFrameRangeKey, kAllFrames), int(kCurrentFrame), int(kFrameRange));
    settings.format = ImageSequenceFormat::fromTitle(preferences.getString(kFormat, "JPG"));
    settings.framesPerSecond = preferences.getFloat(kFrameFPSKey, 60.0f);
    // At least one sub-frame is needed to make a picture, so zero or a negative count becomes 1.
    settings.motionBlurFrames = std::max(1, preferences.getInt(kFrameBlurKey, 8));
    settings.width = preferences.getInt(kFrameWidthKey, 512);
    settings.height = preferences.getInt(kFrameHeightKey, 320);
    settings.lastFolder = preferences.getString(kFrameFolderKey);
    settings.counterDigitsTag =
        std::clamp(preferences.getInt(kCounterDigits, ExportFileNames::kDigitsOfLastFrame), 1,
                   ExportFileNames::kDigitsOfLastFrame);
    // Without stored values the range runs from the current frame to the end of the document.
    const ExportRange range = ExportRange::madeValid(preferences.getInt(kFrameFromKey, currentFrame),
                                                     preferences.getInt(kFrameToKey, endTime), endTime);
    settings.fromFrame = range.first;
    settings.toFrame = range.last;
    return settings;
}

void FrameExportSettings::storeInto(Dict& preferences) const
{
    preferences.set(kFrameRangeKey, range);
    preferences.set(kFrameFPSKey, framesPerSecond);
    preferences.set(kFormat, format.title);
    preferences.set(kFrameBlurKey, motionBlurFrames);
    preferences.set(kFrameFromKey, fromFrame);
    preferences.set(kFrameToKey, toFrame);
    preferences.set(kFrameWidthKey, width);
    preferences.set(kFrameHeightKey, height);
    preferences.set(kCounterDigits, counterDigitsTag);
    // An empty folder is not stored, so a folder kept from an earlier export stays in the
    // preferences.
    if (!lastFolder.isEmpty())
        preferences.set(kFrameFolderKey, lastFolder);
}

ExportInputCheck::Request FrameExportSettings::request(int currentFrame, int endTime,
                                                       const QString& path) const
{
    // The name of the last file is composed here too, with the digit count worked out from the
    // last frame's number.
    const int last = lastFrame(currentFrame, endTime);
    const QString lastFile = ExportFileNames::ExportPictureComposeFileName(
        path, last, ExportFileNames::DigitsOfCounter(counterDigitsTag, last), format.extension);
    return {ExportInputCheck::kImageSequence,
            width,
            height,
            firstFrame(currentFrame),
            last,
            endTime,
            framesPerSecond,
            path,
            lastFile};
}

int FrameExportSettings::firstFrame(int currentFrame) const
{
    // The frame fields are used for kFrameRange alone; a single-frame export has the same first
    // and last frame.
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
    // 60 is the animation's own rate, so one output frame matches one animation frame and the blur
    // setting is ignored. The comparison is exact: 59.94 with a setting of 8 gives 8 sub-frames.
    return framesPerSecond == 60.0f ? 1 : std::max(1, motionBlurFrames);
}
