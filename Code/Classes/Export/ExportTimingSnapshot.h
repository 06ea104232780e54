#pragma once

#include "Animation/ZTSprite.h"

#include <utility>
#include <vector>

class ZTSprites;

// The clock and every sprite's timing and curves as they were before an export, so that the export can
// stretch the timeline and put back exactly what it found, whether the run ends, is stopped or fails.
class ExportTimingSnapshot
{
public:
    // Takes gPlayBackTime, gEndTime and every sprite of the tree.
    explicit ExportTimingSnapshot(const ZTSprites& sprites);

    // Every sprite's start, duration and curves, and gEndTime, scaled by the factor (1.0 changes nothing).
    void stretch(float factor);
    // Sprites, gEndTime and gPlayBackTime as they were taken.
    void restore();

private:
    std::vector<std::pair<ZTSprite*, ZTSprite::TimingSnapshot>> mSprites;
    int mPlayBackTime;
    int mEndTime;
    bool mStretched = false;
};
