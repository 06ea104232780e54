#pragma once

#include "PathsAndText/ExtrusionProfiles.h"

#include <QtGlobal>

#include <vector>

// Whether the tessellator can fill a set of cap polygons in a moment. Its sweep takes time in proportion
// to the segments plus the points where they cross, and one self-crossing outline of n segments can
// cross itself about n * n / 2 times, so a bound on segments alone lets a small hostile drawing keep the
// tessellator busy for minutes. The crossings are counted on a uniform grid over the polygons (about one
// cell per segment; each segment entered in the cells it passes, pairs within a cell tested), and the
// count gives up, answering "too complex", once any of the limits below is passed. A pair crossing in
// several cells is counted in each, so the count errs towards refusing.
class CapComplexity
{
public:
    // Limits keep the tessellator well within a second in a Release build on a busy machine (measured by
    // bench/CapTessellationBench.cpp, 8 cores under a load of about 22): it fills a plain polygon of 2^16
    // segments in 0.1 s, one of 2^18 in 0.8 to 1.1 s and one of 2^20 in 3.5 s, and a star of 4096 points
    // crossing itself 2^13 times in 0.7 s. Rings nested one in another cross nothing and pass every check
    // below, yet the sweep meets them all at once: 2^17 segments of them (256 rings of 512, 2048 of 64,
    // 4096 of 32) take 0.4 to 0.65 s, 2^18 take 1.2 to 1.5 s (2.3 s on a busier machine), hence the
    // segments' limit. The check itself takes at most a few tens of milliseconds: a smooth outline of
    // 2^17 segments passes through few cells, so it tests about 2^23 pairs.
    static constexpr qint64 kMaxSegments = qint64(1) << 17;
    static constexpr qint64 kMaxCellEntries = qint64(1) << 23;
    static constexpr qint64 kMaxPairTests = qint64(1) << 26;
    static constexpr qint64 kMaxCrossings = qint64(1) << 13;

    // The polygons are closed loops as the caps take them: a last point equal to the first is dropped.
    static bool fitsTessellator(const std::vector<ExtrusionProfiles::Polygon>& polygons);
};
