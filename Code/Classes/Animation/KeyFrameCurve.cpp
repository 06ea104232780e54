/*
 * Turns time/value curves into tables holding one float per frame, and edits the keys of such
 * curves. For sampling, a curve is flattened into a polyline held in a per-thread buffer, and the
 * polyline is walked once while the table index only rises; a run of elements can be flattened and
 * walked alone to refresh part of a table. Structural edits copy the elements out, build a new
 * list and write it back into the same curve object, while moving a key rewrites its points in
 * place. A key belongs to the frame its x truncates to, and insertion relies on keys standing in
 * time order. Tables are not touched by edits, so callers sample again afterwards.
 */
#include "Animation/KeyFrameCurve.h"

#include <QTransform>

#include <algorithm>
#include <bit>
#include <cfloat>
#include <climits>
#include <cmath>
#include <vector>

namespace {

using Element = BezierPath::Element;
using ElementType = BezierPath::ElementType;

// Keys of outside data may lie anywhere; converting a double beyond int's range would be undefined.
int curveFrameOf(double x)
{
    // The cast truncates toward zero: 12.9 lies on frame 12, and both -0.5 and 0.5 lie on frame 0.
    return static_cast<int>(std::clamp(x, static_cast<double>(INT_MIN), static_cast<double>(INT_MAX)));
}

// A double beyond float's range has no defined conversion either, so an extreme value is held at
// the largest finite float.
float tableValue(double value)
{
    return static_cast<float>(std::clamp(value, -static_cast<double>(FLT_MAX), static_cast<double>(FLT_MAX)));
}

// The copy lets an edit read the old elements while the curve itself is emptied and refilled.
std::vector<Element> elementsOf(const BezierPath& curve)
{
    std::vector<Element> elements;
    elements.reserve(curve.elementCount());
    for (int i = 0; i < curve.elementCount(); ++i)
        elements.push_back(curve.elementAt(i));
    return elements;
}

// Writes the elements into the same curve object, so pointers to the curve stay good. The list
// must be a copy, since the curve is emptied first.
void rebuild(BezierPath& curve, const std::vector<Element>& elements)
{
    curve.removeAllPoints();
    for (const Element& element : elements) {
        switch (element.type) {
        case ElementType::MoveTo:
            curve.appendMoveTo(element.points[0]);
            break;
        case ElementType::LineTo:
            curve.appendLineTo(element.points[0]);
            break;
        case ElementType::CurveTo:
            curve.appendCurveTo(element.points[0], element.points[1], element.points[2]);
            break;
        case ElementType::ClosePath:
            curve.closePath();
            break;
        }
    }
}

// A curve element stores its two control points first and its end last, hence index 2; the other
// kinds keep their point at index 0.
QPointF keyOf(const Element& element)
{
    return element.type == ElementType::CurveTo ? element.points[2] : element.points[0];
}

Element moveTo(const QPointF& point)
{
    return Element{ElementType::MoveTo, {point, QPointF(), QPointF()}};
}

Element lineTo(const QPointF& point)
{
    return Element{ElementType::LineTo, {point, QPointF(), QPointF()}};
}

Element curveTo(const QPointF& control1, const QPointF& control2, const QPointF& end)
{
    return Element{ElementType::CurveTo, {control1, control2, end}};
}

} // namespace

BezierPath KeyFrameCurve::DefaultBezierPath()
{
    BezierPath curve;
    curve.setLineWidth(0.5);
    curve.setFlatness(1.0);
    return curve;
}

QPointF KeyFrameCurve::keyPoint(const BezierPath& curve, int element)
{
    return keyOf(curve.elementAt(element));
}

int KeyFrameCurve::keyElementAtFrame(const BezierPath& curve, int localFrame)
{
    // Compares truncated frames, so a key dragged to 12.7 is still found at frame 12.
    for (int i = 0; i < curve.elementCount(); ++i) {
        if (curveFrameOf(keyPoint(curve, i).x()) == localFrame)
            return i;
    }
    return -1;
}

// The two handles of a segment can meet but not cross: a gap of 120 gives 50, a gap of exactly 100
// gives 50 with both ends meeting in the middle, and a gap of 40 gives 10. With keys in time
// order, a new segment therefore keeps its control points between its keys.
double KeyFrameCurve::handleLength(double fromX, double toX)
{
    const double gap = toX - fromX;
    return gap >= 2 * kHandleLength ? kHandleLength : gap * 0.25;
}

// Sprites sample dozens of curves in a row: one buffer serves them all, and lets go of its memory after an
// outsized curve.
std::vector<QPointF>& KeyFrameCurve::samplingPoints()
{
    // One buffer per thread lets threads sample at the same time. The returned reference is shared
    // by all sampling on the thread, so the points of one curve must be used up before the next is
    // flattened.
    thread_local std::vector<QPointF> points;
    return points;
}

void KeyFrameCurve::releaseOutsizedSamplingPoints()
{
    std::vector<QPointF>& points = samplingPoints();
    if (points.capacity() > kKeptSamplingPoints) {
        // Cleared first, because shrinking reduces the capacity only toward the current size.
        points.clear();
        points.shrink_to_fit();
    }
}

size_t KeyFrameCurve::sample(const BezierPath& curve, std::span<float> table)
{
    // The table is left as it was when there is no key to take a value from.
    if (curve.isEmpty() || table.empty())
        return 0;
    // A lone key gives a polyline without a segment, so the whole table takes its value directly.
    if (curve.elementCount() == 1) {
        std::fill(table.begin(), table.end(), tableValue(keyPoint(curve, 0).y()));
        return 0;
    }
    std::vector<QPointF>& points = samplingPoints();
    curve.flattenedEndPoints(kSamplingFlatness, points);
    followPolyline(points, table);
    // Counted before the release, which may empty the buffer.
    const size_t count = points.size();
    releaseOutsizedSamplingPoints();
    return count;
}

bool KeyFrameCurve::keepsWithinKeys(const BezierPath& curve)
{
    if (curve.isEmpty() || curve.elementAt(0).type != ElementType::MoveTo)
        return false;
    for (int i = 1; i < curve.elementCount(); ++i) {
        const Element& element = curve.elementAt(i);
        if (element.type != ElementType::CurveTo && element.type != ElementType::LineTo)
            return false;
        const double from = keyPoint(curve, i - 1).x();
        const double to = keyOf(element).x();
        // Written as a negated comparison so that a NaN coordinate fails too. Keys on the same x
        // pass.
        if (!(from <= to))
            return false;
        for (int p = 0; p < element.associatedPointCount(); ++p) {
            const double x = element.points[size_t(p)].x();
            if (!(from <= x && x <= to))
                return false;
        }
    }
    return true;
}

void KeyFrameCurve::sampleBetweenKeys(const BezierPath& curve, int fromKey, int toKey, std::span<float> table)
{
    const int n = static_cast<int>(table.size());
    // Where sample() stands on reaching the first key: its hold ends there. On reaching a later key it has
    // filled every frame up to that key's, since no point before it lies later.
    const double firstX = keyPoint(curve, 0).x();
    // Must match the hold loop of followPolyline: a first key at 2.5 holds frames 0, 1 and 2, so
    // the curve takes over at 3.
    const int holdEnd = firstX > 0.0 ? static_cast<int>(std::min(std::ceil(firstX), double(n))) : 0;
    // The frame a key lies on, or the last whole frame before it, belongs to the segment arriving
    // there: keys at 10.0 and at 10.4 both leave frame 11 as the first one for the segment after
    // them.
    const double afterKey = std::floor(keyPoint(curve, fromKey).x()) + 1.0;
    // From the first key on, the walk begins right after the hold, so a first key at 0 leaves
    // frame 0 to its segment. The clamp handles keys before the sprite's start: a key at -2 gives
    // -1, raised to 0.
    const int from =
        fromKey == 0 ? holdEnd : static_cast<int>(std::clamp(afterKey, double(holdEnd), double(n)));
    std::vector<QPointF>& points = samplingPoints();
    // Stops at toKey and adds no hold behind it, so entries after that key keep their old values.
    flattenElements(curve, fromKey, toKey, points);
    followSegments(points, from, table);
    releaseOutsizedSamplingPoints();
}

size_t KeyFrameCurve::pointsBetweenKeys(const BezierPath& curve, int fromKey, int toKey)
{
    std::vector<QPointF>& points = samplingPoints();
    flattenElements(curve, fromKey, toKey, points);
    // Less the move to the first key, a point of the whole curve's flattening too.
    const size_t count = points.size() - 1;
    releaseOutsizedSamplingPoints();
    return count;
}

// FNV-1a over the elements' kinds and the bits of their coordinates.
std::uint32_t KeyFrameCurve::fingerprint(const BezierPath& curve)
{
    std::uint32_t hash = 2166136261u;
    const auto mix = [&hash](std::uint64_t word) {
        // Takes the word's eight bytes from the lowest up, by shifting, so the result does not
        // depend on the machine's byte order.
        for (int byte = 0; byte < 8; ++byte) {
            hash ^= static_cast<std::uint32_t>((word >> (8 * byte)) & 0xffu);
            hash *= 16777619u;
        }
    };
    for (int i = 0; i < curve.elementCount(); ++i) {
        const Element& element = curve.elementAt(i);
        // The kind goes in with the points, so two elements with equal coordinates but different
        // kinds feed different bytes.
        mix(static_cast<std::uint64_t>(element.type));
        for (int p = 0; p < element.associatedPointCount(); ++p) {
            mix(std::bit_cast<std::uint64_t>(element.points[size_t(p)].x()));
            mix(std::bit_cast<std::uint64_t>(element.points[size_t(p)].y()));
        }
    }
    return hash;
}

// The elements with a move to the key before them flatten into exactly the points they flatten into
// within the whole curve: each element is flattened from its own points alone.
void KeyFrameCurve::flattenElements(const BezierPath& curve, int fromKey, int toKey,
                                    std::vector<QPointF>& points)
{
    BezierPath part;
    // Elements store no starting point of their own; without this move the first one would have
    // nothing to start from.
    part.appendMoveTo(keyPoint(curve, fromKey));
    for (int i = fromKey + 1; i <= toKey; ++i) {
        const Element& element = curve.elementAt(i);
        if (element.type == ElementType::CurveTo)
            part.appendCurveTo(element.points[0], element.points[1], element.points[2]);
        else
            part.appendLineTo(element.points[0]);
    }
    part.flattenedEndPoints(kSamplingFlatness, points);
}

void KeyFrameCurve::followPolyline(std::span<const QPointF> points, std::span<float> table)
{
    const int n = static_cast<int>(table.size());
    int i = 0;
    const float first = tableValue(points.front().y());
    // Every frame before the first key holds its value, also the frame of a first key that lies later within
    // it: the first segment, followed back to that frame, would give a value the curve never takes.
    for (const double firstX = points.front().x(); i < n && i < firstX; ++i)
        table[i] = first;
    // Continues at the entry where the hold ended and answers where the curve ended; the last
    // key's value fills the remainder.
    i = followSegments(points, i, table);
    const float last = tableValue(points.back().y());
    for (; i < n; ++i)
        table[i] = last;
}

int KeyFrameCurve::followSegments(std::span<const QPointF> points, int from, std::span<float> table)
{
    const int n = static_cast<int>(table.size());
    int i = from;
    for (size_t k = 0; k + 1 < points.size() && i < n; ++k) {
        const double x1 = points[k].x(), y1 = points[k].y();
        const double x2 = points[k + 1].x(), y2 = points[k + 1].y();
        if (i < curveFrameOf(x1)) {
            table[i++] = tableValue(y1);
            continue;
        }
        // Such a segment ends on a frame already filled, for instance one from 10.2 to 10.6 once
        // frame 10 is done. Skipping it keeps the index from going back.
        if (i > curveFrameOf(x2))
            continue;
        // A segment without width has no slope: the frames it covers take the value it reaches.
        const bool flat = std::abs(x2 - x1) < 1e-9;
        const double slope = flat ? 0.0 : (y2 - y1) / (x2 - x1);
        // The end is included, so a frame exactly on a key is decided by the segment reaching it.
        // From (0, 0) to (10, 5) the slope is 0.5 and frame 4 gets 2.
        for (; i < n && static_cast<double>(i) <= x2; ++i)
            table[i] = tableValue(flat ? y2 : (i - x1) * slope + y1);
    }
    return i;
}

bool KeyFrameCurve::settleKeysSharingFrames(BezierPath& curve)
{
    if (!isKeyFrameForm(curve))
        return false;
    std::vector<Element> settled;
    settled.reserve(curve.elementCount());
    bool changed = false;
    for (int i = 0; i < curve.elementCount(); ++i) {
        const Element& element = curve.elementAt(i);
        const QPointF key = keyOf(element);
        // Only neighbours in the list are compared, by truncated frame: keys at 10.2 and 10.7 form
        // a run, while 10.7 and 11.0 do not.
        if (settled.empty() || curveFrameOf(keyOf(settled.back()).x()) != curveFrameOf(key.x())) {
            settled.push_back(element);
            continue;
        }
        // The kept element now ends at this key; its incoming handle moves with its end.
        Element& kept = settled.back();
        if (kept.type == ElementType::CurveTo) {
            // The handle moves before the end is overwritten, as the shift is measured from the
            // old end. With the end going from 10.2 to 10.7, a handle at 4.2 goes to 4.7.
            kept.points[1] += key - kept.points[2];
            kept.points[2] = key;
        } else {
            kept.points[0] = key;
        }
        changed = true;
    }
    // A curve without such runs is not rewritten at all.
    if (changed)
        rebuild(curve, settled);
    return changed;
}

// Checks kinds only, not the order of the keys. A second move or a closed path disqualifies the
// curve.
bool KeyFrameCurve::isKeyFrameForm(const BezierPath& curve)
{
    if (curve.isEmpty() || curve.elementAt(0).type != ElementType::MoveTo)
        return false;
    for (int i = 1; i < curve.elementCount(); ++i) {
        const ElementType type = curve.elementAt(i).type;
        if (type != ElementType::CurveTo && type != ElementType::LineTo)
            return false;
    }
    return true;
}

void KeyFrameCurve::InsertPoint(const QPointF& point, BezierPath& curve, SegmentKind kind)
{
    std::vector<Element> elements = elementsOf(curve);
    if (elements.empty()) {
        rebuild(curve, {moveTo(point)});
        return;
    }
    const QPointF firstKey = keyOf(elements.front());
    const int frame = curveFrameOf(point.x());
    // A first key moved within its frame (a bar scaled, a key dragged) still holds that frame: a point before
    // it on the same frame takes its place, as a point on any other key's frame does.
    if (frame < curveFrameOf(firstKey.x())) {
        // The old first key loses its move and becomes the end of a new curve segment. `kind`
        // governs the segment arriving at the inserted key, and a new first key has none.
        const double h = handleLength(point.x(), firstKey.x());
        std::vector<Element> rebuilt{
            moveTo(point), curveTo({point.x() + h, point.y()}, {firstKey.x() - h, firstKey.y()}, firstKey)};
        for (size_t i = 1; i < elements.size(); ++i)
            rebuilt.push_back(elements[i].type == ElementType::CurveTo ? elements[i]
                                                                       : lineTo(keyOf(elements[i])));
        rebuild(curve, rebuilt);
        return;
    }
    if (point.x() <= firstKey.x()) {
        // Example: with the first key at 10.6, a point at 10.0 is on the same frame and replaces
        // it. Both handles of the next curve are laid out again, level with their keys, because
        // its start has changed.
        elements.front() = moveTo(point);
        if (elements.size() > 1 && elements[1].type == ElementType::CurveTo) {
            const QPointF next = elements[1].points[2];
            const double h = handleLength(point.x(), next.x());
            elements[1].points[0] = {point.x() + h, point.y()};
            elements[1].points[1] = {next.x() - h, next.y()};
        }
        rebuild(curve, elements);
        return;
    }

    std::vector<Element> rebuilt;
    size_t i = 0;
    // Copies the keys on earlier frames; this needs the elements in time order, as the walk stops
    // at the first key that is not earlier.
    while (i < elements.size() && curveFrameOf(keyOf(elements[i]).x()) < frame)
        rebuilt.push_back(elements[i++]);
    const bool replaced = i < elements.size() && curveFrameOf(keyOf(elements[i]).x()) == frame;
    // Reached when the point lies later than the first key but on its frame, such as 10.7 against
    // 10.2: the new key must then open the curve.
    if (rebuilt.empty()) {
        rebuilt.push_back(moveTo(point));
    } else if (kind == SegmentKind::Line) {
        rebuilt.push_back(lineTo(point));
    } else {
        const QPointF previous = keyOf(rebuilt.back());
        const double h = handleLength(previous.x(), point.x());
        rebuilt.push_back(curveTo({previous.x() + h, previous.y()}, {point.x() - h, point.y()}, point));
    }
    if (replaced)
        ++i;
    // The following segment now starts at the new key. Inserting at 50 between keys at 0 and 200
    // gives the arriving segment handles of 12.5 and the following one handles of 50, at 100 and
    // 150. When a key was merely replaced, the next key keeps its own incoming handle.
    if (i < elements.size()) {
        Element next = elements[i++];
        if (next.type == ElementType::CurveTo) {
            const QPointF nextKey = next.points[2];
            const double h = handleLength(point.x(), nextKey.x());
            next.points[0] = {point.x() + h, point.y()};
            if (!replaced)
                next.points[1] = {nextKey.x() - h, nextKey.y()};
        }
        rebuilt.push_back(next);
    }
    rebuilt.insert(rebuilt.end(), elements.begin() + i, elements.end());
    rebuild(curve, rebuilt);
}

bool KeyFrameCurve::RemovePoint(const QPointF& point, BezierPath& curve)
{
    const int index = keyElementAtFrame(curve, curveFrameOf(point.x()));
    if (index < 0)
        return false;
    std::vector<Element> elements = elementsOf(curve);
    const int count = static_cast<int>(elements.size());
    if (count == 1) {
        curve.removeAllPoints();
    } else if (count == 2) {
        // With two keys, 1 - index is the survivor, which becomes a lone move.
        rebuild(curve, {moveTo(keyOf(elements[1 - index]))});
    } else if (index == 0) {
        // The second key opens the curve now, so the segment that led to it goes away with its
        // handles.
        elements[1] = moveTo(keyOf(elements[1]));
        elements.erase(elements.begin());
        rebuild(curve, elements);
    } else {
        // The segment after the removed key now starts at the key before it, and its outgoing
        // handle keeps its offset. Removing (40, 5) with a handle at (50, 5) after a key at (10,
        // 1) puts the handle at (20, 1). The shift is measured from `point`, so callers pass the
        // key's exact position.
        if (index + 1 < count && elements[index + 1].type == ElementType::CurveTo)
            elements[index + 1].points[0] += keyOf(elements[index - 1]) - point;
        elements.erase(elements.begin() + index);
        rebuild(curve, elements);
    }
    return true;
}

// A key's incoming handle is stored in its own element and its outgoing handle in the next one, so
// two elements may change. Moving all three points by d keeps the tangents at the key.
void KeyFrameCurve::raiseKey(BezierPath& curve, int element, double d)
{
    Element key = curve.elementAt(element);
    if (key.type == ElementType::CurveTo) {
        key.points[1].ry() += d;
        key.points[2].ry() += d;
    } else {
        key.points[0].ry() += d;
    }
    setElement(curve, element, key);
    if (element + 1 < curve.elementCount() && curve.elementAt(element + 1).type == ElementType::CurveTo) {
        Element next = curve.elementAt(element + 1);
        next.points[0].ry() += d;
        setElement(curve, element + 1, next);
    }
}

// Only moves points and does not reorder elements: the caller must keep the key between its
// neighbours.
void KeyFrameCurve::shiftKey(BezierPath& curve, int element, double dx)
{
    Element key = curve.elementAt(element);
    if (key.type == ElementType::CurveTo) {
        key.points[1].rx() += dx;
        key.points[2].rx() += dx;
    } else {
        key.points[0].rx() += dx;
    }
    setElement(curve, element, key);
    if (element + 1 < curve.elementCount() && curve.elementAt(element + 1).type == ElementType::CurveTo) {
        Element next = curve.elementAt(element + 1);
        next.points[0].rx() += dx;
        setElement(curve, element + 1, next);
    }
}

void KeyFrameCurve::translate(BezierPath& curve, double dx, double dy)
{
    curve.transform(QTransform::fromTranslate(dx, dy));
}

// Scales about x = 0, the sprite's first frame, so a factor of 0.5 takes a key from 40 to 20.
// Handles shrink along with the keys, and values are unchanged.
void KeyFrameCurve::scaleX(BezierPath& curve, double factor)
{
    curve.transform(QTransform::fromScale(factor, 1.0));
}

// Replaces coordinates only. The element must have the kind already stored at that index, since
// the kind is not passed on; changing it takes a rebuild.
void KeyFrameCurve::setElement(BezierPath& curve, int index, const BezierPath::Element& element)
{
    curve.setAssociatedPointsAtIndex(
        std::span<const QPointF>(element.points.data(), element.associatedPointCount()), index);
}
