/*
 * Turns outlines into the two arrays of an extruded shape, the flattened cap polygons and the
 * side-wall profiles. makeFaceArray and makeExtrudeArray fill one each, while makeArrays fills
 * both from a single flattening. The extents widen as cap polygons are added, and rescaleAndCenter
 * uses them afterwards to map both arrays with one centre and one pair of half sizes, so walls
 * still meet their caps. Arrays handed in through setArrays bring no extents, so measureExtents
 * has to run before they are rescaled.
 */
#include "PathsAndText/ExtrusionProfiles.h"

#include "PathsAndText/ExtrusionProfileBuilder.h"

#include <algorithm>

namespace {

constexpr RGBAColor kWhite{1.0f, 1.0f, 1.0f, 1.0f};

// A zero extent (a single straight line) keeps its coordinate at the centre instead of dividing by 0.
float normalised(float value, float centre, float half)
{
    // With a centre of 20 and a half of 10, the value 30 gives 1 and the value 10 gives -1.
    return half != 0.0f ? (value - centre) / half : 0.0f;
}

} // namespace

double ExtrusionProfiles::flatnessForSlices(int slices)
{
    // 100 slices give 0.128 and 10 give 1.28; zero or a negative count is taken as 1, which keeps
    // the division defined.
    return 12.8 / std::max(slices, 1);
}

void ExtrusionProfiles::startExtents()
{
    // The bounds start inverted so that the first point replaces them; with no points they stay
    // inverted.
    mMinX = mMinY = 1000000.0f;
    mMaxX = mMaxY = -1000000.0f;
}

void ExtrusionProfiles::addPolygon(const std::vector<QPointF>& points, const SVGPathDict& outline)
{
    Polygon polygon;
    polygon.reserve(points.size());
    for (const QPointF& point : points) {
        const float x = float(point.x()), y = float(point.y());
        mMinX = std::min(mMinX, x);
        mMaxX = std::max(mMaxX, x);
        mMinY = std::min(mMinY, y);
        mMaxY = std::max(mMaxY, y);
        polygon.emplace_back(x, y);
    }
    mFaceArray.push_back(std::move(polygon));
    // Each polygon overwrites the colour, and an outline without a fill counts as white.
    mCapColor = outline.fillColor.value_or(kWhite);
}

bool ExtrusionProfiles::makeFaceArray(const std::vector<SVGPathDict>& outlines, int slices, qint64 maxPoints)
{
    const double flatness = flatnessForSlices(slices);
    startExtents();
    mFaceArray.clear();
    std::vector<QPointF> points;
    qint64 count = 0;
    for (const SVGPathDict& outline : outlines) {
        outline.path.flattenedEndPoints(flatness, points);
        count += qint64(points.size());
        // The outline that crosses the limit is counted but not added, and the polygons before it
        // stay. With maxPoints at 100, outlines of 60 and 50 points stop at the second with one
        // polygon held.
        if (count > maxPoints)
            return false;
        if (!points.empty())
            addPolygon(points, outline);
    }
    return true;
}

void ExtrusionProfiles::makeExtrudeArray(const std::vector<SVGPathDict>& outlines, int slices)
{
    mExtrudeArray.clear();
    // One builder for all: its buffer of flattened points is kept from one outline to the next.
    ExtrusionProfileBuilder builder(flatnessForSlices(slices));
    for (const SVGPathDict& outline : outlines) {
        // A fill alone makes a cap but no wall, so indices in mExtrudeArray need not match those
        // in mFaceArray.
        if (!outline.strokeColor)
            continue;
        Profile profile = builder.build(outline.path);
        if (profile.empty())
            continue;
        mExtrudeArray.push_back(std::move(profile));
        mWallColor = outline.strokeColor;
    }
}

bool ExtrusionProfiles::makeArrays(const std::vector<SVGPathDict>& outlines, int slices, qint64 maxPoints)
{
    const double flatness = flatnessForSlices(slices);
    startExtents();
    mFaceArray.clear();
    mExtrudeArray.clear();
    ExtrusionProfileBuilder builder(flatness);
    std::vector<QPointF> points;
    std::vector<size_t> elementEnds;
    qint64 count = 0;
    for (const SVGPathDict& outline : outlines) {
        outline.path.flattenedEndPoints(flatness, points, &elementEnds);
        count += qint64(points.size());
        if (count > maxPoints)
            return false;
        if (!points.empty())
            addPolygon(points, outline);
        if (!outline.strokeColor)
            continue;
        // Past the element budget the cap's last curves are chords where the wall's are not.
        Profile profile = points.size() < size_t(BezierPath::kMaxFlattenedElementCount)
                              ? builder.build(outline.path, points, elementEnds)
                              : builder.build(outline.path);
        if (profile.empty())
            continue;
        mExtrudeArray.push_back(std::move(profile));
        mWallColor = outline.strokeColor;
    }
    return true;
}

void ExtrusionProfiles::rescaleAndCenter()
{
    // The extents stay in outline units after this call, so it is meant to run once per filling.
    // Extents of 0 to 40 by 0 to 20 give half sizes 20 and 10, and the corner (40, 20) becomes (1,
    // 1).
    mHalfWidth = (mMaxX - mMinX) * 0.5f;
    mHalfHeight = (mMaxY - mMinY) * 0.5f;
    const float cx = (mMaxX + mMinX) * 0.5f, cy = (mMaxY + mMinY) * 0.5f;
    for (Polygon& polygon : mFaceArray)
        for (QPointF& point : polygon)
            point = QPointF(normalised(float(point.x()), cx, mHalfWidth),
                            normalised(float(point.y()), cy, mHalfHeight));
    for (Profile& profile : mExtrudeArray)
        for (ProfilePoint& point : profile) {
            // Only the position is scaled; nx and ny keep the edge direction of the outline's own
            // proportions.
            point.x = normalised(point.x, cx, mHalfWidth);
            point.y = normalised(point.y, cy, mHalfHeight);
        }
}

void ExtrusionProfiles::measureExtents()
{
    startExtents();
    for (const Polygon& polygon : mFaceArray)
        for (const QPointF& point : polygon) {
            mMinX = std::min(mMinX, float(point.x()));
            mMaxX = std::max(mMaxX, float(point.x()));
            mMinY = std::min(mMinY, float(point.y()));
            mMaxY = std::max(mMaxY, float(point.y()));
        }
}

void ExtrusionProfiles::setArrays(std::vector<Polygon> faces, std::vector<Profile> profiles)
{
    // Extents, half sizes and colours keep their earlier values here.
    mFaceArray = std::move(faces);
    mExtrudeArray = std::move(profiles);
}
