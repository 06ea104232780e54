/*
 * Walks an outline element by element and produces the points of a wall profile, each with an nx,
 * ny pair that encodes the direction of a segment beside it. A corner is made hard by storing its
 * point twice with different directions, and a gentle bend within or into a curve shares one
 * point. mPrevious and mLastHasCode carry what the last element left behind, so elements must be
 * handled in path order. Once all are in, the two ends of the profile are blended if they meet
 * smoothly.
 */
#include "PathsAndText/ExtrusionProfileBuilder.h"

#include <cmath>
#include <numbers>

namespace {

constexpr float kTwoPi = 2.0f * std::numbers::pi_v<float>;
constexpr float kDegreesPerRadian = 180.0f / std::numbers::pi_v<float>;

float positiveAngle(float angle)
{
    return angle < 0.0f ? angle + kTwoPi : angle;
}

float direction(float fromX, float fromY, float toX, float toY)
{
    return positiveAngle(std::atan2(toY - fromY, toX - fromX));
}

float turnDegrees(float angleA, float angleB)
{
    return std::fabs(angleA * kDegreesPerRadian - angleB * kDegreesPerRadian);
}

void setCode(ProfilePoint& point, float angle)
{
    // Sine goes in nx and cosine in ny because addWallProfile() negates nx, which gives (-sin,
    // cos), the perpendicular of the direction. A segment along +x has angle 0, is stored as (0,
    // 1) and gets the wall normal (0, 1) when the sign is 1.
    point.nx = std::sin(angle);
    point.ny = std::cos(angle);
}

} // namespace

bool ExtrusionProfileBuilder::isSharpTurn(float angleA, float angleB)
{
    const float turn = turnDegrees(angleA, angleB);
    // The difference is not wrapped, so directions of 350 and 10 degrees give 340 although the
    // bend is only 20; the upper limit counts that as gentle.
    return turn > 45.0f && turn < 315.0f;
}

float ExtrusionProfileBuilder::codeAngle(const ProfilePoint& point)
{
    // Inverse of setCode(): nx holds the sine, so it goes first.
    return positiveAngle(std::atan2(point.nx, point.ny));
}

ExtrusionProfiles::Profile ExtrusionProfileBuilder::build(const BezierPath& outline)
{
    return build(outline, {}, {});
}

ExtrusionProfiles::Profile ExtrusionProfileBuilder::build(const BezierPath& outline,
                                                          std::span<const QPointF> flattened,
                                                          std::span<const size_t> elementEnds)
{
    const bool givenPoints = !elementEnds.empty();
    mProfile.clear();
    mLastHasCode = false;
    mPrevious = Previous::None;
    mFlattenedCount = 0;
    QPointF current;
    for (int i = 0; i < outline.elementCount(); ++i) {
        const BezierPath::Element& element = outline.elementAt(i);
        switch (element.type) {
        case BezierPath::ElementType::MoveTo:
            mProfile.push_back({float(element.points[0].x()), float(element.points[0].y())});
            mLastHasCode = false;
            mPrevious = Previous::Move;
            ++mFlattenedCount;
            break;
        case BezierPath::ElementType::LineTo:
            lineTo(element.points[0]);
            ++mFlattenedCount;
            break;
        case BezierPath::ElementType::CurveTo:
            if (givenPoints) {
                // elementEnds[i] is where the points of element i end in flattened, so there must
                // be an entry for every element, not just for curves. With ends 1, 9, 10 the curve
                // at index 1 takes points 1 to 8.
                const size_t begin = i > 0 ? elementEnds[size_t(i) - 1] : 0;
                followCurve(flattened.subspan(begin, elementEnds[size_t(i)] - begin));
            } else {
                curveTo(current, element);
            }
            break;
        case BezierPath::ElementType::ClosePath:
            lineTo(QPointF(mProfile.front().x, mProfile.front().y));
            ++mFlattenedCount;
            break;
        }
        // Kept from the path itself, so that curveTo() starts from the exact point and not from
        // the one rounded to float in the profile.
        current = element.endPoint();
    }
    if (!mProfile.empty())
        averageSmoothSeam();
    // A member is not moved by a plain return; the move avoids copying the points, and the next
    // build() clears what is left.
    return std::move(mProfile);
}

void ExtrusionProfileBuilder::append(float x, float y, float angle)
{
    ProfilePoint point{x, y};
    setCode(point, angle);
    mProfile.push_back(point);
    mLastHasCode = true;
}

void ExtrusionProfileBuilder::lineTo(const QPointF& target)
{
    const float x = float(target.x()), y = float(target.y());
    if (mPrevious == Previous::None || mProfile.empty()) {
        mProfile.push_back({x, y});
        mPrevious = Previous::Line;
        return;
    }
    // A copy, since the additions below may reallocate the profile.
    const ProfilePoint last = mProfile.back();
    const float angle = direction(last.x, last.y, x, y);
    // After a move the start point just takes the line's direction. After a curve that runs
    // smoothly into the line, the joint is repeated with the curve's direction, so the shading
    // carries on. Otherwise it is repeated with the line's own, even between two nearly parallel
    // lines: (0,0), (1,0), (1,1) gives four points, two at angle 0 and two at 90 degrees.
    if (mPrevious == Previous::Move) {
        setCode(mProfile.back(), angle);
    } else if (mPrevious == Previous::Curve && !isSharpTurn(angle, codeAngle(last))) {
        mProfile.push_back(last);
    } else {
        append(last.x, last.y, angle);
    }
    append(x, y, angle);
    mPrevious = Previous::Line;
}

void ExtrusionProfileBuilder::curveTo(const QPointF& start, const BezierPath::Element& curve)
{
    if (mProfile.empty())
        return;
    // Each curve is flattened alone, so the path's own element budget does not reach across them: once the
    // cap polygon would hold that many points the remaining curves are chords, as they are in the cap.
    if (mFlattenedCount >= size_t(BezierPath::kMaxFlattenedElementCount)) {
        mFlattened.assign({start, curve.points[2]});
    } else {
        mFlattened.assign({start});
        BezierPath::appendFlattenedCurve(start, curve.points[0], curve.points[1], curve.points[2], mFlatness,
                                         mFlattened);
    }
    // The first entry is the start point, which the profile already holds.
    followCurve(std::span<const QPointF>(mFlattened).subspan(1));
}

void ExtrusionProfileBuilder::followCurve(std::span<const QPointF> points)
{
    if (mProfile.empty() || points.empty())
        return;
    const ProfilePoint last = mProfile.back();
    mFlattenedCount += points.size();
    const float startAngle = direction(last.x, last.y, float(points[0].x()), float(points[0].y()));
    // A point fresh from a move has no direction yet. It takes the curve's, so the sharpness test
    // below finds no turn and adds no second point.
    if (!mLastHasCode)
        setCode(mProfile.back(), startAngle);
    if (isSharpTurn(startAngle, codeAngle(mProfile.back())))
        append(last.x, last.y, startAngle);
    for (const QPointF& point : points) {
        const ProfilePoint& from = mProfile.back();
        const float x = float(point.x()), y = float(point.y());
        // Each point gets the direction of the segment arriving at it. The angle is worked out
        // before append() can reallocate the profile and invalidate from.
        append(x, y, direction(from.x, from.y, x, y));
    }
    mPrevious = Previous::Curve;
}

void ExtrusionProfileBuilder::averageSmoothSeam()
{
    ProfilePoint& first = mProfile.front();
    ProfilePoint& last = mProfile.back();
    const float turn = turnDegrees(codeAngle(first), codeAngle(last));
    if (turn >= 45.0f && turn <= 315.0f)
        return;
    // Both means are taken before either end is written, and they are not scaled back to unit
    // length: angles 0 and 30 degrees give about (0.25, 0.93).
    const float nx = (first.nx + last.nx) * 0.5f, ny = (first.ny + last.ny) * 0.5f;
    first.nx = last.nx = nx;
    first.ny = last.ny = ny;
}
