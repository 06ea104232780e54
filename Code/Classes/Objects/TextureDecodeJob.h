#pragma once

#include <QImage>
#include <QString>

#include <atomic>
#include <functional>
#include <memory>

// One texture image decoded on a background thread, so that a large or slow file never holds up the user
// interface. The texture that started the job looks for the result when it draws; a texture that goes
// first abandons the job, whose work then never starts or its result is dropped with the job.
class TextureDecodeJob
{
public:
    struct Decoded
    {
        // The texture's pixels, ready to upload; null when decoding failed.
        QImage pixels;
        // The image at its own size (bounded by the texture maximum) and its thumbnail.
        QImage source;
        QImage thumbnail;
        // Why decoding failed.
        QString error;
        // Every pixel of `pixels` has alpha 255.
        bool opaque = false;
    };
    using Work = std::function<Decoded()>;

    static std::shared_ptr<TextureDecodeJob> start(Work work);

    // Whether the result is there; once it is, it no longer changes.
    bool isFinished() const { return mFinished.load(std::memory_order_acquire); }
    // The result; only once isFinished().
    const Decoded& decoded() const { return mDecoded; }
    void abandon() { mAbandoned.store(true, std::memory_order_relaxed); }

private:
    void runOnWorker(const Work& work);

    std::atomic<bool> mAbandoned{false};
    std::atomic<bool> mFinished{false};
    Decoded mDecoded;
};
