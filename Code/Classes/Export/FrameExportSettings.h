#pragma once

#include "Export/ExportInputCheck.h"
#include "Export/ImageSequenceFormat.h"
#include "Platform/PropertyList/Value.h"

#include <QString>

// The settings of an image-sequence export as the image dialog shows them and the preferences keep them
// ("exportFrame..." keys).
struct FrameExportSettings
{
    enum Range
    {
        kCurrentFrame = 0,
        kAllFrames = 1,
        kFrameRange = 2
    };

    // From the preferences, for a document of `endTime` frames shown at `currentFrame`; the range made
    // valid.
    static FrameExportSettings fromPreferences(const Dict& preferences, int currentFrame, int endTime);
    void storeInto(Dict& preferences) const;

    // What these settings ask to export under the base name `path`, for the dialog's checks.
    ExportInputCheck::Request request(int currentFrame, int endTime, const QString& path) const;
    int firstFrame(int currentFrame) const;
    int lastFrame(int currentFrame, int endTime) const;
    int usedSubFrames() const;

    int range = kAllFrames;
    int fromFrame = 0;
    int toFrame = 0;
    ImageSequenceFormat format = ImageSequenceFormat::fromTitle("JPG");
    float framesPerSecond = 60.0f;
    int motionBlurFrames = 8;
    int width = 512;
    int height = 320;
    // The counter pop-up's tag: minimum digits, or as many as the last frame has.
    int counterDigitsTag = 8;
    QString lastFolder;
};
