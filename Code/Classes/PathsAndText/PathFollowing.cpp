/*
 * Maps a follower's frame to a length along the paths, and such a length to a record of the fine
 * table. targetLength() applies the loop mode twice, first to the frame and then to the length
 * with the offset added.
 */
#include "PathsAndText/PathFollowing.h"

#include <algorithm>
#include <cmath>

std::optional<double> PathFollowing::targetLength(int localFrame, int spriteFrames, int offset, int loopMode,
                                                  const PathTables& tables)
{
    if (tables.link().empty())
        return std::nullopt;
    const double total = tables.polylineLength();
    const int mode = std::clamp(loopMode, 0, 2);
    long long t = localFrame;
    const long long d = std::max(spriteFrames, 0);
    if (mode == 0 && (t < 0 || t > d))
        return std::nullopt;
    if (mode == 1)
        t = std::clamp(t, 0LL, d);
    // Adding d before the second remainder lifts negative frames: with d = 100, frame -30 becomes
    // 70 and frame 100 becomes 0.
    if (mode == 2)
        t = d > 0 ? ((t % d) + d) % d : 0;
    const double along = offset + tables.linkAtFrame(t).length;
    if (mode == 0)
        return along < 0.0 || along > total ? std::nullopt : std::optional<double>(along);
    if (mode == 1)
        return std::clamp(float(along), 0.0f, float(total));
    if (total <= 0.0)
        return 0.0;
    const double wrapped = std::fmod(along, total);
    return wrapped < 0.0 ? wrapped + total : wrapped;
}

int PathFollowing::fineIndex(double length, const PathTables& tables)
{
    const int c = tables.fineCount();
    if (c == 0)
        return -1;
    const double step = tables.linkStepLength();
    // The search starts one record before the estimate and walks forward: step 2 and length 7
    // start it at record 2.
    int j = step > 0.0 ? int(std::clamp(length / step, 0.0, double(c))) : 0;
    if (j > 0)
        --j;
    while (j < c && tables.fine()[j].length < length)
        ++j;
    return std::min(j, c - 1);
}
