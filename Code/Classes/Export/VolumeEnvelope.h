#pragma once

#include <optional>
#include <vector>

// The volume of a sprite's sound over the exported span, from its per-frame volume table (parameter 16,
// 0 to 255, entry 0 the sprite's first frame, a frame past the table's end reading its last entry).
// A run of equal volumes is held and each change ramps over one frame, except a change on the last frame,
// which ramps over the whole final run. Volumes are 8.8 fixed point: 256 is full volume, so 255 plays at
// 255/256.
class VolumeEnvelope
{
public:
    struct Segment
    {
        int frames;
        int from;
        int to;
    };

    // The segments of table entries i0 .. i0 + d.
    static VolumeEnvelope fromTable(const std::vector<float>& table, int i0, int d);
    // A constant volume of `value` for `frames` frames.
    static VolumeEnvelope constant(int value, int frames);
    // Whether any entry 0 .. duration is above 0: a sprite silent on every frame adds no sound.
    static bool isAudible(const std::vector<float>& table, int duration);
    // The volume when entries 0 .. duration are all equal (entry 0 truncated; 0 without a table).
    static std::optional<int> constantVolume(const std::vector<float>& table, int duration);
    // Entry k clamped to 0 .. 255 and truncated.
    static int volumeOfEntry(const std::vector<float>& table, int k);

    const std::vector<Segment>& segments() const { return mSegments; }
    int totalFrames() const;
    // The volume `frames` animation frames after the first exported frame (8.8 fixed point as a real);
    // past the end the last volume holds.
    double volumeAt(double frames) const;

private:
    std::vector<Segment> mSegments;
};
