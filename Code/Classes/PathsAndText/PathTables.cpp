/*
 * Flattens Bezier paths into short chords, gives each chord start its running length, and looks
 * points up by length to fill the three tables. Rebuild runs the steps in a fixed order, because
 * each reads what earlier ones left: the time-code step marks on the nodes where each segment
 * ends, the twist step spreads angles over those spans, and the frame step needs the final
 * tangents and twists. The fine table comes last, as it starts from the link table's frames.
 * Allocate must have sized the tables before, since rebuild only fills them. The path nodes are
 * written too, with lengths, tangents and reached records.
 */
#include "PathsAndText/PathTables.h"

#include "Objects/VectorMath.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

namespace {
constexpr int kTableFineRecordsPerFrame = 30;

float chordLength(const PathVector& a, const PathVector& b)
{
    return Vec3Distance(a.data(), b.data());
}

// The distance of m from the line through p0 and p3.
float deviationFromChord(const PathVector& p0, const PathVector& p3, const PathVector& m)
{
    PathVector v, axis;
    Vec3Sub(v.data(), m.data(), p0.data());
    Vec3DirectionNormalized(p0.data(), p3.data(), axis.data());
    const float d2 = Vec3Dot(v.data(), v.data());
    const float c = Vec3Dot(axis.data(), v.data());
    // Pythagoras: the squared distance to p0 less the squared part along the chord. The comparison
    // keeps rounding from passing a negative number to the root.
    return d2 > c * c ? std::sqrt(d2 - c * c) : 0.0f;
}

// The unit cross product of two unit vectors; zero when they are parallel within rounding, where the
// direction of the product would be noise.
PathVector crossProduct(const PathVector& a, const PathVector& b)
{
    constexpr float kParallel = 1e-5f;
    PathVector result;
    Vec3Cross(result.data(), a.data(), b.data());
    // For unit vectors the squared length of the product is the squared sine of the angle between
    // them. A zero input ends here as well, so it is never normalized.
    if (Vec3Dot(result.data(), result.data()) < kParallel * kParallel)
        return {};
    Vec3Normalize(result.data());
    return result;
}

// The exact comparison suffices for crossProduct, which answers exact zeros for parallel vectors.
bool isZero(const PathVector& v)
{
    return v[0] == 0.0f && v[1] == 0.0f && v[2] == 0.0f;
}

PathVector turned(PathVector v, const PathVector& axis, double angle)
{
    Vec3RotateAroundAxis(v.data(), axis.data(), angle);
    return v;
}

float valueAtFrame(const std::vector<float>& table, long long frame)
{
    if (table.empty())
        return 0.0f;
    return table[static_cast<size_t>(std::clamp<long long>(frame, 0, table.size() - 1))];
}

// Parameter 69 at a frame as a share of the length: past 100 % it wraps, below 0 it stays at the start.
double travelShare(const std::vector<float>& travel, long long frame)
{
    const double x = valueAtFrame(travel, frame) / 100.0;
    // 250 % gives 0.5. Exactly 100 % stays at 1, the end of the paths, while 200 % gives 0, the
    // start.
    return x > 1.0 ? std::fmod(x, 1.0) : x;
}

// Index of the last path that has a segment, or -1.
int lastPathWithSegments(const std::vector<PathEntry>& paths)
{
    for (int p = static_cast<int>(paths.size()) - 1; p >= 0; --p)
        if (paths[p].nodeCount() >= 2)
            return p;
    return -1;
}
} // namespace

// A length of 100.5 gives 101 time-code and link records and 3016 fine ones. A negative or
// non-finite length counts as 0 and still leaves one record in each table.
void PathTables::allocate(float spriteLength)
{
    release();
    const float length = std::isfinite(spriteLength) ? std::max(spriteLength, 0.0f) : 0.0f;
    const float frames = std::min(length, kMaxFrames);
    mSpriteLength = length;
    mTableLength = frames;
    // Capped to the int range because frameAtRecord answers an int bounded by this value.
    mLastFrame = static_cast<long long>(std::min(double(length), double(std::numeric_limits<int>::max())));
    mTimeCode.assign(static_cast<size_t>(frames) + 1, PathSample{});
    mLink.assign(mTimeCode.size(), PathSample{});
    mFine.assign(static_cast<size_t>(kTableFineRecordsPerFrame * frames) + 1, PathSample{});
}

void PathTables::release()
{
    mTimeCode.clear();
    mLink.clear();
    mFine.clear();
    mTravel.clear();
    // Equal lengths make sampled() false, so the frame conversions take their direct branch and do
    // not divide by zero.
    mSpriteLength = mTableLength = 0.0;
    mLastFrame = -1;
}

long long PathTables::fineIndexAtFrame(long long frame) const
{
    if (!sampled())
        return kTableFineRecordsPerFrame * frame;
    // For a sprite of 72000 frames on tables of 36000 steps, frame 3 lands on fine record 30 * 3 *
    // 0.5 = 45.
    return static_cast<long long>(
        std::floor(kTableFineRecordsPerFrame * double(frame) * mTableLength / mSpriteLength));
}

int PathTables::frameAtRecord(int record) const
{
    if (!sampled())
        return record;
    // The inverse scaling: in the same sprite record 5 stands for frame 10. The minimum keeps
    // rounding from passing the last frame.
    return int(std::min(std::floor(record * mSpriteLength / mTableLength), double(mLastFrame)));
}

PathSample PathTables::linkAtFrame(long long frame) const
{
    if (mLink.empty())
        return {};
    if (!sampled())
        return mLink[std::clamp<long long>(frame, 0, mLink.size() - 1)];
    // The frame's own travel value is used here, since an entry of mLink exists only for every
    // table step. The binary search relies on the fine records' lengths never decreasing.
    const double target = travelShare(mTravel, frame) * mPolylineLength;
    const auto found = std::lower_bound(mFine.begin(), mFine.end(), target,
                                        [](const PathSample& record, double y) { return record.length < y; });
    // A target beyond the last record's length takes the last record. Only point, tangent and
    // length are copied, so the frame vectors of the answer are not those of the record.
    const PathSample& record = found == mFine.end() ? mFine.back() : *found;
    PathSample link;
    link.point = record.point;
    link.tangent = record.tangent;
    link.length = record.length;
    return link;
}

float PathTables::roughLength(const std::vector<PathEntry>& paths)
{
    float length = 0.0f;
    for (const PathEntry& path : paths)
        for (int i = 1; i < path.nodeCount(); ++i)
            length += chordLength(path.nodes[i - 1].point, path.nodes[i].point);
    return length;
}

bool PathTables::isEmptyPolyline(const std::vector<PathEntry>& paths)
{
    return std::none_of(paths.begin(), paths.end(),
                        [](const PathEntry& path) { return path.nodeCount() >= 2; });
}

void PathTables::fillWithEmptyPolyline()
{
    for (PathSample& record : mTimeCode) {
        record.point = record.tangent = {};
        record.breakFlag = false;
    }
    for (PathSample& entry : mLink)
        entry.point = entry.tangent = {};
    for (PathSample& record : mFine) {
        record.point = record.tangent = record.frameTangent = record.frameNormal = record.frameBinormal = {};
        record.twist = 0.0f;
    }
}

void PathTables::rebuild(std::vector<PathEntry>& paths, const std::vector<float>& travel, float& granularity)
{
    if (isEmptyPolyline(paths) || mTimeCode.empty()) {
        fillWithEmptyPolyline();
        return;
    }
    const int n = timeCodeCount();
    // A rough length of 50 over 101 records is 0.5 per step, so the tolerance drops to 0.5 and
    // neighbouring records can find different samples. The lowered value goes back to the caller
    // through the reference.
    if (granularity == 1.0f && n > 1) {
        const float perFrame = roughLength(paths) / float(n - 1);
        if (perFrame < 1.0f)
            granularity = std::max(perFrame, kMinGranularity);
    }
    // Only linkAtFrame on a sampled table reads the travel values later; otherwise mLink already
    // holds every frame's answer.
    mTravel = sampled() ? travel : std::vector<float>{};
    flattenPaths(paths, std::max(granularity, kMinGranularity));
    makeSamples(paths);
    fillLinkPoints(travel);
    fillTimeCode(paths);
    fillTwists(paths);
    fillEnds(paths);
    // fillFrames runs first, as the argument, and writes the link frames that fillFineBaseFrames
    // then copies.
    fillFineBaseFrames(fillFrames());
    const int c = fineCount();
    mPolylineStepLength = n > 1 ? mPolylineLength / (n - 1) : 0.0;
    mLinkStepLength = c > 1 ? mPolylineLength / (c - 1) : 0.0;
    if (granularity <= 1.0f)
        fillFinePositions();
    mPolyline.clear();
    mPolylinePath.clear();
}

double PathTables::flattenSegment(const BezierSegment& segment, int pathIndex, int nodeIndex,
                                  float granularity, int depth)
{
    const float chord = chordLength(segment.start, segment.end);
    const PathVector middle = segment.pointAt(0.5f);
    // Both tests are needed. The chord limit keeps samples dense, as lookups pick a sample and do
    // not interpolate; the deviation catches a loop whose ends nearly meet while its middle lies
    // far away.
    const bool flatEnough =
        chord <= granularity && deviationFromChord(segment.start, segment.end, middle) <= granularity;
    // When a limit stops the halving, the piece still goes in as one chord, so the polyline keeps
    // no gap. Sixteen halvings allow up to 65536 chords for one segment.
    if (flatEnough || depth >= kMaxSubdivisionDepth || int(mPolyline.size()) >= kMaxPolylineElements) {
        mPolyline.push_back({segment.start, segment.end, segment.tangentAt(0.5), pathIndex, nodeIndex});
        return chord;
    }
    BezierSegment first, second;
    segment.subdivide(0.5f, first, second);
    // The first half must be flattened before the second, because mPolyline has to stay in path
    // order for the running lengths.
    const double firstLength = flattenSegment(first, pathIndex, nodeIndex, granularity, depth + 1);
    return firstLength + flattenSegment(second, pathIndex, nodeIndex, granularity, depth + 1);
}

void PathTables::flattenPaths(std::vector<PathEntry>& paths, float granularity)
{
    mPolyline.clear();
    double length = 0.0;
    for (int p = 0; p < int(paths.size()); ++p) {
        std::vector<PathNode>& nodes = paths[p].nodes;
        for (PathNode& node : nodes)
            node.reachedRecord = -1;
        for (int i = 0; i + 1 < int(nodes.size()); ++i) {
            const BezierSegment segment = BezierSegment::between(nodes[i], nodes[i + 1]);
            // The length runs on across paths, not from each path's start: paths of lengths 10 and
            // 5 get a pathLength of 10 and 15.
            nodes[i].length = length;
            nodes[i].tangent = segment.tangentAt(0.0);
            // No segment starts at the last node, so its tangent comes from the end of the segment
            // before it.
            if (i + 2 == int(nodes.size()))
                nodes[i + 1].tangent = segment.tangentAt(1.0);
            length += flattenSegment(segment, p, i, granularity, 0);
            nodes[i + 1].length = length;
        }
        if (!nodes.empty() && nodes.size() < 2)
            nodes[0].length = length;
        paths[p].pathLength = length;
    }
}

void PathTables::makeSamples(std::vector<PathEntry>& paths)
{
    // One sample per chord start plus one for the very end: chords of 2 and 3 give samples at 0, 2
    // and 5. The jump between two paths adds no length, so a path's first sample has the length at
    // which the path before it ended.
    mPolylinePath.assign(mPolyline.size() + 1, PathSample{});
    double length = 0.0;
    for (size_t k = 0; k < mPolyline.size(); ++k) {
        const PolylineElement& element = mPolyline[k];
        PathSample& sample = mPolylinePath[k];
        sample.point = element.start;
        sample.tangent = element.tangent;
        sample.pathIndex = element.pathIndex;
        sample.nodeIndex = element.nodeIndex;
        sample.length = length;
        length += chordLength(element.start, element.end);
    }
    // back() needs at least one chord, which rebuild ensures by returning early when no path has
    // two nodes.
    const PolylineElement& last = mPolyline.back();
    const PathNode& endNode = paths[last.pathIndex].nodes[last.nodeIndex + 1];
    PathSample& end = mPolylinePath.back();
    end.point = endNode.point;
    end.tangent = endNode.tangent;
    end.pathIndex = last.pathIndex;
    end.nodeIndex = last.nodeIndex;
    end.length = length;
    mPolylineLength = length;
    // Replaces the sum from flattenPaths, which adds in another order, so that the last path ends
    // exactly at mPolylineLength.
    paths[last.pathIndex].pathLength = length;
}

// The sample lengths never decrease, so the first sample at or beyond a length is a binary search; from
// keeps the search where an earlier, shorter target left it.
int PathTables::firstSampleReaching(double length, int from) const
{
    // Callers pass previous - 1, which is -1 at the start; the clamp turns that into the first
    // sample.
    const auto begin = mPolylinePath.begin() + std::clamp(from, 0, int(mPolylinePath.size()));
    const auto found = std::lower_bound(begin, mPolylinePath.end(), length,
                                        [](const PathSample& sample, double y) { return sample.length < y; });
    return found == mPolylinePath.end() ? -1 : int(found - mPolylinePath.begin());
}

void PathTables::fillLinkPoints(const std::vector<float>& travel)
{
    for (int f = 0; f < int(mLink.size()); ++f) {
        // Searches from 0 each time because travel may run backwards from one frame to the next.
        const int found = firstSampleReaching(travelShare(travel, frameAtRecord(f)) * mPolylineLength, 0);
        if (found < 0)
            continue;
        mLink[f].point = mPolylinePath[found].point;
        mLink[f].tangent = mPolylinePath[found].tangent;
        mLink[f].length = mPolylinePath[found].length;
    }
}

void PathTables::fillTimeCode(std::vector<PathEntry>& paths)
{
    const int n = timeCodeCount();
    int previous = 0;
    for (int k = 0; k < n; ++k) {
        // A length of 100 over 5 records gives targets 0, 25, 50, 75 and 100. They only grow, so
        // each search can begin near the sample found last.
        const double target = n > 1 ? k * mPolylineLength / (n - 1) : 0.0;
        const int found = firstSampleReaching(target, previous - 1);
        if (found < 0)
            continue;
        previous = found;
        const PathSample& sample = mPolylinePath[found];
        PathSample& record = mTimeCode[k];
        record.breakFlag = false;
        // Where a new path begins, the record before is moved to the end of its own path and this
        // one to the new path's first node. Both paths are then drawn in full, and the break flag
        // marks the gap between them.
        if (k >= 1 && sample.pathIndex != mTimeCode[k - 1].pathIndex) {
            PathSample& before = mTimeCode[k - 1];
            const PathNode& lastNode = paths[before.pathIndex].nodes.back();
            before.point = lastNode.point;
            before.tangent = lastNode.tangent;
            before.breakFlag = true;
            record.point = paths[sample.pathIndex].nodes.front().point;
        } else {
            record.point = sample.point;
        }
        record.tangent = sample.tangent;
        record.pathIndex = sample.pathIndex;
        record.nodeIndex = sample.nodeIndex;
        record.length = sample.length;
        // Marks the first record past a segment on the node that starts it: if records 0 to 9 lie
        // on node 0 and record 10 on node 1, node 0 gets 10. A segment too short to catch a record
        // keeps the -1 set by flattenPaths.
        if (k >= 1 && (record.pathIndex != mTimeCode[k - 1].pathIndex ||
                       record.nodeIndex != mTimeCode[k - 1].nodeIndex))
            paths[mTimeCode[k - 1].pathIndex].nodes[mTimeCode[k - 1].nodeIndex].reachedRecord = k;
    }
    // No record follows the last segment, so the loop cannot mark it.
    const int last = lastPathWithSegments(paths);
    paths[last].nodes[paths[last].nodeCount() - 2].reachedRecord = n - 1;
}

void PathTables::fillTwists(std::vector<PathEntry>& paths)
{
    const int n = timeCodeCount();
    int start = 0;
    for (PathEntry& path : paths)
        for (int i = 0; i + 1 < path.nodeCount(); ++i) {
            // The clamp turns an unmarked -1 into an empty span, which skips the loop and its
            // division by zero, and keeps the spans in order.
            const int end = std::clamp(path.nodes[i].reachedRecord, start, n);
            const float from = path.nodes[i].twist, to = path.nodes[i + 1].twist;
            // From 0 to 90 degrees over records 10 to 19, with end = 20, record 15 gets 45. The
            // record at end belongs to the next segment.
            for (int k = start; k < end; ++k)
                mTimeCode[k].twist = from + (to - from) * float(k - start) / float(end - start);
            start = end;
        }
}

// Sets both ends directly, as rounding could put the last target beyond the last sample and leave
// its record unfilled. The last twist is set here because fillTwists stops one record short of it.
void PathTables::fillEnds(const std::vector<PathEntry>& paths)
{
    mTimeCode.front().point = mPolylinePath.front().point;
    mTimeCode.front().tangent = mPolylinePath.front().tangent;
    mTimeCode.back().point = mPolylinePath.back().point;
    mTimeCode.back().tangent = mPolylinePath.back().tangent;
    mTimeCode.back().twist = paths[lastPathWithSegments(paths)].nodes.back().twist;
}

// Parallel transport of a frame along the time-code records, started from the binormal of the first
// tangent and the Y axis (the X axis when the path starts along Y). Records before the first direction (a
// first segment of zero length) take the frame of that first direction; a later record without a direction
// keeps the frame before it. A corner that turns the path onto the binormal keeps the normal, which lies
// across both directions there. Answers the twist angle of each record in radians.
std::vector<float> PathTables::fillFrames()
{
    const int n = timeCodeCount();
    std::vector<float> turns(n);
    const auto directed = std::find_if(mTimeCode.begin(), mTimeCode.end(),
                                       [](const PathSample& record) { return !isZero(record.tangent); });
    const PathVector first = directed == mTimeCode.end() ? PathVector{} : directed->tangent;
    PathVector binormal = crossProduct(first, {0.0f, 1.0f, 0.0f});
    if (isZero(binormal))
        binormal = crossProduct(first, {1.0f, 0.0f, 0.0f});
    // A path starting along X gets the binormal (0, 0, 1) and from it the normal (0, 1, 0).
    PathVector normal = crossProduct(binormal, first);
    for (int k = 0; k < n; ++k) {
        const PathVector& tangent = mTimeCode[k].tangent;
        // Crossing the previous binormal with the new tangent turns the frame only as far as the
        // path bends, so it does not spin between records.
        const PathVector nextNormal = crossProduct(binormal, tangent);
        if (!isZero(nextNormal))
            normal = nextNormal;
        const PathVector nextBinormal = crossProduct(tangent, normal);
        if (!isZero(nextBinormal))
            binormal = nextBinormal;
        turns[k] = float(-mTimeCode[k].twist * std::numbers::pi / 180.0);
        PathSample& entry = mLink[k];
        // Only the stored copies are twisted. The running normal and binormal stay untwisted, so
        // each record's angle is absolute and does not add to the one before.
        entry.frameTangent = tangent;
        entry.frameNormal = turned(normal, tangent, turns[k]);
        entry.frameBinormal = turned(binormal, tangent, turns[k]);
    }
    return turns;
}

void PathTables::fillFineBaseFrames(const std::vector<float>& turns)
{
    const int c = fineCount();
    for (int k = 1; k < timeCodeCount(); ++k)
        for (int i = 0; i < kTableFineRecordsPerFrame; ++i) {
            const int j = kTableFineRecordsPerFrame * (k - 1) + i;
            if (j >= c)
                return;
            mFine[j].frameNormal = mLink[k - 1].frameNormal;
            mFine[j].frameBinormal = mLink[k - 1].frameBinormal;
            // Here twist is in radians and relative to record k - 1, unlike the degrees in the
            // time-code table. With turns of 0 and -0.6, the record halfway, i = 15, gets -0.3.
            mFine[j].twist = float(i) * (turns[k] - turns[k - 1]) / kTableFineRecordsPerFrame;
        }
}

void PathTables::fillFinePositions()
{
    const int c = fineCount();
    int previous = 0;
    for (int j = 0; j < c; ++j) {
        const float ratio = c > 1 ? float(j) / float(c - 1) : 0.0f;
        const int found = firstSampleReaching(ratio * mPolylineLength, previous - 1);
        if (found < 0)
            continue;
        previous = found;
        PathSample& record = mFine[j];
        record.point = mPolylinePath[found].point;
        record.tangent = record.frameTangent = mPolylinePath[found].tangent;
        record.length = mPolylinePath[found].length;
        // Turns the base frame in place about the record's own tangent, so fillFineBaseFrames must
        // have reset it in the same rebuild; otherwise the twist would be applied twice.
        record.frameNormal = turned(record.frameNormal, record.frameTangent, record.twist);
        record.frameBinormal = turned(record.frameBinormal, record.frameTangent, record.twist);
    }
    // The first and last fine records take the link table's frames as they are, so both tables
    // agree at the ends. The last one also lies past the final step that fillFineBaseFrames
    // covers.
    for (auto [fine, link] :
         {std::pair{&mFine.front(), &mLink.front()}, std::pair{&mFine.back(), &mLink.back()}}) {
        fine->frameTangent = link->frameTangent;
        fine->frameNormal = link->frameNormal;
        fine->frameBinormal = link->frameBinormal;
    }
}
