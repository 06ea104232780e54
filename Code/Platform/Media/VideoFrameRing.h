#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// A few converted frames of one movie between the thread that decodes them and the thread that shows them.
// A slot is free, being filled (its filler alone touches its pixels), or ready with the span of movie time
// its frame shows. Not locked: its owner guards every call with one mutex.
class VideoFrameRing
{
public:
    // Sizes `slots` buffers of `frameBytes` each, all free. Only while no slot is being filled.
    void allocate(int slots, std::size_t frameBytes);
    bool isAllocated() const { return !mSlots.empty(); }
    bool hasFree() const;

    // A free slot, now being filled; -1 when none is free.
    int claim();
    std::uint8_t* pixels(int slot) { return mSlots[static_cast<std::size_t>(slot)].pixels.data(); }
    const std::uint8_t* pixels(int slot) const
    {
        return mSlots[static_cast<std::size_t>(slot)].pixels.data();
    }
    // The filled slot holds the frame shown from `start` until `end` (seconds of movie time).
    void publish(int slot, double start, double end);
    // A claimed or ready slot goes free.
    void release(int slot);
    // Every ready frame goes free; a slot being filled stays its filler's until released.
    void discardReady();

    // The ready frame showing at `seconds`; ready frames that ended at or before it go free, since time only
    // moves forward between two discards. -1 when no ready frame shows at that time.
    int frameShowingAt(double seconds);
    double startOf(int slot) const { return mSlots[static_cast<std::size_t>(slot)].start; }

private:
    enum class SlotState
    {
        Free,
        Filling,
        Ready
    };
    struct Slot
    {
        std::vector<std::uint8_t> pixels;
        SlotState state = SlotState::Free;
        double start = 0.0;
        double end = 0.0;
    };
    std::vector<Slot> mSlots;
};
