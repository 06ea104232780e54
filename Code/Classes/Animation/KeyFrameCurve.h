#pragma once

#include "Platform/Geometry/BezierPath.h"

#include <QPointF>

#include <cstdint>
#include <span>
#include <vector>

// The key-frame form of a BezierPath: a move to the first key, then one line or cubic curve per later key
// (x = local frame, y = value); a curve's control points are the outgoing handle of the previous key and
// the incoming handle of its own key. These operations read and change curves of that form.
class KeyFrameCurve
{
public:
    // The largest distance allowed between a curve and the chords it is sampled along.
    static constexpr double kSamplingFlatness = 0.1;
    // Handles of a new key are this long, or a quarter of the gap to the neighbouring key when shorter.
    static constexpr double kHandleLength = 50.0;

    enum class SegmentKind
    {
        Curve,
        Line
    };

    // An empty curve in the form every curve of the program is created in.
    static BezierPath DefaultBezierPath();

    // The key of an element: a curve's end point, any other element's point.
    static QPointF keyPoint(const BezierPath& curve, int element);
    // The first element whose key lies at the local frame (x truncated); -1 when none.
    static int keyElementAtFrame(const BezierPath& curve, int localFrame);

    // Fills the table (entry k = the value at local frame k) from a curve with at least one key: the
    // first key's value is held before it, the curve is followed between keys, the last key's value is
    // held after it. Answers the points the curve was flattened into (0 for a single key).
    static size_t sample(const BezierPath& curve, std::span<float> table);
    // Whether the curve's keys are in time order and every control point lies in time between the keys of
    // its element. Then each element decides exactly the frames after its first key up to its own.
    static bool keepsWithinKeys(const BezierPath& curve);
    // Fills again only the frames that the elements after key `fromKey` up to key `toKey` decide, each
    // entry exactly as sample() fills it, for a curve that keeps within its keys, with
    // 0 <= fromKey < toKey < elementCount() - 1.
    static void sampleBetweenKeys(const BezierPath& curve, int fromKey, int toKey, std::span<float> table);
    // The points sampleBetweenKeys flattens those elements into.
    static size_t pointsBetweenKeys(const BezierPath& curve, int fromKey, int toKey);
    // A fingerprint of the curve's elements, exact to the bit: tells the curve a table was sampled from.
    static std::uint32_t fingerprint(const BezierPath& curve);

    // Keys of a curve read from outside may follow one another on one integer frame, which no edit makes and
    // the key operations cannot tell apart (each finds the first). Each such run settles into one key: at
    // the last one's point, the value that frame shows, reached by the first one's incoming segment and left
    // by the last one's outgoing segment. Answers whether the curve changed; curves not in key-frame form
    // are left alone.
    static bool settleKeysSharingFrames(BezierPath& curve);

    // Inserts a key, or replaces the key at the same frame; the curve keeps its identity.
    static void InsertPoint(const QPointF& point, BezierPath& curve, SegmentKind kind = SegmentKind::Curve);
    // Removes the key at the frame of the point's x (truncated). Answers false when there is none.
    // Removing the only key leaves the curve empty; the caller then turns the axis into a constant.
    static bool RemovePoint(const QPointF& point, BezierPath& curve);

    // Raises a key with its incoming and outgoing handles by d.
    static void raiseKey(BezierPath& curve, int element, double d);
    // Moves a key along x by dx with its incoming and outgoing handles.
    static void shiftKey(BezierPath& curve, int element, double dx);
    static void translate(BezierPath& curve, double dx, double dy);
    static void scaleX(BezierPath& curve, double factor);

private:
    // Points of the sampling buffer kept between curves (1 MiB).
    static constexpr size_t kKeptSamplingPoints = 1 << 16;

    static std::vector<QPointF>& samplingPoints();
    static void releaseOutsizedSamplingPoints();

    // Fills the table from a polyline of at least two points.
    static void followPolyline(std::span<const QPointF> points, std::span<float> table);
    // Follows the polyline from table entry `from` on, up to the frame of its last point; answers the
    // entry after the last one filled.
    static int followSegments(std::span<const QPointF> points, int from, std::span<float> table);
    static void flattenElements(const BezierPath& curve, int fromKey, int toKey,
                                std::vector<QPointF>& points);
    static double handleLength(double fromX, double toX);
    // A move to the first key, then lines and curves only.
    static bool isKeyFrameForm(const BezierPath& curve);
    static void setElement(BezierPath& curve, int index, const BezierPath::Element& element);
};
