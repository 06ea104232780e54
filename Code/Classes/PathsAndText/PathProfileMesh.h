#pragma once

#include "PathsAndText/PathTables.h"

#include <cstdint>
#include <optional>
#include <vector>

// The profile of a path as one indexed quad mesh, built from the time-code records and the frames of the
// link table: a flat ribbon along the binormal ("Strip") or a round tube ("Pipe"). Record i's width is the
// value of parameter 72 at frame i. A record with the break flag gets a quad without area, so no profile
// joins two paths.
struct PathProfileMesh
{
    std::vector<float> positions;
    std::vector<float> normals;
    std::vector<float> texCoords;
    std::vector<uint32_t> indexes;
    // Indexes per ring step: 4 for the strip, 4 x slices for the tube.
    int snapIndex = 0;

    int vertexCount() const { return static_cast<int>(positions.size() / 3); }

    static PathProfileMesh strip(const PathTables& tables, const std::vector<float>& widths);
    static PathProfileMesh tube(const PathTables& tables, const std::vector<float>& widths, int slices);

    struct Range
    {
        int first;
        int count;
    };
    // The indexes drawn between the start and end percentages (parameters 70 and 71): each end clamped to
    // 0..100 and snapped down to a whole ring step; nothing when the end lies before the start.
    static std::optional<Range> drawnRange(float startPercent, float endPercent, int totalIndexes,
                                           int snapIndex);
};
