/*
 * Gives the caller movie frames either decoded on the spot or copied from a ring that a worker
 * fills. decodeAheadFrom sets a clock origin and wakes the worker, which claims a slot, decodes
 * into it and publishes it; showReadyFrameAt copies the slot that fits the time. mStateMutex
 * guards the ring and the clock, mDecoderMutex the decoder, and no thread here holds both at once.
 * Each start or stop raises mGeneration, which makes a frame still being decoded for the earlier
 * run worthless.
 */
#include "Platform/Media/BackgroundVideoDecoder.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <new>

namespace {
// Frames decoded ahead: enough to ride out a slow frame of the decoder, few enough that a jump of the clock
// wastes little. Large pictures get fewer, so the ring never holds much more than one big frame.
constexpr int kMostFramesAhead = 3;
constexpr std::size_t kAheadBytesBudget = std::size_t{64} << 20;
} // namespace

BackgroundVideoDecoder::~BackgroundVideoDecoder()
{
    {
        // Set under the lock, so the worker cannot test the old value and then fall asleep past
        // the notification.
        std::lock_guard<std::mutex> lock(mStateMutex);
        mQuit = true;
    }
    mWake.notify_all();
    // The thread exists only once decodeAheadFrom has started it.
    if (mWorker.joinable())
        mWorker.join();
}

bool BackgroundVideoDecoder::open(const QString& path, QString* error)
{
    if (!mDecoder.open(path, error))
        return false;
    mNaturalSize = mDecoder.naturalSize();
    mDuration = mDecoder.durationSeconds();
    mTimeScale = mDecoder.timeScale();
    return true;
}

void BackgroundVideoDecoder::setOutput(std::uint8_t* pixels, int rowBytes)
{
    // Waits for a frame the worker is decoding, since the decoder must not change its target in
    // the middle.
    std::lock_guard<std::mutex> lock(mDecoderMutex);
    mOutput = pixels;
    mOutputRowBytes = rowBytes;
    mShownTime = -1.0;
    mDecoder.setOutput(pixels, rowBytes);
    mDecoderWritesOutput = true;
}

bool BackgroundVideoDecoder::showFrameAt(double seconds)
{
    stopDecodingAhead();
    // Waits for the frame the worker may still be decoding.
    std::lock_guard<std::mutex> lock(mDecoderMutex);
    // The worker leaves the decoder pointed at a ring slot, so the caller's buffer has to be set
    // again.
    if (!mDecoderWritesOutput) {
        mDecoder.setOutput(mOutput, mOutputRowBytes);
        mDecoderWritesOutput = true;
    }
    if (!mDecoder.showFrameAt(seconds))
        return false;
    ++mFramesDecodedByCaller;
    mShownTime = mDecoder.shownFrameTime();
    return true;
}

void BackgroundVideoDecoder::decodeAheadFrom(double seconds)
{
    if (!mOutput)
        return;
    {
        std::lock_guard<std::mutex> lock(mStateMutex);
        if (!mRing.isAllocated()) {
            const std::size_t frameBytes = static_cast<std::size_t>(mNaturalSize.width()) * 4 *
                                           static_cast<std::size_t>(mNaturalSize.height());
            // A 1920x1080 frame takes 8294400 bytes; 8 fit the budget and the cap makes it 3. At
            // 3840x2160 2 fit, and at 7680x4320 none do, so the minimum of 1 below applies.
            const auto fitting = static_cast<int>(std::min<std::size_t>(
                kAheadBytesBudget / std::max<std::size_t>(frameBytes, 1), kMostFramesAhead));
            try {
                mRing.allocate(std::max(fitting, 1), frameBytes);
            } catch (const std::bad_alloc&) {
                // showReadyFrameAt decodes on the caller's thread instead.
                mRing.allocate(0, 0);
                return;
            }
        }
        // A frame the worker is decoding right now belongs to the old clock; the new number makes
        // it release that slot.
        ++mGeneration;
        mRing.discardReady();
        mAhead = true;
        mExhausted = false;
        mOriginSeconds = std::max(seconds, 0.0);
        mOriginInstant = std::chrono::steady_clock::now();
        mNextWanted = mOriginSeconds;
        // Without this reset, a jump backwards would give a frame earlier than the last one, which
        // the worker takes for the end of the stream.
        mLastAheadStart = -1.0;
    }
    startWorker();
    mWake.notify_all();
}

void BackgroundVideoDecoder::stopDecodingAhead()
{
    std::lock_guard<std::mutex> lock(mStateMutex);
    if (!mAhead)
        return;
    mAhead = false;
    ++mGeneration;
    mRing.discardReady();
}

bool BackgroundVideoDecoder::showReadyFrameAt(double seconds)
{
    if (!mOutput)
        return false;
    {
        std::lock_guard<std::mutex> lock(mStateMutex);
        if (mRing.isAllocated()) {
            const int slot = mRing.frameShowingAt(seconds);
            // A frame already in the output is not copied again.
            const bool changed = slot >= 0 && mRing.startOf(slot) != mShownTime;
            if (changed) {
                const std::size_t rowBytes = static_cast<std::size_t>(mNaturalSize.width()) * 4;
                const std::uint8_t* source = mRing.pixels(slot);
                // Copied row by row because the caller's rows may be longer than the picture's.
                // The lock stays held, so the worker cannot claim the slot during the copy.
                for (int row = 0; row < mNaturalSize.height(); ++row)
                    std::memcpy(mOutput + static_cast<std::ptrdiff_t>(row) * mOutputRowBytes,
                                source + static_cast<std::size_t>(row) * rowBytes, rowBytes);
                mShownTime = mRing.startOf(slot);
            }
            // The frames passed have gone free: the worker may fill them.
            mWake.notify_all();
            return changed;
        }
    }
    // Reached only without a ring, and after the lock is released: showFrameAt takes mStateMutex
    // again, which would deadlock if it were still held.
    return showFrameAt(seconds);
}

void BackgroundVideoDecoder::startWorker()
{
    if (!mWorker.joinable())
        mWorker = std::thread([this] { runWorker(); });
}

// Reads the clock origin, so the caller must hold mStateMutex.
double BackgroundVideoDecoder::aheadPlayhead() const
{
    const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - mOriginInstant;
    return mOriginSeconds + elapsed.count();
}

void BackgroundVideoDecoder::runWorker()
{
    std::unique_lock<std::mutex> lock(mStateMutex);
    for (;;) {
        // Sleeps while decoding ahead is off, the stream is exhausted or every slot is taken.
        mWake.wait(lock, [this] { return mQuit || (mAhead && !mExhausted && mRing.hasFree()); });
        if (mQuit)
            return;
        const int slot = mRing.claim();
        const std::uint64_t generation = mGeneration;
        // A worker that fell behind the clock skips to the playhead rather than convert frames already late.
        const double wanted = std::max(mNextWanted, aheadPlayhead());
        std::uint8_t* pixels = mRing.pixels(slot);
        // Decoding is slow, so it runs unlocked and the caller can keep copying ready frames
        // meanwhile.
        lock.unlock();
        const AheadFrame frame = decodeIntoSlot(pixels, wanted);
        lock.lock();
        if (generation != mGeneration) {
            mRing.release(slot);
            continue;
        }
        // The same frame again: the stream has ended (or cannot be decoded further) and the output keeps
        // its last frame.
        if (frame.start < 0.0 || frame.start <= mLastAheadStart) {
            mRing.release(slot);
            mExhausted = true;
            continue;
        }
        // A frame without a known end is the last one and stays valid for any later time.
        const double end = frame.end > frame.start ? frame.end : std::numeric_limits<double>::infinity();
        mRing.publish(slot, frame.start, end);
        mLastAheadStart = frame.start;
        // After a frame from 1.00 to 1.04 s the next request is for 1.04 s, or for 1.10 s if the
        // playhead is already there.
        mNextWanted = end;
        mExhausted = frame.end <= frame.start;
    }
}

BackgroundVideoDecoder::AheadFrame BackgroundVideoDecoder::decodeIntoSlot(std::uint8_t* pixels,
                                                                          double seconds)
{
    std::lock_guard<std::mutex> lock(mDecoderMutex);
    mDecoder.setOutput(pixels, mNaturalSize.width() * 4);
    mDecoderWritesOutput = false;
    // The default start of -1 tells runWorker that nothing was decoded, and it stops until the
    // next decodeAheadFrom.
    if (!mDecoder.showFrameAt(seconds))
        return {};
    ++mFramesDecodedAhead;
    return {mDecoder.shownFrameTime(), mDecoder.nextFrameTime()};
}
