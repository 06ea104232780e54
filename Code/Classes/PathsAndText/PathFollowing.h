#pragma once

#include "PathsAndText/PathTables.h"

#include <optional>

// A follower's question to a path, as arithmetic on the tables: the length along the paths that a follower
// at a local frame asks for (its offset added, its loop mode applied), and the fine record there.
class PathFollowing
{
public:
    // The target length, or nothing when loop mode 0 puts the frame or the length outside the path. Loop
    // modes outside 0..2 count as the nearest one; a sprite shorter than a frame repeats its first frame.
    static std::optional<double> targetLength(int localFrame, int spriteFrames, int offset, int loopMode,
                                              const PathTables& tables);
    // The first fine record whose length reaches the target (the last record when none does).
    static int fineIndex(double length, const PathTables& tables);
};
