#include "PathsAndText/CapComplexity.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace {

struct Segment
{
    QPointF a;
    QPointF b;
};

// The segments of the closed loops, as the caps hand them to the tessellator; empty when there are
// more than the limit or a point is not finite (the tessellator refuses those by itself).
bool collectSegments(const std::vector<ExtrusionProfiles::Polygon>& polygons, std::vector<Segment>& segments)
{
    for (const ExtrusionProfiles::Polygon& polygon : polygons) {
        size_t count = polygon.size();
        if (count > 1 && polygon.front() == polygon.back())
            --count;
        if (count < 2)
            continue;
        if (qint64(segments.size() + count) > CapComplexity::kMaxSegments)
            return false;
        for (size_t i = 0; i < count; ++i)
            segments.push_back({polygon[i], polygon[(i + 1) % count]});
    }
    return true;
}

double orientation(const QPointF& p, const QPointF& q, const QPointF& r)
{
    return (q.x() - p.x()) * (r.y() - p.y()) - (q.y() - p.y()) * (r.x() - p.x());
}

// Crossing at a point inside both segments; segments that only touch, or share an end, do not cross.
bool cross(const Segment& s, const Segment& t)
{
    const double d1 = orientation(s.a, s.b, t.a), d2 = orientation(s.a, s.b, t.b);
    const double d3 = orientation(t.a, t.b, s.a), d4 = orientation(t.a, t.b, s.b);
    return ((d1 > 0 && d2 < 0) || (d1 < 0 && d2 > 0)) && ((d3 > 0 && d4 < 0) || (d3 < 0 && d4 > 0));
}

class Grid
{
public:
    Grid(const std::vector<Segment>& segments)
    {
        double minX = segments.front().a.x(), maxX = minX, minY = segments.front().a.y(), maxY = minY;
        for (const Segment& s : segments) {
            minX = std::min(minX, s.a.x());
            maxX = std::max(maxX, s.a.x());
            minY = std::min(minY, s.a.y());
            maxY = std::max(maxY, s.a.y());
        }
        // About one cell per segment, shaped after the drawing so a long thin one still gets them all.
        const double n = double(segments.size());
        const double width = maxX - minX, height = maxY - minY;
        const double aspect = height > 0.0 && width > 0.0 ? width / height : 1.0;
        mColumns = width > 0.0 ? int(std::clamp(std::ceil(std::sqrt(n * aspect)), 1.0, n)) : 1;
        mRows = height > 0.0 ? int(std::clamp(std::ceil(std::sqrt(n / aspect)), 1.0, n)) : 1;
        mMinX = minX;
        mMinY = minY;
        mCellWidth = width > 0.0 ? width / mColumns : 1.0;
        mCellHeight = height > 0.0 ? height / mRows : 1.0;
    }

    qint64 cellCount() const { return qint64(mColumns) * mRows; }

    // Calls visit with each cell the segment passes, column by column; stops when visit answers false.
    template <typename Visit> bool forEachCell(const Segment& s, Visit visit) const
    {
        const QPointF& left = s.a.x() <= s.b.x() ? s.a : s.b;
        const QPointF& right = s.a.x() <= s.b.x() ? s.b : s.a;
        const int firstColumn = column(left.x()), lastColumn = column(right.x());
        const double dx = right.x() - left.x();
        for (int c = firstColumn; c <= lastColumn; ++c) {
            double y0 = left.y(), y1 = right.y();
            if (dx > 0.0) {
                const double x0 = std::max(left.x(), mMinX + c * mCellWidth);
                const double x1 = std::min(right.x(), mMinX + (c + 1) * mCellWidth);
                y0 = left.y() + (right.y() - left.y()) * ((x0 - left.x()) / dx);
                y1 = left.y() + (right.y() - left.y()) * ((x1 - left.x()) / dx);
            }
            const int r0 = row(std::min(y0, y1)), r1 = row(std::max(y0, y1));
            for (int r = r0; r <= r1; ++r)
                if (!visit(qint64(r) * mColumns + c))
                    return false;
        }
        return true;
    }

private:
    int column(double x) const { return std::clamp(int((x - mMinX) / mCellWidth), 0, mColumns - 1); }
    int row(double y) const { return std::clamp(int((y - mMinY) / mCellHeight), 0, mRows - 1); }

    int mColumns = 1, mRows = 1;
    double mMinX = 0.0, mMinY = 0.0, mCellWidth = 1.0, mCellHeight = 1.0;
};

bool finite(const std::vector<Segment>& segments)
{
    return std::all_of(segments.begin(), segments.end(), [](const Segment& s) {
        return std::isfinite(s.a.x()) && std::isfinite(s.a.y()) && std::isfinite(s.b.x()) &&
               std::isfinite(s.b.y());
    });
}

// The check runs once for every extrusion built, most of them small: its buffers are kept from one call to
// the next on the thread instead of allocated four times a call.
struct CapComplexityBuffers
{
    std::vector<Segment> segments;
    std::vector<uint32_t> cellEnds;
    std::vector<uint32_t> members;

    // Past this many bytes a buffer is given back after the call rather than kept for the next.
    static constexpr size_t kKeptBytes = size_t(1) << 20;

    void trim()
    {
        if (segments.capacity() * sizeof(Segment) > kKeptBytes)
            std::vector<Segment>().swap(segments);
        if (cellEnds.capacity() * sizeof(uint32_t) > kKeptBytes)
            std::vector<uint32_t>().swap(cellEnds);
        if (members.capacity() * sizeof(uint32_t) > kKeptBytes)
            std::vector<uint32_t>().swap(members);
    }
};

bool fitsWithBuffers(const std::vector<ExtrusionProfiles::Polygon>& polygons, CapComplexityBuffers& buffers)
{
    std::vector<Segment>& segments = buffers.segments;
    segments.clear();
    if (!collectSegments(polygons, segments))
        return false;
    if (segments.empty() || !finite(segments))
        return true;
    const Grid grid(segments);
    // Cells are filled counting-sort fashion: count the entries of each cell, sum the counts into each
    // cell's end, then place each entry just before its cell's end, which leaves the ends as the starts.
    std::vector<uint32_t>& bounds = buffers.cellEnds;
    bounds.assign(size_t(grid.cellCount()) + 1, 0);
    qint64 entries = 0;
    for (const Segment& s : segments) {
        const bool within = grid.forEachCell(s, [&](qint64 cell) {
            ++bounds[size_t(cell) + 1];
            return ++entries <= CapComplexity::kMaxCellEntries;
        });
        if (!within)
            return false;
    }
    qint64 pairs = 0;
    for (size_t cell = 1; cell < bounds.size(); ++cell) {
        const qint64 k = bounds[cell];
        pairs += k * (k - 1) / 2;
        bounds[cell] += bounds[cell - 1];
    }
    if (pairs > CapComplexity::kMaxPairTests)
        return false;
    // Each crossing counted is one pair tested in a cell: with no more pairs than crossings allowed, the
    // count cannot pass its limit, and a small outline is done without placing and testing its pairs.
    if (pairs <= CapComplexity::kMaxCrossings)
        return true;
    std::vector<uint32_t>& members = buffers.members;
    members.resize(static_cast<size_t>(entries));
    // Placed from the last segment back, so that each cell lists its segments in order, as they are met.
    for (size_t i = segments.size(); i-- > 0;)
        grid.forEachCell(segments[i], [&](qint64 cell) {
            members[--bounds[size_t(cell) + 1]] = uint32_t(i);
            return true;
        });
    qint64 crossings = 0;
    for (size_t cell = 0; cell + 1 < bounds.size(); ++cell) {
        const uint32_t end = cell + 2 < bounds.size() ? bounds[cell + 2] : uint32_t(entries);
        for (uint32_t i = bounds[cell + 1]; i < end; ++i)
            for (uint32_t j = i + 1; j < end; ++j)
                if (cross(segments[members[i]], segments[members[j]]) &&
                    ++crossings > CapComplexity::kMaxCrossings)
                    return false;
    }
    return true;
}

} // namespace

bool CapComplexity::fitsTessellator(const std::vector<ExtrusionProfiles::Polygon>& polygons)
{
    thread_local CapComplexityBuffers buffers;
    const bool fits = fitsWithBuffers(polygons, buffers);
    buffers.trim();
    return fits;
}
