/*
 * Turns a per-frame volume table into held and ramped segments laid end to end, which volumeAt
 * reads at fractional frames. Table values become whole volumes through volumeOfEntry, for
 * fromTable as for constantVolume. The two questions about a table, isAudible and constantVolume,
 * need no envelope built.
 */
#include "Export/VolumeEnvelope.h"

#include <algorithm>
#include <cmath>

int VolumeEnvelope::volumeOfEntry(const std::vector<float>& table, int k)
{
    if (table.empty())
        return 0;
    const float value = table[static_cast<size_t>(std::clamp(k, 0, int(table.size()) - 1))];
    // Clamping would let a NaN through, and converting that to int is undefined.
    if (!std::isfinite(value))
        return 0;
    return static_cast<int>(std::clamp(value, 0.0f, 255.0f));
}

VolumeEnvelope VolumeEnvelope::fromTable(const std::vector<float>& table, int i0, int d)
{
    VolumeEnvelope envelope;
    const int end = i0 + d;
    int previous = volumeOfEntry(table, i0);
    int segmentStart = i0;
    for (int k = i0 + 1; k <= end; ++k) {
        const int current = volumeOfEntry(table, k);
        if (current == previous && k != end)
            continue;
        // Entries 10, 10, 10, 20, 20 with d = 4 give {2, 10, 10}, {1, 10, 20} and {1, 20, 20}: the
        // spans add up to d. With d = 0 there is no segment.
        int span = k - segmentStart;
        if (k < end && span > 1) {
            envelope.mSegments.push_back({span - 1, previous, previous});
            span = 1;
        }
        envelope.mSegments.push_back({span, previous, current});
        segmentStart = k;
        previous = current;
    }
    return envelope;
}

VolumeEnvelope VolumeEnvelope::constant(int value, int frames)
{
    VolumeEnvelope envelope;
    envelope.mSegments.push_back({std::max(frames, 1), value, value});
    return envelope;
}

bool VolumeEnvelope::isAudible(const std::vector<float>& table, int duration)
{
    for (int k = 0; k <= duration && k < int(table.size()); ++k)
        if (table[static_cast<size_t>(k)] > 0.0f)
            return true;
    return false;
}

std::optional<int> VolumeEnvelope::constantVolume(const std::vector<float>& table, int duration)
{
    if (table.empty())
        return 0;
    // Frames past the table's end read its last entry, so they cannot differ from what was
    // compared.
    for (int k = 1; k <= duration && k < int(table.size()); ++k)
        if (table[static_cast<size_t>(k)] != table[0])
            return std::nullopt;
    return volumeOfEntry(table, 0);
}

int VolumeEnvelope::totalFrames() const
{
    int total = 0;
    for (const Segment& segment : mSegments)
        total += segment.frames;
    return total;
}

double VolumeEnvelope::volumeAt(double frames) const
{
    if (mSegments.empty())
        return 0.0;
    double start = 0.0;
    for (const Segment& segment : mSegments) {
        if (frames < start + segment.frames) {
            // Halfway through a ramp {1, 10, 20} this gives 15; a time before the first frame
            // gives the first volume.
            const double t = std::max(0.0, frames - start) / segment.frames;
            return segment.from + (segment.to - segment.from) * t;
        }
        start += segment.frames;
    }
    return mSegments.back().to;
}
