/*
 * Keeps a fixed set of pixel buffers moving through three states. claim() takes a free one for
 * filling, publish() makes it ready with its time span, and release(), discardReady() or the
 * passing of time in frameShowingAt() frees it. Slots are handed around as indexes, and freeing
 * one keeps its pixel memory for the next frame.
 */
#include "Platform/Media/VideoFrameRing.h"

void VideoFrameRing::allocate(int slots, std::size_t frameBytes)
{
    mSlots.assign(static_cast<std::size_t>(slots > 0 ? slots : 0), Slot{});
    for (Slot& slot : mSlots)
        slot.pixels.assign(frameBytes, 0);
}

bool VideoFrameRing::hasFree() const
{
    for (const Slot& slot : mSlots)
        if (slot.state == SlotState::Free)
            return true;
    return false;
}

int VideoFrameRing::claim()
{
    for (std::size_t index = 0; index < mSlots.size(); ++index) {
        if (mSlots[index].state == SlotState::Free) {
            mSlots[index].state = SlotState::Filling;
            return static_cast<int>(index);
        }
    }
    return -1;
}

void VideoFrameRing::publish(int slot, double start, double end)
{
    Slot& filled = mSlots[static_cast<std::size_t>(slot)];
    filled.state = SlotState::Ready;
    filled.start = start;
    filled.end = end;
}

void VideoFrameRing::release(int slot)
{
    mSlots[static_cast<std::size_t>(slot)].state = SlotState::Free;
}

void VideoFrameRing::discardReady()
{
    for (Slot& slot : mSlots)
        if (slot.state == SlotState::Ready)
            slot.state = SlotState::Free;
}

// A span includes its start but not its end: a frame from 1.0 to 1.5 shows at 1.0, and at 1.5 it
// is freed. The slot returned stays ready, so a later call may free it.
int VideoFrameRing::frameShowingAt(double seconds)
{
    int showing = -1;
    for (std::size_t index = 0; index < mSlots.size(); ++index) {
        Slot& slot = mSlots[index];
        if (slot.state != SlotState::Ready)
            continue;
        if (slot.end <= seconds)
            slot.state = SlotState::Free;
        else if (slot.start <= seconds)
            showing = static_cast<int>(index);
    }
    return showing;
}
