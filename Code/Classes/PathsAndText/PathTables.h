#pragma once

#include "PathsAndText/BezierSegment.h"
#include "PathsAndText/PathNode.h"

#include <vector>

// What one rebuild derives from a path object's nodes: the polyline of the flattened segments, resampled at
// equal length steps into three tables of PathSample, with a moving frame (tangent, normal, binormal)
// twisted by the nodes' twists:
// - the time-code table, one record per frame of the sprite (n = trunc(W) + 1), at length k L / (n - 1);
// - the link table, entry f the point at parameter 69's percentage of frame f, with the frame of time-code
//   record f;
// - the fine link table for followers, 30 records per frame (c = trunc(30 W) + 1), at length j L / (c - 1).
// A sprite longer than kMaxFrames gets tables of kMaxFrames steps, so each record stands for more than one
// frame; the per-frame questions (which fine record a frame places on, which record a frame draws, how far
// along a frame's link point lies) are asked here, so that every frame of a long sprite has its answer.
// Plain data and arithmetic, no GL, so the rebuild is tested and measured without a window.
class PathTables
{
public:
    // Sprites longer than this many frames get tables of this many steps, sampled at a coarser step: the
    // fine table takes 30 records a step, and a document's duration must not allocate without bound.
    static constexpr float kMaxFrames = 36000.0f;
    // Flattening never gets finer than this, so coincident nodes with handles still end.
    static constexpr float kMinGranularity = 0.01f;
    // A segment is halved at most this often, and the polyline holds at most kMaxPolylineElements.
    static constexpr int kMaxSubdivisionDepth = 16;
    static constexpr int kMaxPolylineElements = 1 << 21;

    // InitTimeCode: the three tables, zeroed, for a sprite of the length (frames).
    void allocate(float spriteLength);
    // ReleaseTimeCode.
    void release();

    // DoPolyline. travel holds parameter 69 by local frame (a frame beyond its end reads the last entry;
    // empty reads 0). granularity is the flattening tolerance: exactly 1.0 lets the rebuild lower it to
    // the rough length per frame; above 1.0 (coarse, while dragging) the fine table keeps its positions.
    void rebuild(std::vector<PathEntry>& paths, const std::vector<float>& travel, float& granularity);
    // FillWithEmptyPolyline.
    void fillWithEmptyPolyline();

    const std::vector<PathSample>& timeCode() const { return mTimeCode; }
    const std::vector<PathSample>& link() const { return mLink; }
    const std::vector<PathSample>& fine() const { return mFine; }
    int timeCodeCount() const { return static_cast<int>(mTimeCode.size()); }
    int fineCount() const { return static_cast<int>(mFine.size()); }
    double polylineLength() const { return mPolylineLength; }
    double polylineStepLength() const { return mPolylineStepLength; }
    double linkStepLength() const { return mLinkStepLength; }

    // The sprite's frames 0 .. lastFrame() have a place on the tables; none when there are no tables.
    bool coversFrame(long long frame) const { return frame >= 0 && frame <= mLastFrame; }
    // The fine record whose point a frame places the path's own link point on: 30 records a frame, fewer
    // for a sprite longer than the tables. May lie outside the table for a frame outside the sprite.
    long long fineIndexAtFrame(long long frame) const;
    // The frame whose values a time-code record (and link entry) takes.
    int frameAtRecord(int record) const;
    // The link point of a frame (parameter 69 there): its point, tangent and length along the paths. A
    // sprite longer than the tables takes it from the fine record reaching the frame's own length, so that
    // a follower moves at every frame and not once a table step.
    PathSample linkAtFrame(long long frame) const;

    // GetRoughLengthOfPaths: the straight distances between consecutive node points.
    static float roughLength(const std::vector<PathEntry>& paths);
    // CheckEmptyPolyline: no path has two nodes.
    static bool isEmptyPolyline(const std::vector<PathEntry>& paths);

private:
    struct PolylineElement
    {
        PathVector start;
        PathVector end;
        PathVector tangent;
        int pathIndex;
        int nodeIndex;
    };

    double flattenSegment(const BezierSegment& segment, int pathIndex, int nodeIndex, float granularity,
                          int depth);
    void flattenPaths(std::vector<PathEntry>& paths, float granularity);
    void makeSamples(std::vector<PathEntry>& paths);
    int firstSampleReaching(double length, int from) const;
    void fillLinkPoints(const std::vector<float>& travel);
    void fillTimeCode(std::vector<PathEntry>& paths);
    void fillTwists(std::vector<PathEntry>& paths);
    void fillEnds(const std::vector<PathEntry>& paths);
    std::vector<float> fillFrames();
    void fillFineBaseFrames(const std::vector<float>& turns);
    void fillFinePositions();
    bool sampled() const { return mSpriteLength > mTableLength; }

    std::vector<PathSample> mTimeCode;
    std::vector<PathSample> mLink;
    std::vector<PathSample> mFine;
    double mPolylineLength = 0.0;
    double mPolylineStepLength = 0.0;
    double mLinkStepLength = 0.0;
    // The sprite's length and the length the tables are made for (less when the sprite is longer than
    // kMaxFrames), in frames.
    double mSpriteLength = 0.0;
    double mTableLength = 0.0;
    long long mLastFrame = -1;
    // Parameter 69 by frame, for the link points of a sprite longer than the tables.
    std::vector<float> mTravel;
    // Only during a rebuild.
    std::vector<PolylineElement> mPolyline;
    std::vector<PathSample> mPolylinePath;
};
