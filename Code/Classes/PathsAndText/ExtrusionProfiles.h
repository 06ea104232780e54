#pragma once

#include "PathsAndText/SVGPathDict.h"

#include <QPointF>

#include <QtGlobal>

#include <limits>
#include <optional>
#include <vector>

// A point of a side-wall profile with the direction of the outline edge it belongs to, stored as
// (sin a, cos a) of the edge angle a; the wall normal is derived from it.
struct ProfilePoint
{
    float x = 0.0f;
    float y = 0.0f;
    float nx = 0.0f;
    float ny = 0.0f;
    bool operator==(const ProfilePoint&) const = default;
};

// The flat arrays an extruded outline is built from: the cap polygons (flattened outlines) and the
// side-wall profiles, where a corner point is doubled for a hard edge and shared along a smooth curve.
// After rescaleAndCenter every point lies in -1 .. 1 and the half sizes keep the proportions.
class ExtrusionProfiles
{
public:
    using Polygon = std::vector<QPointF>;
    using Profile = std::vector<ProfilePoint>;

    // Curves are flattened to within 12.8 / slices of the outline.
    static double flatnessForSlices(int slices);

    // The cap polygons and the extents of the outlines; the cap colour is the last outline's fill. Stops at
    // the first outline that brings the polygons past maxPoints points, and answers false.
    bool makeFaceArray(const std::vector<SVGPathDict>& outlines, int slices,
                       qint64 maxPoints = std::numeric_limits<qint64>::max());
    // A profile per stroked outline; the wall colour is the last one's stroke.
    void makeExtrudeArray(const std::vector<SVGPathDict>& outlines, int slices);
    // Both arrays as makeFaceArray and makeExtrudeArray make them, each outline flattened once for its cap
    // polygon and its wall. Answers as makeFaceArray; the extrude array is whole only when it answers true.
    bool makeArrays(const std::vector<SVGPathDict>& outlines, int slices,
                    qint64 maxPoints = std::numeric_limits<qint64>::max());
    void rescaleAndCenter();

    const std::vector<Polygon>& faceArray() const { return mFaceArray; }
    const std::vector<Profile>& extrudeArray() const { return mExtrudeArray; }
    void setArrays(std::vector<Polygon> faces, std::vector<Profile> profiles);
    // The extents of the cap polygons as they stand (stored arrays not yet rescaled).
    void measureExtents();
    std::optional<RGBAColor> capColor() const { return mCapColor; }
    std::optional<RGBAColor> wallColor() const { return mWallColor; }
    float minX() const { return mMinX; }
    float maxX() const { return mMaxX; }
    float minY() const { return mMinY; }
    float maxY() const { return mMaxY; }
    float halfWidth() const { return mHalfWidth; }
    float halfHeight() const { return mHalfHeight; }

private:
    void startExtents();
    // Adds the outline's flattened points as a cap polygon, in floats, and widens the extents to them.
    void addPolygon(const std::vector<QPointF>& points, const SVGPathDict& outline);

    std::vector<Polygon> mFaceArray;
    std::vector<Profile> mExtrudeArray;
    std::optional<RGBAColor> mCapColor;
    std::optional<RGBAColor> mWallColor;
    float mMinX = 0.0f, mMaxX = 0.0f, mMinY = 0.0f, mMaxY = 0.0f;
    float mHalfWidth = 0.0f, mHalfHeight = 0.0f;
};
