#pragma once

#include <atomic>
#include <cstdint>
#include <vector>

// The one place where audio crosses threads: a single-producer, single-consumer ring of interleaved 16-bit
// samples. The main thread (which owns the decoders) pushes; the audio thread pulls. Neither side locks or
// allocates after construction. Positions count samples since construction and never wrap, so a discard can
// name the exact point up to which the consumer drops what it has not played yet.
class AudioSampleQueue
{
public:
    explicit AudioSampleQueue(std::size_t capacitySamples);
    AudioSampleQueue(const AudioSampleQueue&) = delete;
    AudioSampleQueue& operator=(const AudioSampleQueue&) = delete;

    std::size_t capacity() const { return mBuffer.size(); }

    // Producer side. Copies as many samples as fit and answers how many were taken.
    std::size_t push(const std::int16_t* samples, std::size_t count);
    // What a push takes now. Samples dropped by a discard keep their room until the consumer passes them, so
    // that it never reads a slot being written: after a discard this is less than capacity minus queued.
    std::size_t freeSpace() const;
    // Samples queued and not yet consumed, as the producer sees it.
    std::size_t queued() const;
    // Everything pushed so far is dropped by the consumer before its next read (after a seek or a stop).
    void discardQueued();

    // Consumer side. Copies up to `count` samples and answers how many were copied.
    std::size_t pop(std::int16_t* destination, std::size_t count);
    // Samples the consumer has taken (played or dropped) since construction.
    std::uint64_t consumedCount() const { return mRead.load(std::memory_order_acquire); }
    // Samples the consumer has taken to play, those it dropped not counted: the position, in what is
    // heard, of the next sample it takes.
    std::uint64_t playedCount() const { return mPlayed.load(std::memory_order_acquire); }
    // Consumer side. The sink played `count` samples of silence because nothing was queued for them.
    void noteSilence(std::size_t count) { mSilence.fetch_add(count, std::memory_order_release); }
    // Samples of silence played in place of missing ones since construction: the sound queued later is
    // heard that much later.
    std::uint64_t silenceCount() const { return mSilence.load(std::memory_order_acquire); }

private:
    void applyDiscard();

    std::vector<std::int16_t> mBuffer;
    std::atomic<std::uint64_t> mWrite{0};
    std::atomic<std::uint64_t> mRead{0};
    std::atomic<std::uint64_t> mPlayed{0};
    std::atomic<std::uint64_t> mDiscardUpTo{0};
    std::atomic<std::uint64_t> mSilence{0};
};
