#pragma once

#include "Platform/PropertyList/BinaryPropertyListWriter.h"
#include "Platform/PropertyList/Value.h"

#include <QList>
#include <QPointF>
#include <QRectF>
#include <QString>
#include <QTransform>

#include <array>
#include <optional>
#include <span>
#include <vector>

// A 2D path of move, line, cubic curve and close elements: key-frame curves, imported outlines and
// glyph outlines. A plain value (copies are independent), held in double precision. A copy shares the
// elements of the path it was copied from until either of them changes (the shared list's count of holders
// is atomic): the sprites holding one key-frame curve, copies of one another or read from a document that
// stores the curve once, hold one list of elements between them instead of one each.
//
// The element list always has this form, which the tagged reader also demands:
// - a non-empty path begins with a move;
// - a line or curve never directly follows a close: appending one after a close first moves back to
//   the start of the closed subpath, so every segment has a well-defined start point;
// - a close never directly follows a close;
// - appending a line or curve to an empty path first moves to the origin.
class BezierPath
{
public:
    enum class ElementType
    {
        MoveTo = 0,
        LineTo = 1,
        CurveTo = 2,
        ClosePath = 3
    };

    struct Element
    {
        ElementType type = ElementType::MoveTo;
        // Move and line: points[0]. Curve: control point 1, control point 2, end point.
        // Close: points[0] is the start of the subpath it closes, the point it returns to.
        std::array<QPointF, 3> points{};

        // The points the element is written with: 1 for move and line, 3 for curve, 0 for close.
        int associatedPointCount() const;
        // Where the element leaves the current point (a curve's end point, a close's subpath start).
        QPointF endPoint() const;
        // Exact comparison (QPointF's own == is fuzzy).
        bool operator==(const Element& other) const;
    };

    static constexpr double kDefaultLineWidth = 1.0;
    static constexpr double kDefaultFlatness = 0.6;
    // A curve is halved at most this often (2^16 segments), whatever its size and the flatness.
    static constexpr int kMaxSubdivisionDepth = 16;
    // Past this many elements flattening stops subdividing and replaces the remaining curves by their
    // chords; only paths with absurd coordinates or flatness ever get there.
    static constexpr int kMaxFlattenedElementCount = 1 << 20;
    // The largest element list the tagged reader accepts.
    static constexpr int kMaxTaggedElementCount = 1 << 20;

    void appendMoveTo(const QPointF& point);
    void appendLineTo(const QPointF& point);
    void appendCurveTo(const QPointF& controlPoint1, const QPointF& controlPoint2, const QPointF& endPoint);
    // Closes the current subpath; nothing on an empty path or one whose subpath is already closed.
    void closePath();
    void appendBezierPath(const BezierPath& other);
    void removeAllPoints() { mElements.clear(); }

    bool isEmpty() const { return mElements.empty(); }
    int elementCount() const { return static_cast<int>(mElements.size()); }
    // index must lie in 0 .. elementCount() - 1; anything else throws std::out_of_range.
    const Element& elementAt(int index) const;
    // Replaces the associated points of element index (the first associatedPointCount() of points;
    // fewer given replace fewer). A close has none. Moving a subpath's start moves its close along.
    void setAssociatedPointsAtIndex(std::span<const QPointF> points, int index);
    // The end point of the last element; the origin for an empty path.
    QPointF currentPoint() const;

    // The smallest rectangle holding the path as drawn (curve extremes, not their control points).
    QRectF bounds() const;
    // The smallest rectangle holding every point of every element, control points included.
    QRectF controlPointBounds() const;

    void transform(const QTransform& matrix);
    // The same outline run backwards, subpath by subpath.
    BezierPath reversed() const;
    // Curves replaced by polylines: each curve is halved until both its control points lie within
    // flatness of the chord, so every point of the curve lies within flatness of the polyline.
    // Moves, lines and closes are kept; line width and flatness are copied.
    BezierPath flattened(double flatness) const;
    BezierPath flattened() const { return flattened(mFlatness); }
    // The end point of each element of flattened(flatness), in order (a close gives the start it returns
    // to), written over the contents of points. Sampling many curves in a row reuses one buffer of plain
    // points instead of building a path of elements for each. With elementEnds, also where each element's
    // points end among them, written over its contents.
    void flattenedEndPoints(double flatness, std::vector<QPointF>& points,
                            std::vector<size_t>* elementEnds = nullptr) const;
    // Appends the end points of one curve from start, flattened as flattenedEndPoints flattens it; the
    // points already held count towards the element budget as a path's earlier elements do.
    static void appendFlattenedCurve(const QPointF& start, const QPointF& control1, const QPointF& control2,
                                     const QPointF& end, double flatness, std::vector<QPointF>& points);

    double lineWidth() const { return mLineWidth; }
    void setLineWidth(double width) { mLineWidth = width; }
    double flatness() const { return mFlatness; }
    void setFlatness(double flatness) { mFlatness = flatness; }

    // Tagged property-list form: {"$class": "BezierPath", "elements": [[0, x, y], [1, x, y],
    // [2, c1x, c1y, c2x, c2y, x, y], [3]], "lineWidth": w, "flatness": f}.
    Value toValue() const;
    // Writes toValue() straight into the list being written, kWrittenLevels containers deep; answers its
    // object.
    BinaryPropertyListWriter::Ref write(BinaryPropertyListWriter& writer) const;
    static constexpr int kWrittenLevels = 3;
    // Reads exactly that form and nothing else: the tag, these four keys, element kinds and arities,
    // finite numbers, the element order described above and at most kMaxTaggedElementCount elements.
    // On failure answers nothing and describes the fault in *error (when given).
    static std::optional<BezierPath> fromValue(const Value& value, QString* error);

    bool operator==(const BezierPath& other) const = default;

private:
    void moveToSubpathStartIfClosed();
    QPointF currentSubpathStart() const;
    // Throws std::out_of_range for an index that names no element.
    void checkIndex(int index) const;

    QList<Element> mElements;
    double mLineWidth = kDefaultLineWidth;
    double mFlatness = kDefaultFlatness;
};
