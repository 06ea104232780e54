/*
 * Builds the vertex, normal and texture arrays of a surface of revolution. setProfile must run
 * first: it scales the points, gives each a smoothed normal and its share of the arc length, and
 * leaves them in mProfile. sweep then turns each pair of neighbouring points around the vertical
 * axis into one strip, with stepCount and the vertex limit deciding how fine the turn is. A new
 * profile leaves the arrays already swept as they are, so sweep has to follow it.
 */
#include "PathsAndText/RevolveMesh.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

// A profile lying wholly on the axis has a half width of 0; its x values become 0 here rather than
// infinities or NaN.
double safeDivide(double value, double by)
{
    return by != 0.0 ? value / by : 0.0;
}

} // namespace

int RevolveMesh::stepCount(int slices, float angle)
{
    // 64 slices over 90 degrees make 16 steps, and a fraction of a step is cut off. The finite
    // test and the bound precede the cast because converting NaN or an out-of-range float to int
    // is undefined.
    const float steps = float(slices) / 360.0f * angle;
    // Bounded so that an absurd stored sweep cannot ask for an absurd mesh.
    return std::isfinite(steps) && steps >= 1.0f ? int(std::min(steps, float(kMaxSteps))) : 0;
}

void RevolveMesh::setProfile(const std::vector<QPointF>& points)
{
    float minX = 1000000.0f, maxX = -1000000.0f;
    mMinY = 1000000.0f;
    mMaxY = -1000000.0f;
    for (const QPointF& point : points) {
        minX = std::min(minX, float(point.x()));
        maxX = std::max(maxX, float(point.x()));
        mMinY = std::min(mMinY, float(point.y()));
        mMaxY = std::max(mMaxY, float(point.y()));
    }
    mHalfWidth = maxX;
    mHalfHeight = (mMinY + mMaxY) * 0.5f;
    mProfile.assign(points.size(), {});
    double length = 0.0;
    for (size_t i = 0; i < points.size(); ++i) {
        mProfile[i].x = safeDivide(points[i].x(), mHalfWidth);
        // Heights 0 to 200 have the mean 100 and map to -1 to 1, while 50 to 150 map to -0.5 to
        // 0.5.
        mProfile[i].y = safeDivide(points[i].y() - mHalfHeight, mHalfHeight);
        if (i > 0)
            length += std::hypot(mProfile[i].x - mProfile[i - 1].x, mProfile[i].y - mProfile[i - 1].y);
    }
    double run = 0.0;
    for (size_t i = 1; i < mProfile.size(); ++i) {
        // Each point first takes the unit normal (-dy, dx) of the segment that ends at it: a
        // segment straight up gives (-1, 0).
        const double dx = mProfile[i].x - mProfile[i - 1].x, dy = mProfile[i].y - mProfile[i - 1].y;
        const double segment = std::hypot(dx, dy);
        run += segment;
        // A segment of no length has no direction; it borrows none and leaves a zero normal.
        mProfile[i].nx = safeDivide(-dy, segment);
        mProfile[i].ny = safeDivide(dx, segment);
        mProfile[i].v = safeDivide(run, length);
    }
    if (mProfile.size() < 2)
        return;
    mProfile[0].nx = mProfile[1].nx;
    mProfile[0].ny = mProfile[1].ny;
    // In ascending order point i + 1 still holds its own segment's normal when point i reads it;
    // the reverse order would blend averages. The mean is not rescaled, so (1, 0) and (0, 1) give
    // (0.5, 0.5).
    for (size_t i = 1; i + 1 < mProfile.size(); ++i) {
        mProfile[i].nx = (mProfile[i].nx + mProfile[i + 1].nx) * 0.5;
        mProfile[i].ny = (mProfile[i].ny + mProfile[i + 1].ny) * 0.5;
    }
}

void RevolveMesh::sweep(const Sweep& sweep)
{
    mVertices.clear();
    mNormals.clear();
    mTexCoords.clear();
    // Turns past the first that do not rise lie on the first: built again they would add only copies of the
    // same surface. The sweep keeps its angle, so the texture runs along the first turn as it did.
    const float span = sweep.verticalStep == 0.0f && std::isfinite(sweep.angle)
                           ? std::min(sweep.angle, 360.0f)
                           : sweep.angle;
    // Each strip holds both ends of every step, one column more than the steps.
    const size_t columns = kMaxVertices / (std::max<size_t>(mProfile.size(), 2) - 1) / 2;
    // 100 segments leave 5000 columns, so at most 4999 steps. Past 250000 segments fewer than two
    // columns remain and nothing is built.
    const int steps =
        std::min(stepCount(std::max(sweep.slices, kFewestStepsPerTurn), span), int(columns) - 1);
    mStripCount = steps > 0 && mProfile.size() >= 2 ? int(mProfile.size()) - 1 : 0;
    mVerticesPerStrip = mStripCount > 0 ? (steps + 1) * 2 : 0;
    const float stepAngle = steps > 0 ? span / float(steps) : 0.0f;
    // A flat sweep of 720 degrees spans 360, a share of 0.5, so u ends at 0.5.
    const float spanShare = steps > 0 ? span / sweep.angle : 0.0f;
    const size_t vertexCount = size_t(mStripCount) * size_t(mVerticesPerStrip);
    mVertices.reserve(vertexCount * 3);
    mNormals.reserve(vertexCount * 3);
    mTexCoords.reserve(vertexCount * 2);
    for (int i = 0; i < mStripCount; ++i)
        for (int k = 0; k <= steps; ++k)
            for (const ProfilePoint& point : {mProfile[size_t(i)], mProfile[size_t(i) + 1]}) {
                // Multiplied out from k, not summed, so rounding does not build up. The start
                // angle turns the point but adds no rise.
                const double swept = k * double(stepAngle);
                const double theta = (swept + sweep.startAngle) * std::numbers::pi / 180.0;
                const double r = sweep.axisOffset + point.x;
                const double x = r * std::cos(theta), z = -r * std::sin(theta);
                const double y = point.y + swept / 360.0 * sweep.verticalStep;
                mVertices.insert(mVertices.end(), {float(x), float(y), float(z)});
                mNormals.insert(mNormals.end(), {float(sweep.normalSign * point.nx * std::cos(theta)),
                                                 float(sweep.normalSign * point.ny),
                                                 float(-sweep.normalSign * point.nx * std::sin(theta))});
                // Projections 1 to 3 drop one axis of the position and take -1 to 1 onto 0 to 1;
                // any other value runs u along the turn and v along the profile.
                switch (sweep.projection) {
                case 1:
                    mTexCoords.insert(mTexCoords.end(), {float(0.5 * z + 0.5), float(0.5 * y + 0.5)});
                    break;
                case 2:
                    mTexCoords.insert(mTexCoords.end(), {float(0.5 * x + 0.5), float(0.5 * z + 0.5)});
                    break;
                case 3:
                    mTexCoords.insert(mTexCoords.end(), {float(0.5 * x + 0.5), float(0.5 * y + 0.5)});
                    break;
                default:
                    mTexCoords.insert(mTexCoords.end(),
                                      {float(k) / float(steps) * spanShare, float(point.v)});
                }
            }
}
