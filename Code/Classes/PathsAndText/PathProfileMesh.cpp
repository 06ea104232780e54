/*
 * Turns sampled path records into quads and picks the index range to draw. Strip and tube both lay
 * down the vertices of each record first and then join neighbouring records, taking the point from
 * the time-code table and the frame from the link table at the same index. Each step between
 * records yields exactly snapIndex indexes, which lets drawnRange cut the mesh by arithmetic
 * alone.
 */
#include "PathsAndText/PathProfileMesh.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {
// A record beyond the table reads the last width, so widths {10, 20} give 20 at record 5.
float widthAt(const std::vector<float>& widths, int record)
{
    if (widths.empty())
        return 0.0f;
    return widths[std::min(static_cast<size_t>(record), widths.size() - 1)];
}

void append(std::vector<float>& to, const PathVector& v)
{
    to.insert(to.end(), v.begin(), v.end());
}

void appendQuad(std::vector<uint32_t>& indexes, uint32_t a, uint32_t b, uint32_t c, uint32_t d)
{
    indexes.insert(indexes.end(), {a, b, c, d});
}

PathVector offset(const PathVector& point, const PathVector& direction, float amount)
{
    return {point[0] + amount * direction[0], point[1] + amount * direction[1],
            point[2] + amount * direction[2]};
}
} // namespace

PathProfileMesh PathProfileMesh::strip(const PathTables& tables, const std::vector<float>& widths)
{
    PathProfileMesh mesh;
    const int n = tables.timeCodeCount();
    mesh.snapIndex = 4;
    for (int i = 0; i < n; ++i) {
        const PathSample& record = tables.timeCode()[i];
        const PathSample& frame = tables.link()[i];
        const float half = widthAt(widths, tables.frameAtRecord(i)) * 0.5f;
        const float along = float(i) / float(n);
        append(mesh.positions, offset(record.point, frame.frameBinormal, -half));
        append(mesh.positions, offset(record.point, frame.frameBinormal, half));
        append(mesh.normals, frame.frameNormal);
        append(mesh.normals, frame.frameNormal);
        mesh.texCoords.insert(mesh.texCoords.end(), {along, 1.0f, along, 0.0f});
    }
    // Comparing i + 1 with n makes an empty table yield no quads, where n - 1 would wrap round in
    // unsigned arithmetic.
    for (uint32_t i = 0; i + 1 < uint32_t(n); ++i) {
        const uint32_t v = 2 * i;
        // The flat quad still takes four indexes, so later steps stay at multiples of snapIndex.
        if (tables.timeCode()[i].breakFlag)
            appendQuad(mesh.indexes, v, v + 1, v + 1, v);
        else
            appendQuad(mesh.indexes, v, v + 1, v + 3, v + 2);
    }
    return mesh;
}

PathProfileMesh PathProfileMesh::tube(const PathTables& tables, const std::vector<float>& widths, int slices)
{
    PathProfileMesh mesh;
    const int n = tables.timeCodeCount();
    const int s = std::max(slices, 1);
    mesh.snapIndex = 4 * s;
    constexpr float kTwoPi = 2.0f * std::numbers::pi_v<float>;
    for (int i = 0; i < n; ++i) {
        const PathSample& record = tables.timeCode()[i];
        const PathSample& frame = tables.link()[i];
        const float radius = widthAt(widths, tables.frameAtRecord(i)) * 0.5f;
        // The ring's last vertex repeats the first position with texture coordinate 1, so the last
        // slice does not run back to 0.
        for (int j = 0; j <= s; ++j) {
            const float angle = float(j) * kTwoPi / float(s);
            PathVector normal;
            for (int k = 0; k < 3; ++k)
                normal[k] = std::cos(angle) * frame.frameNormal[k] + std::sin(angle) * frame.frameBinormal[k];
            append(mesh.positions, offset(record.point, normal, radius));
            append(mesh.normals, normal);
            mesh.texCoords.insert(mesh.texCoords.end(), {float(i) / float(n), angle / kTwoPi});
        }
    }
    const uint32_t ring = uint32_t(s) + 1;
    for (uint32_t i = 0; i + 1 < uint32_t(n); ++i)
        for (uint32_t j = 0; j < uint32_t(s); ++j) {
            // With 8 slices a ring has 9 vertices: step 2, slice 3 starts at 21 and joins 21, 22,
            // 31 and 30.
            const uint32_t v = i * ring + j;
            if (tables.timeCode()[i].breakFlag)
                appendQuad(mesh.indexes, v, v + 1, v + 1, v);
            else
                appendQuad(mesh.indexes, v, v + 1, v + ring + 1, v + ring);
        }
    return mesh;
}

std::optional<PathProfileMesh::Range> PathProfileMesh::drawnRange(float startPercent, float endPercent,
                                                                  int totalIndexes, int snapIndex)
{
    if (totalIndexes <= 0 || snapIndex <= 0)
        return std::nullopt;
    // With 40 indexes and a step of 4, 25 % to 50 % snaps 10 down to 8 and keeps 20, a count of
    // 13; GL_QUADS ignores the incomplete last quad, so three are drawn. At 100 % the cap gives
    // 39, the last index.
    const auto snapped = [&](float percent) {
        const float ratio = std::clamp(std::isfinite(percent) ? percent / 100.0f : 0.0f, 0.0f, 1.0f);
        const int index = int(ratio * float(totalIndexes));
        return std::min(index / snapIndex * snapIndex, totalIndexes - 1);
    };
    const int first = snapped(startPercent), last = snapped(endPercent);
    if (last < first)
        return std::nullopt;
    return Range{first, last - first + 1};
}
