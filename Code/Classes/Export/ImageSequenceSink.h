#pragma once

#include "Export/ExportFrameSink.h"
#include "Export/ImageSequenceFormat.h"

#include <QImage>

// Writes every finished frame to its own file, named from the base path and a counter that starts at the
// first frame of the range and grows by one per file. A frame that cannot be written is counted (the first
// is logged) and the run goes on; the count is reported at the end.
class ImageSequenceSink : public ExportFrameSink
{
public:
    ImageSequenceSink(QString basePath, ImageSequenceFormat format, int counterDigits, int firstFrame,
                      QSize outputSize, bool keepAlpha);

    void takeFrame(int index, std::span<const std::uint8_t> pixels, QSize renderSize) override;
    QString destination(int index) const override;
    QString finish(int framesDone) override;

    // The upright output image of read-back pixels, scaled to `outputSize`.
    static QImage OutputImage(std::span<const std::uint8_t> pixels, QSize renderSize, QSize outputSize,
                              bool keepAlpha);

private:
    QString mBasePath;
    ImageSequenceFormat mFormat;
    int mCounterDigits;
    int mFirstFrame;
    QSize mOutputSize;
    bool mKeepAlpha;
    int mFailures = 0;
    QString mFirstFailure;
};
