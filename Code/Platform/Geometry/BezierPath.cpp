/*
 * Holds a path as a list of move, line, curve and close elements, and computes its bounds, its
 * reverse and its flattened form. An element does not store where it starts: walks over the list
 * carry the end of the previous element along, and a close keeps a copy of its subpath's start so
 * that it has an end like the others. The append methods put in a move where a line or curve would
 * lack one. Saving goes through toValue() or write(), which must agree, and fromValue() checks
 * each element before rebuilding the path with the same append methods.
 */
#include "Platform/Geometry/BezierPath.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

namespace {

using ElementType = BezierPath::ElementType;

// One curve with its start written out; callers fill p0 from the end of the element before.
struct Cubic
{
    QPointF p0, c1, c2, p3;
};

QPointF midpoint(const QPointF& a, const QPointF& b)
{
    return (a + b) * 0.5;
}

// de Casteljau at t = 0.5.
std::pair<Cubic, Cubic> halve(const Cubic& c)
{
    // Each row averages neighbours in the row before. On one axis, 0, 0, 8, 8 gives 0, 4, 8, then
    // 2, 6, then 4, so the halves are 0, 0, 2, 4 and 4, 6, 8, 8. Both hold the same mid, so no gap
    // can open between them.
    const QPointF p01 = midpoint(c.p0, c.c1), p12 = midpoint(c.c1, c.c2), p23 = midpoint(c.c2, c.p3);
    const QPointF p012 = midpoint(p01, p12), p123 = midpoint(p12, p23);
    const QPointF mid = midpoint(p012, p123);
    return {Cubic{c.p0, p01, p012, mid}, Cubic{mid, p123, p23, c.p3}};
}

// Whether every point of the curve lies within flatness of its chord. The curve lies in the hull of its four
// points; with both control points within the tolerance of the chord, so is the whole hull and with it the
// curve. Squared lengths decide without a square root; only a distance too close to the tolerance to tell
// that way is measured as a length, so every answer is exactly the one the length gives.
class FlatnessTest
{
public:
    // The squares are trusted only if the squared tolerance is a normal number. A tolerance of
    // zero or below, or one like 1e-200 whose square underflows to 0, leaves every decision to the
    // measured length.
    explicit FlatnessTest(double flatness)
        : mFlatness(flatness), mBelow(flatness * flatness * (1.0 - kMargin)),
          mAbove(flatness * flatness * (1.0 + kMargin)),
          mSquaresDecide(flatness > 0.0 && std::isnormal(flatness * flatness))
    {
    }

    bool isFlat(const Cubic& c) const { return isNear(c.c1, c.p0, c.p3) && isNear(c.c2, c.p0, c.p3); }

private:
    // Far above the rounding of two squares and a sum, far below any distance that matters.
    static constexpr double kMargin = 1e-9;

    bool isNear(const QPointF& p, const QPointF& a, const QPointF& b) const
    {
        const QPointF ab = b - a;
        const double lengthSquared = QPointF::dotProduct(ab, ab);
        // Where p falls along the chord, as a fraction of it. If both ends coincide there is no
        // direction to project on, and 0 measures the distance to that one point instead of
        // dividing by zero.
        double t = lengthSquared > 0.0 ? QPointF::dotProduct(p - a, ab) / lengthSquared : 0.0;
        // Distance is taken to the segment, not to the endless line. With a chord from (0, 0) to
        // (10, 0) and p at (13, 4), t is 1.3 and becomes 1, the offset is (3, 4) and the distance
        // 5 rather than 4.
        t = std::clamp(t, 0.0, 1.0);
        const QPointF offset = p - (a + ab * t);
        const double dx = offset.x(), dy = offset.y();
        const double squared = dx * dx + dy * dy;
        // Squares that overflowed, or came from coordinates that are not numbers, decide nothing
        // here.
        if (mSquaresDecide && std::isfinite(squared)) {
            if (squared < mBelow)
                return true;
            if (squared > mAbove)
                return false;
        }
        // A distance equal to the tolerance counts as flat. A NaN compares false, so such a curve
        // is split until the depth or the budget stops it.
        return std::hypot(dx, dy) <= mFlatness;
    }

    double mFlatness;
    double mBelow;
    double mAbove;
    bool mSquaresDecide;
};

// Appends the end of each flat piece of the curve, halving it depth first; the output's size counts toward
// the element budget exactly as the flattened path's element count does.
template <typename Output, typename Append>
void appendFlattened(const Cubic& cubic, int depth, const FlatnessTest& test, Output& output, Append append)
{
    // Whatever the output already holds counts too, so earlier curves use up the budget of later
    // ones. Once it is spent, each piece still waiting becomes a single line to its end. A curve
    // therefore always yields at least one point and finishes exactly on its end, and the output
    // can pass the limit by those last points.
    const bool budgetSpent =
        static_cast<size_t>(output.size()) >= static_cast<size_t>(BezierPath::kMaxFlattenedElementCount);
    if (depth >= BezierPath::kMaxSubdivisionDepth || budgetSpent || test.isFlat(cubic)) {
        append(output, cubic.p3);
        return;
    }
    const auto [first, second] = halve(cubic);
    // The first half goes before the second, which keeps the points in drawing order.
    appendFlattened(first, depth + 1, test, output, append);
    appendFlattened(second, depth + 1, test, output, append);
}

// Parameters in (0, 1) where one coordinate of the curve has a zero derivative.
std::vector<double> extremeParameters(double p0, double c1, double c2, double p3)
{
    // The derivative divided by 3 is a*t*t + b*t + c. For the coordinates 0, 4, 4, 0 this gives a
    // = 0, b = -8 and c = 4, so the only root is 0.5, where the curve reaches 3.
    const double a = -p0 + 3.0 * c1 - 3.0 * c2 + p3;
    const double b = 2.0 * (p0 - 2.0 * c1 + c2);
    const double c = c1 - p0;
    std::vector<double> roots;
    // With a practically zero the derivative is a straight line, and the quadratic formula would
    // divide by almost nothing. If b vanishes too, the derivative is constant and there is no
    // turning point to report.
    if (std::fabs(a) < 1e-12) {
        if (std::fabs(b) > 1e-12)
            roots.push_back(-c / b);
    } else {
        const double discriminant = b * b - 4.0 * a * c;
        // A negative discriminant means the coordinate runs one way throughout and has no extreme
        // between its ends.
        if (discriminant >= 0.0) {
            const double root = std::sqrt(discriminant);
            roots.push_back((-b + root) / (2.0 * a));
            roots.push_back((-b - root) / (2.0 * a));
        }
    }
    // The ends are left out because bounds() adds them itself. The condition is written as a
    // negation so that a NaN root is dropped as well.
    std::erase_if(roots, [](double t) { return !(t > 0.0 && t < 1.0); });
    return roots;
}

QPointF pointOnCubic(const Cubic& c, double t)
{
    const double u = 1.0 - t;
    return c.p0 * (u * u * u) + c.c1 * (3.0 * t * u * u) + c.c2 * (3.0 * t * t * u) + c.p3 * (t * t * t);
}

// Grows a box around the points given to it. The first point sets both corners, since starting
// from default corners would pull the origin into every box. With no points the result is a null
// rectangle; with one it has that position and no size.
class BoundsBuilder
{
public:
    void add(const QPointF& p)
    {
        if (mEmpty) {
            mMin = mMax = p;
            mEmpty = false;
            return;
        }
        mMin = QPointF(std::min(mMin.x(), p.x()), std::min(mMin.y(), p.y()));
        mMax = QPointF(std::max(mMax.x(), p.x()), std::max(mMax.y(), p.y()));
    }
    QRectF rect() const { return mEmpty ? QRectF() : QRectF(mMin, mMax); }

private:
    bool mEmpty = true;
    QPointF mMin, mMax;
};

// How many points a kind takes from callers and in saved form. A close counts none, although its
// element keeps the subpath's start in points[0].
int associatedPointCount(ElementType type)
{
    switch (type) {
    case ElementType::MoveTo:
    case ElementType::LineTo:
        return 1;
    case ElementType::CurveTo:
        return 3;
    case ElementType::ClosePath:
        return 0;
    }
    return 0;
}

} // namespace

int BezierPath::Element::associatedPointCount() const
{
    // The leading :: picks the free function above; without it the name would find this member,
    // which takes no argument.
    return ::associatedPointCount(type);
}

QPointF BezierPath::Element::endPoint() const
{
    // Moves, lines and closes have their end in points[0], which for a close is the start of its
    // subpath; a curve's first two points are controls.
    return type == ElementType::CurveTo ? points[2] : points[0];
}

bool BezierPath::Element::operator==(const Element& other) const
{
    if (type != other.type)
        return false;
    for (size_t i = 0; i < points.size(); ++i) {
        // Coordinates are compared one by one because QPointF's own == is fuzzy; here the smallest
        // difference counts.
        if (points[i].x() != other.points[i].x() || points[i].y() != other.points[i].y())
            return false;
    }
    return true;
}

// Searches back for the latest move; without one, the origin stands in.
QPointF BezierPath::currentSubpathStart() const
{
    for (auto it = mElements.rbegin(); it != mElements.rend(); ++it) {
        if (it->type == ElementType::MoveTo)
            return it->points[0];
    }
    return QPointF();
}

// Gives the coming line or curve a move to start from: the origin in an empty path, the closed
// subpath's start after a close. After a move to (5, 5), a line and a close, a line to (5, 9) is
// preceded by a new move to (5, 5), so one call can add two elements.
void BezierPath::moveToSubpathStartIfClosed()
{
    if (mElements.empty())
        appendMoveTo(QPointF());
    else if (mElements.constLast().type == ElementType::ClosePath)
        appendMoveTo(mElements.constLast().points[0]);
}

void BezierPath::appendMoveTo(const QPointF& point)
{
    mElements.push_back(Element{ElementType::MoveTo, {point}});
}

void BezierPath::appendLineTo(const QPointF& point)
{
    moveToSubpathStartIfClosed();
    mElements.push_back(Element{ElementType::LineTo, {point}});
}

void BezierPath::appendCurveTo(const QPointF& controlPoint1, const QPointF& controlPoint2,
                               const QPointF& endPoint)
{
    moveToSubpathStartIfClosed();
    mElements.push_back(Element{ElementType::CurveTo, {controlPoint1, controlPoint2, endPoint}});
}

// Closing an empty or already closed path adds nothing, so two closes never follow each other
// through this method.
void BezierPath::closePath()
{
    if (mElements.empty() || mElements.constLast().type == ElementType::ClosePath)
        return;
    mElements.push_back(Element{ElementType::ClosePath, {currentSubpathStart()}});
}

// Joins the lists as they are, with no connecting line; this path keeps its own line width and
// flatness.
void BezierPath::appendBezierPath(const BezierPath& other)
{
    mElements.append(other.mElements);
}

void BezierPath::checkIndex(int index) const
{
    if (index < 0 || index >= mElements.size())
        throw std::out_of_range("BezierPath: no element " + std::to_string(index));
}

const BezierPath::Element& BezierPath::elementAt(int index) const
{
    checkIndex(index);
    return mElements[index];
}

void BezierPath::setAssociatedPointsAtIndex(std::span<const QPointF> points, int index)
{
    checkIndex(index);
    // The first write access gives this path a list of its own; the reference stays valid after it.
    Element& element = mElements[index];
    // Too few points change only the first ones, and surplus points are ignored. A close takes
    // none, because its point follows the move of its subpath.
    const size_t count = std::min(points.size(), static_cast<size_t>(element.associatedPointCount()));
    std::copy_n(points.begin(), count, element.points.begin());
    if (element.type != ElementType::MoveTo || count == 0)
        return;
    // The closes of this subpath hold a copy of its start, which has to change with the move. If
    // the move goes from (0, 0) to (3, 4), the close gets (3, 4) too; otherwise currentPoint() and
    // reversed() would still work with the old start.
    for (qsizetype i = qsizetype(index) + 1; i < mElements.size(); ++i) {
        if (mElements[i].type == ElementType::MoveTo)
            break;
        if (mElements[i].type == ElementType::ClosePath)
            mElements[i].points[0] = element.points[0];
    }
}

// After a close this is the start of the closed subpath, where drawing would go on; an empty path
// gives the origin.
QPointF BezierPath::currentPoint() const
{
    return mElements.empty() ? QPointF() : mElements.constLast().endPoint();
}

// The tight box: curves count with their ends and turning points, not with their controls. A curve
// whose heights are 0, 4, 4, 0 reaches only to 3.
QRectF BezierPath::bounds() const
{
    BoundsBuilder builder;
    QPointF current;
    for (const Element& element : mElements) {
        if (element.type == ElementType::CurveTo) {
            const Cubic cubic{current, element.points[0], element.points[1], element.points[2]};
            // The whole point is added although only its x is extreme; it lies on the curve, so
            // its y cannot make the box too large.
            for (double t : extremeParameters(current.x(), cubic.c1.x(), cubic.c2.x(), cubic.p3.x()))
                builder.add(pointOnCubic(cubic, t));
            for (double t : extremeParameters(current.y(), cubic.c1.y(), cubic.c2.y(), cubic.p3.y()))
                builder.add(pointOnCubic(cubic, t));
        }
        current = element.endPoint();
        builder.add(current);
    }
    return builder.rect();
}

// Needs no root finding and encloses bounds(), since a curve stays within the hull of its points.
// Closes add nothing, as their point is already there as the move's.
QRectF BezierPath::controlPointBounds() const
{
    BoundsBuilder builder;
    for (const Element& element : mElements) {
        for (int i = 0; i < element.associatedPointCount(); ++i)
            builder.add(element.points[static_cast<size_t>(i)]);
    }
    return builder.rect();
}

void BezierPath::transform(const QTransform& matrix)
{
    // Maps the full array rather than the counted points, because a close counts none and yet its
    // stored start must move along.
    for (Element& element : mElements) {
        for (QPointF& point : element.points)
            point = matrix.map(point);
    }
}

// Turns each subpath around on its own and leaves the subpaths in their order. Move A, line B,
// line C, close becomes move C, line B, line A, close: the closing edge is again left to the
// close, now running from A to C.
BezierPath BezierPath::reversed() const
{
    BezierPath result;
    result.mLineWidth = mLineWidth;
    result.mFlatness = mFlatness;
    qsizetype start = 0;
    while (start < mElements.size()) {
        // The subpath is the range from start up to but not including end, which is the next move
        // or the end of the list.
        qsizetype end = start + 1;
        while (end < mElements.size() && mElements[end].type != ElementType::MoveTo)
            ++end;
        const bool closed = mElements[end - 1].type == ElementType::ClosePath;
        // The close is set aside here and added again at the end, so the new subpath starts from
        // the last drawn point.
        const qsizetype lastSegment = closed ? end - 2 : end - 1;
        result.appendMoveTo(mElements[lastSegment].endPoint());
        // An element runs from the end of the one before to its own end, so going backwards it
        // leads to that earlier end. A lone move skips the loop and stays a lone move.
        for (qsizetype i = lastSegment; i > start; --i) {
            const Element& segment = mElements[i];
            const QPointF segmentStart = mElements[i - 1].endPoint();
            // Run backwards, a curve meets its second control first, so the two change places.
            if (segment.type == ElementType::CurveTo)
                result.appendCurveTo(segment.points[1], segment.points[0], segmentStart);
            else
                result.appendLineTo(segmentStart);
        }
        if (closed)
            result.closePath();
        start = end;
    }
    return result;
}

// The argument alone steers the splitting; the result keeps this path's own flatness setting.
// Other elements are copied, so moves and closes survive.
BezierPath BezierPath::flattened(double flatness) const
{
    BezierPath result;
    result.mLineWidth = mLineWidth;
    result.mFlatness = mFlatness;
    // A lower bound, since each element yields at least one.
    result.mElements.reserve(mElements.size());
    const FlatnessTest test(flatness);
    const auto appendLine = [](QList<Element>& elements, const QPointF& end) {
        elements.push_back(Element{ElementType::LineTo, {end}});
    };
    QPointF current;
    for (const Element& element : mElements) {
        if (element.type == ElementType::CurveTo)
            appendFlattened(Cubic{current, element.points[0], element.points[1], element.points[2]}, 0, test,
                            result.mElements, appendLine);
        else
            result.mElements.push_back(element);
        current = element.endPoint();
    }
    return result;
}

// Gives the end points flattened() would give, without building elements, and under the same
// budget because one point stands for one element. Each entry of elementEnds is the number of
// points after that element: a move, a curve cut into 4 and a line give 1, 5, 6, so the curve owns
// points 1 to 4. Both vectors are emptied first.
void BezierPath::flattenedEndPoints(double flatness, std::vector<QPointF>& points,
                                    std::vector<size_t>* elementEnds) const
{
    points.clear();
    if (elementEnds)
        elementEnds->clear();
    QPointF current;
    for (const Element& element : mElements) {
        if (element.type == ElementType::CurveTo)
            appendFlattenedCurve(current, element.points[0], element.points[1], element.points[2], flatness,
                                 points);
        else
            points.push_back(element.points[0]);
        if (elementEnds)
            elementEnds->push_back(points.size());
        current = element.endPoint();
    }
}

// Adds to what points already holds, which counts toward the budget, and does not add the start,
// so a caller that needs it must put it in first.
void BezierPath::appendFlattenedCurve(const QPointF& start, const QPointF& control1, const QPointF& control2,
                                      const QPointF& end, double flatness, std::vector<QPointF>& points)
{
    const auto appendPoint = [](std::vector<QPointF>& output, const QPointF& point) {
        output.push_back(point);
    };
    appendFlattened(Cubic{start, control1, control2, end}, 0, FlatnessTest(flatness), points, appendPoint);
}

namespace {

const QString kClassKey = QStringLiteral("$class");
const QString kClassName = QStringLiteral("BezierPath");
const QString kElementsKey = QStringLiteral("elements");
const QString kLineWidthKey = QStringLiteral("lineWidth");
const QString kFlatnessKey = QStringLiteral("flatness");

// Always returns false, so a check can report and leave in one statement; a null error means that
// no text is wanted.
bool fail(QString* error, const QString& message)
{
    if (error)
        *error = QStringLiteral("BezierPath: ") + message;
    return false;
}

bool isFiniteNumber(const Value& value)
{
    return value.isNumber() && std::isfinite(value.toReal());
}

bool readHeader(const Dict& dict, QString* error)
{
    // An unknown key fails the whole reading, so a key newly added to the saved form must be added
    // here as well.
    for (const auto& [key, value] : dict) {
        if (key != kClassKey && key != kElementsKey && key != kLineWidthKey && key != kFlatnessKey)
            return fail(error, QStringLiteral("unknown key \"%1\"").arg(key));
    }
    const Value* tag = dict.find(kClassKey);
    if (!tag || !tag->isString() || tag->toString() != kClassName)
        return fail(error, QStringLiteral("the \"$class\" tag is not \"BezierPath\""));
    const Value* elements = dict.find(kElementsKey);
    if (!elements || !elements->isArray())
        return fail(error, QStringLiteral("\"elements\" is missing or not an array"));
    // Checked before fromValue() reserves space, so an oversized list is refused before memory is
    // set aside for it.
    if (elements->array().size() > static_cast<size_t>(BezierPath::kMaxTaggedElementCount))
        return fail(error, QStringLiteral("more than %1 elements").arg(BezierPath::kMaxTaggedElementCount));
    for (const QString& key : {kLineWidthKey, kFlatnessKey}) {
        const Value* number = dict.find(key);
        if (!number || !isFiniteNumber(*number))
            return fail(error, QStringLiteral("\"%1\" is missing or not a finite number").arg(key));
    }
    return true;
}

// Checks one element's kind, arity and numbers and where it may stand; fills kind and points.
bool readElement(const Value& value, size_t index, std::optional<ElementType> previous, ElementType& kind,
                 std::array<QPointF, 3>& points, QString* error)
{
    // The element's place is put into words only for an error: a document's curves hold tens of thousands
    // of elements, read as it opens.
    const auto failAt = [error, index](const QString& message) {
        return fail(error, QStringLiteral("element %1: ").arg(index) + message);
    };
    const ValueArray& items = value.array();
    if (!value.isArray() || items.empty() || !items[0].isInteger())
        return failAt(QStringLiteral("not an array beginning with an integer kind"));
    const int64_t code = items[0].toInt64();
    // toValue() and write() store the enumerators' own numbers, so renumbering ElementType would
    // change the meaning of paths already saved.
    if (code < 0 || code > 3)
        return failAt(QStringLiteral("unknown kind %1").arg(code));
    kind = static_cast<ElementType>(code);
    const size_t pointCount = static_cast<size_t>(associatedPointCount(kind));
    // The kind plus two numbers a point: 3 items for a move or a line, 7 for a curve, 1 for a
    // close.
    if (items.size() != 1 + 2 * pointCount)
        return failAt(QStringLiteral("kind %1 needs %2 coordinates").arg(code).arg(2 * pointCount));
    for (size_t i = 0; i < pointCount; ++i) {
        const Value& x = items[1 + 2 * i];
        const Value& y = items[2 + 2 * i];
        if (!isFiniteNumber(x) || !isFiniteNumber(y))
            return failAt(QStringLiteral("a coordinate is not a finite number"));
        points[i] = QPointF(x.toReal(), y.toReal());
    }
    // previous is empty only for the first element. This rule and the next keep the append methods
    // from putting in moves of their own, so the path read has exactly the elements of the list.
    if (!previous && kind != ElementType::MoveTo)
        return failAt(QStringLiteral("a path must begin with a move"));
    if (previous == ElementType::ClosePath && kind != ElementType::MoveTo)
        return failAt(QStringLiteral("only a move may follow a close"));
    return true;
}

} // namespace

// A close is saved as its kind alone; closePath() finds the start again on reading. The other
// kinds are followed by x and y of each point in turn.
Value BezierPath::toValue() const
{
    ValueArray elements;
    elements.reserve(static_cast<size_t>(mElements.size()));
    // A document's curves make most of its save: each list is made in one allocation of its final size.
    for (const Element& element : mElements) {
        const int pointCount = element.associatedPointCount();
        ValueArray items;
        items.reserve(static_cast<size_t>(1 + 2 * pointCount));
        items.emplace_back(static_cast<int>(element.type));
        for (int i = 0; i < pointCount; ++i) {
            items.emplace_back(element.points[static_cast<size_t>(i)].x());
            items.emplace_back(element.points[static_cast<size_t>(i)].y());
        }
        elements.emplace_back(std::move(items));
    }
    // In their sorted order, moved in: a braced list would copy the elements, as its entries cannot be
    // moved from.
    Dict::Entries entries;
    entries.reserve(4);
    entries.emplace_back(kClassKey, kClassName);
    entries.emplace_back(kElementsKey, std::move(elements));
    entries.emplace_back(kFlatnessKey, mFlatness);
    entries.emplace_back(kLineWidthKey, mLineWidth);
    return Value(Dict(std::move(entries)));
}

// Object for object what the writing of toValue() makes, with no list of values made and let go.
BinaryPropertyListWriter::Ref BezierPath::write(BinaryPropertyListWriter& writer) const
{
    // The dictionary takes its four keys first and then the values in the same order, so the
    // values below must follow the order of the key list. A fifth entry would need the count, the
    // list and toValue() changed together.
    BinaryPropertyListWriter::Container dict = writer.beginDict(4);
    for (const QString* key : {&kClassKey, &kElementsKey, &kFlatnessKey, &kLineWidthKey})
        writer.add(dict, writer.writeString(*key));
    writer.add(dict, writer.writeString(kClassName));
    BinaryPropertyListWriter::Container elements = writer.beginArray(mElements.size());
    for (const Element& element : mElements) {
        const int pointCount = element.associatedPointCount();
        BinaryPropertyListWriter::Container items =
            writer.beginArray(static_cast<size_t>(1 + 2 * pointCount));
        // The kind has to be written as an integer, because readElement() refuses a real number
        // there.
        writer.add(items, writer.writeInteger(static_cast<int>(element.type)));
        for (int i = 0; i < pointCount; ++i) {
            writer.add(items, writer.writeReal(element.points[static_cast<size_t>(i)].x()));
            writer.add(items, writer.writeReal(element.points[static_cast<size_t>(i)].y()));
        }
        // An inner list is ended before it is added, since end() yields the reference that the
        // outer list stores.
        writer.add(elements, writer.end(items));
    }
    writer.add(dict, writer.end(elements));
    writer.add(dict, writer.writeReal(mFlatness));
    writer.add(dict, writer.writeReal(mLineWidth));
    return writer.end(dict);
}

// Stops at the first thing wrong and returns nothing, with the reason in error if one was passed;
// the half-built path is local and is dropped.
std::optional<BezierPath> BezierPath::fromValue(const Value& value, QString* error)
{
    if (!value.isDict()) {
        fail(error, QStringLiteral("not a dictionary"));
        return std::nullopt;
    }
    const Dict& dict = value.dict();
    if (!readHeader(dict, error))
        return std::nullopt;
    BezierPath path;
    // readHeader() has made sure that both numbers are present and finite and that the elements
    // are an array.
    path.mLineWidth = dict.getReal(kLineWidthKey);
    path.mFlatness = dict.getReal(kFlatnessKey);
    const ValueArray& elements = dict.getArray(kElementsKey);
    path.mElements.reserve(static_cast<qsizetype>(elements.size()));
    std::optional<ElementType> previous;
    for (size_t i = 0; i < elements.size(); ++i) {
        ElementType kind = ElementType::MoveTo;
        std::array<QPointF, 3> points;
        if (!readElement(elements[i], i, previous, kind, points, error))
            return std::nullopt;
        // Rebuilding through the append methods lets closePath() fill in the start that the saved
        // form leaves out.
        switch (kind) {
        case ElementType::MoveTo:
            path.appendMoveTo(points[0]);
            break;
        case ElementType::LineTo:
            path.appendLineTo(points[0]);
            break;
        case ElementType::CurveTo:
            path.appendCurveTo(points[0], points[1], points[2]);
            break;
        case ElementType::ClosePath:
            if (previous == ElementType::ClosePath) {
                fail(error, QStringLiteral("element %1: a close follows a close").arg(i));
                return std::nullopt;
            }
            path.closePath();
            break;
        }
        previous = kind;
    }
    return path;
}
