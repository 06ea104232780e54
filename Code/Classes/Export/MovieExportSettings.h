#pragma once

#include "Export/ExportInputCheck.h"
#include "Platform/PropertyList/Value.h"

#include <QSize>
#include <QString>

#include <cstdint>

// The settings of a movie export as the movie dialog shows them and the preferences keep them
// ("exportMovie..." keys). The compression part (codec, quality, rate, key frames, data rate) is also kept
// as one dictionary, "CompressionDialogSettings", written by every change in the compression settings
// dialog; once it exists it is the source of those values and the movie keys mirror it.
struct MovieExportSettings
{
    enum Range
    {
        kAllFrames = 1,
        kFrameRange = 2
    };

    static inline const QString kCompressionDialogSettings = QStringLiteral("CompressionDialogSettings");
    // What the compression settings dialog offers; values read from outside are kept within it.
    static constexpr float kMinFramesPerSecond = 1.0f;
    static constexpr float kMaxFramesPerSecond = 120.0f;
    static constexpr int kMaxKeyFrameRate = 10000;
    static constexpr long kMaxDataRate = 1000000L * 1024L;

    // From the preferences, for a document of `endTime` frames shown at `currentFrame` on a stage of
    // `stageSize`; the range made valid.
    static MovieExportSettings fromPreferences(const Dict& preferences, int currentFrame, int endTime,
                                               QSize stageSize);
    // The movie keys and the compression dictionary.
    void storeInto(Dict& preferences) const;
    Dict compressionDictionary() const;
    void takeCompressionDictionary(const Dict& compression);

    // What these settings ask to export to `path`, for the dialog's checks.
    ExportInputCheck::Request request(int endTime, const QString& path) const;
    // The range the export runs: 0 .. endTime for all frames.
    int firstFrame() const { return range == kAllFrames ? 0 : fromFrame; }
    int lastFrame(int endTime) const { return range == kAllFrames ? endTime : toFrame; }
    // Sub-frames used: 1 at 60 frames per second.
    int usedSubFrames() const;
    // The size written: the size asked for, made even where the codec's pictures need it.
    QSize writtenSize() const;

    std::uint32_t codec;
    int quality = 1023;
    int keyFrameRate = 30;
    long dataRate = 0;
    int range = kAllFrames;
    int fromFrame = 0;
    int toFrame = 0;
    float framesPerSecond = 60.0f;
    int motionBlurFrames = 8;
    int width = 0;
    int height = 0;
    QString lastFolder;
};
