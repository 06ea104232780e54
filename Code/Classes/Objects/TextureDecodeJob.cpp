#include "Objects/TextureDecodeJob.h"

#include "Platform/System/BackgroundWork.h"

#include <new>
#include <utility>

std::shared_ptr<TextureDecodeJob> TextureDecodeJob::start(Work work)
{
    auto job = std::make_shared<TextureDecodeJob>();
    BackgroundWork::run([job, work = std::move(work)] { job->runOnWorker(work); });
    return job;
}

void TextureDecodeJob::runOnWorker(const Work& work)
{
    if (!mAbandoned.load(std::memory_order_relaxed)) {
        // A file too large for the memory left fails alone; the program and the user's work stay.
        try {
            mDecoded = work();
        } catch (const std::bad_alloc&) {
            mDecoded = Decoded();
            mDecoded.error = QStringLiteral("not enough memory to decode the image");
        }
    }
    mFinished.store(true, std::memory_order_release);
}
