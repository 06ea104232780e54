/*
 * Serves queued 16-bit samples to whatever reads the device, scaled by a volume that is read
 * afresh for each block. A short queue is padded with silence, so a reader gets a full block
 * instead of an early end.
 */
#include "Platform/Media/AudioQueueDevice.h"

#include "Platform/Media/AudioSampleQueue.h"

#include <algorithm>
#include <cmath>
#include <cstring>

AudioQueueDevice::AudioQueueDevice(AudioSampleQueue& queue, const std::atomic<float>& volume, QObject* parent)
    : QIODevice(parent), mQueue(queue), mVolume(volume)
{
}

qint64 AudioQueueDevice::bytesAvailable() const
{
    // The device always has something: silence fills in for samples that have not arrived.
    return 4096 + QIODevice::bytesAvailable();
}

qint64 AudioQueueDevice::readData(char* data, qint64 maxSize)
{
    // Whole samples only: a request for 7 bytes yields 3 samples, 6 bytes.
    const std::size_t wanted = static_cast<std::size_t>(std::max<qint64>(maxSize, 0)) / sizeof(std::int16_t);
    auto* samples = reinterpret_cast<std::int16_t*>(data);
    const std::size_t copied = mQueue.pop(samples, wanted);
    const float volume = std::clamp(mVolume.load(std::memory_order_relaxed), 0.0f, 1.0f);
    if (volume < 1.0f) {
        for (std::size_t i = 0; i < copied; ++i)
            samples[i] = static_cast<std::int16_t>(std::lround(samples[i] * volume));
    }
    // The listener gets the samples after the volume is applied, without the padding.
    if (mTakenListener && copied > 0)
        mTakenListener(samples, copied);
    if (copied < wanted) {
        std::memset(samples + copied, 0, (wanted - copied) * sizeof(std::int16_t));
        // The queue is told how much of the block was padding.
        mQueue.noteSilence(wanted - copied);
    }
    return static_cast<qint64>(wanted * sizeof(std::int16_t));
}

qint64 AudioQueueDevice::writeData(const char*, qint64)
{
    return -1;
}
