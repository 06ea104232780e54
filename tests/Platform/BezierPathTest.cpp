/*
 * Checks a path made of move, line, curve and close elements: how its list stays valid while it is
 * built and edited, how curves are flattened to lines within a tolerance, and how paths are
 * shared, transformed, measured, reversed and stored as tagged values. The helpers at the top work
 * out curve points and distances on their own, so flattening is judged against the curve's formula
 * and not against the class's own results. Many tests start from the path built by sampleOutline()
 * and compare elements by index.
 */
#include "Platform/Geometry/BezierPath.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <initializer_list>
#include <limits>
#include <utility>
#include <vector>

namespace {

using ElementType = BezierPath::ElementType;

// Evaluates the cubic in Bernstein form with u = 1 - t. The four weights sum to 1: t = 0 gives p0,
// t = 1 gives p3, and t = 0.5 weighs the points 1/8, 3/8, 3/8 and 1/8.
QPointF pointOnCubic(const QPointF& p0, const QPointF& c1, const QPointF& c2, const QPointF& p3, double t)
{
    const double u = 1.0 - t;
    return p0 * (u * u * u) + c1 * (3 * t * u * u) + c2 * (3 * t * t * u) + p3 * (t * t * t);
}

// Projects p onto the line through a and b and clamps the parameter to 0..1, so a point beyond an
// end is measured to that end. When a and b coincide, t stays 0, which avoids a division by zero
// and gives the distance to a.
double distanceToSegment(const QPointF& p, const QPointF& a, const QPointF& b)
{
    const QPointF ab = b - a;
    const double lengthSquared = QPointF::dotProduct(ab, ab);
    const double t =
        lengthSquared > 0 ? std::clamp(QPointF::dotProduct(p - a, ab) / lengthSquared, 0.0, 1.0) : 0.0;
    const QPointF d = p - (a + ab * t);
    return std::hypot(d.x(), d.y());
}

// Joins the end points of neighbouring elements and ignores their types, so it suits a path that
// is one run of lines after its move. With fewer than two elements the result is infinity, which
// exceeds any finite tolerance.
double distanceToPolyline(const QPointF& p, const BezierPath& flat)
{
    double best = std::numeric_limits<double>::infinity();
    for (int i = 1; i < flat.elementCount(); ++i)
        best = std::min(best,
                        distanceToSegment(p, flat.elementAt(i - 1).endPoint(), flat.elementAt(i).endPoint()));
    return best;
}

BezierPath curve(const QPointF& p0, const QPointF& c1, const QPointF& c2, const QPointF& p3)
{
    BezierPath path;
    path.appendMoveTo(p0);
    path.appendCurveTo(c1, c2, p3);
    return path;
}

// Key-frame style curve over two subpaths, with every element kind.
BezierPath sampleOutline()
{
    // The elements come out as 0 move, 1 curve, 2 line, 3 close, 4 move, 5 line. Tests below use
    // these indexes directly, so adding or reordering an element here changes what they check.
    BezierPath path;
    path.setLineWidth(0.5);
    path.setFlatness(1.0);
    path.appendMoveTo({10, 0});
    path.appendCurveTo({15, 0}, {15, 100}, {20, 100});
    path.appendLineTo({40, 100});
    path.closePath();
    path.appendMoveTo({-1.5, 2.25});
    path.appendLineTo({3, 4});
    return path;
}

} // namespace

TEST(BezierPathTest, KeepsItsElementListWellFormed)
{
    BezierPath path;
    // There is no subpath to close yet, so the call adds nothing, not even a move.
    path.closePath();
    EXPECT_TRUE(path.isEmpty());

    path.appendLineTo({5, 5}); // an empty path first moves to the origin
    ASSERT_EQ(path.elementCount(), 2);
    EXPECT_EQ(path.elementAt(0), (BezierPath::Element{ElementType::MoveTo, {QPointF(0, 0)}}));

    path.closePath();
    // The second close is ignored because the subpath is already closed: the count goes from 2 to
    // 3, not 4.
    path.closePath();
    ASSERT_EQ(path.elementCount(), 3);
    EXPECT_EQ(path.elementAt(2).type, ElementType::ClosePath);
    EXPECT_EQ(path.currentPoint(), QPointF(0, 0));

    path.appendCurveTo({1, 1}, {2, 2}, {3, 3}); // after a close, a segment starts from the subpath start
    // The count rises from 3 to 5: the inserted move and the curve itself.
    ASSERT_EQ(path.elementCount(), 5);
    EXPECT_EQ(path.elementAt(3), (BezierPath::Element{ElementType::MoveTo, {QPointF(0, 0)}}));
    EXPECT_EQ(path.currentPoint(), QPointF(3, 3));
    EXPECT_THROW(path.elementAt(5), std::out_of_range);
}

TEST(BezierPathTest, ReplacingPointsKeepsTheKindAndMovesTheCloseWithItsStart)
{
    BezierPath path = sampleOutline();
    const QPointF curvePoints[] = {{11, 1}, {12, 2}, {13, 3}};
    path.setAssociatedPointsAtIndex(curvePoints, 1);
    EXPECT_EQ(path.elementAt(1),
              (BezierPath::Element{ElementType::CurveTo, {curvePoints[0], curvePoints[1], curvePoints[2]}}));

    const QPointF start[] = {{7, 8}};
    path.setAssociatedPointsAtIndex(start, 0);
    // A close holds the start of its subpath as its end point, so replacing the move at index 0
    // has to update element 3 as well. Otherwise the close would still return to the old start,
    // (10, 0).
    EXPECT_EQ(path.elementAt(3).endPoint(), QPointF(7, 8));
    EXPECT_EQ(path.elementAt(4).endPoint(), QPointF(-1.5, 2.25)); // the next subpath is untouched

    const QPointF onlyOne[] = {{0, 0}};
    // A curve needs three points. Given one, the call leaves the element as it was, so its end
    // stays at (13, 3); a bad index throws instead.
    path.setAssociatedPointsAtIndex(onlyOne, 1);
    EXPECT_EQ(path.elementAt(1).points[2], QPointF(13, 3));
    EXPECT_THROW(path.setAssociatedPointsAtIndex(onlyOne, -1), std::out_of_range);
}

TEST(BezierPathTest, FlatteningKeepsEveryPointOfTheCurveWithinTheFlatness)
{
    struct Case
    {
        const char* name;
        QPointF p0, c1, c2, p3;
    };
    // Several of these shapes strain a test that only looks at the chord. With the handles beyond
    // the ends, the control points lie on the chord's line, yet the curve runs past both ends of
    // the chord. In the closed loop the chord has no length, so it gives no line to measure from.
    const Case cases[] = {
        {"key-frame ease", {10, 0}, {15, 0}, {15, 100}, {20, 100}},
        {"long key-frame segment", {0, -500}, {50, -500}, {750, 2000}, {800, 2000}},
        {"s-curve", {0, 0}, {100, 200}, {0, 200}, {100, 0}},
        {"loop", {0, 0}, {200, 100}, {-100, 100}, {100, 0}},
        {"cusp", {0, 0}, {100, 100}, {0, 100}, {100, 0}},
        {"handles beyond the ends", {0, 0}, {-50, 0}, {150, 0}, {100, 0}},
        {"closed loop", {0, 0}, {100, 100}, {-100, 100}, {0, 0}},
    };
    for (const Case& c : cases) {
        for (double flatness : {1.0, 0.1, 0.01}) {
            const BezierPath flat = curve(c.p0, c.c1, c.c2, c.p3).flattened(flatness);
            ASSERT_GE(flat.elementCount(), 2) << c.name;
            EXPECT_EQ(flat.elementAt(0).endPoint(), c.p0) << c.name;
            // Both ends must match exactly and not just within the flatness, or the lines would
            // not meet the elements before and after the curve.
            EXPECT_EQ(flat.currentPoint(), c.p3) << c.name;
            for (int i = 1; i < flat.elementCount(); ++i)
                ASSERT_EQ(flat.elementAt(i).type, ElementType::LineTo) << c.name;
            double worst = 0;
            // Samples the curve at 2001 evenly spaced parameters and keeps the largest distance.
            // Each sample is measured to the nearest line of the whole result, not to the line
            // that covers the same t.
            for (int k = 0; k <= 2000; ++k) {
                const QPointF p = pointOnCubic(c.p0, c.c1, c.c2, c.p3, k / 2000.0);
                worst = std::max(worst, distanceToPolyline(p, flat));
            }
            // The factor leaves room for rounding in the measurement; at flatness 1.0 it allows a
            // billionth of a unit.
            EXPECT_LE(worst, flatness * (1 + 1e-9)) << c.name << " at flatness " << flatness;
        }
    }
}

TEST(BezierPathTest, FlatteningSubdividesOnlyWhereNeeded)
{
    // Control points on the chord: already flat.
    EXPECT_EQ(curve({0, 0}, {10, 10}, {20, 20}, {30, 30}).flattened(0.1).elementCount(), 2);
    // A zero-length curve ends at once with one line.
    const BezierPath point = curve({5, 5}, {5, 5}, {5, 5}, {5, 5}).flattened(0.1);
    // The count includes the leading move, so 2 means a single line.
    ASSERT_EQ(point.elementCount(), 2);
    EXPECT_EQ(point.currentPoint(), QPointF(5, 5));
    // A finer flatness never gives fewer segments.
    const BezierPath ease = curve({10, 0}, {15, 0}, {15, 100}, {20, 100});
    EXPECT_LT(ease.flattened(1.0).elementCount(), ease.flattened(0.1).elementCount());
}

TEST(BezierPathTest, FlatteningIsBoundedForAbsurdCurvesAndFlatness)
{
    const BezierPath huge = curve({0, 0}, {1e30, 0}, {-1e30, 1e30}, {1, 1});
    // Each level of subdivision can double the number of lines, so the greatest depth d gives at
    // most 2^d of them, and the leading move adds one.
    const int bound = 1 + (1 << BezierPath::kMaxSubdivisionDepth);
    // With control points at 1e30 the pieces are still far from flat at the greatest depth, so the
    // halving runs to its limit everywhere and the count equals the bound.
    EXPECT_EQ(huge.flattened(0.1).elementCount(), bound);
    const BezierPath ease = curve({10, 0}, {15, 0}, {15, 100}, {20, 100});
    // No deviation is ever at or below a negative or NaN tolerance, so subdivision that stopped
    // only on such a comparison would not end. The depth limit has to hold here too, and the curve
    // must still end exactly at its last point.
    for (double flatness : {0.0, -1.0, std::numeric_limits<double>::quiet_NaN()}) {
        const BezierPath flat = ease.flattened(flatness);
        EXPECT_LE(flat.elementCount(), bound);
        EXPECT_EQ(flat.currentPoint(), QPointF(20, 100));
    }
}

TEST(BezierPathTest, FlatteningIsDeterministicAndKeepsTheOtherElements)
{
    const BezierPath outline = sampleOutline();
    const BezierPath first = outline.flattened(0.1);
    const BezierPath second = outline.flattened(0.1);
    EXPECT_EQ(first, second);
    EXPECT_EQ(first.toValue(), second.toValue());
    // The flatness passed in applies to that call alone: the result keeps the stored 1.0, not 0.1.
    EXPECT_EQ(first.lineWidth(), 0.5);
    EXPECT_EQ(first.flatness(), 1.0);
    // Without an argument the path's own flatness is used, which sampleOutline() sets to 1.0.
    EXPECT_EQ(outline.flattened(), outline.flattened(1.0));

    // The curve becomes lines; the move, line, close and second subpath follow unchanged.
    const int n = first.elementCount();
    // The result is one move, the lines of the curve, then the outline's last four elements, so n
    // - 5 is the curve's last line. n > 6 asks for at least two lines: 1 + 2 + 4 = 7.
    ASSERT_GT(n, 6);
    EXPECT_EQ(first.elementAt(0), outline.elementAt(0));
    for (int i = 1; i < n - 4; ++i)
        EXPECT_EQ(first.elementAt(i).type, ElementType::LineTo);
    EXPECT_EQ(first.elementAt(n - 5).endPoint(), QPointF(20, 100));
    for (int i = 1; i <= 4; ++i)
        EXPECT_EQ(first.elementAt(n - i), outline.elementAt(outline.elementCount() - i));
}

// Copies share one list of elements until either is changed: every change to either leaves the other as it
// was, whichever of the two is changed and whether or not other copies still share the list.
TEST(BezierPathTest, CopiesShareTheirElementsUntilEitherChanges)
{
    const QPointF movedPoints[] = {{7, 8}};
    // Each change must turn sampleOutline() into a different path, or the EXPECT_NE below fails
    // whatever happens to the sharing.
    const std::vector<std::pair<const char*, std::function<void(BezierPath&)>>> changes{
        {"move", [](BezierPath& path) { path.appendMoveTo({1, 2}); }},
        {"line", [](BezierPath& path) { path.appendLineTo({1, 2}); }},
        {"curve", [](BezierPath& path) { path.appendCurveTo({1, 2}, {3, 4}, {5, 6}); }},
        {"close", [](BezierPath& path) { path.closePath(); }},
        {"points", [&movedPoints](BezierPath& path) { path.setAssociatedPointsAtIndex(movedPoints, 0); }},
        {"transform", [](BezierPath& path) { path.transform(QTransform().translate(3, 4)); }},
        {"append", [](BezierPath& path) { path.appendBezierPath(sampleOutline()); }},
        {"remove", [](BezierPath& path) { path.removeAllPoints(); }},
        {"assign", [](BezierPath& path) { path = curve({0, 0}, {0, 1}, {1, 1}, {1, 0}); }},
    };
    const BezierPath unchanged = sampleOutline();
    for (const auto& [name, change] : changes) {
        for (const bool changeTheOriginal : {false, true}) {
            BezierPath original = sampleOutline();
            BezierPath copy = original;
            // A third holder is still sharing when the change comes. Only the changed path may get
            // a list of its own; the other two must go on sharing theirs. The address of element 0
            // tells which list a path uses.
            const BezierPath third = copy;
            EXPECT_EQ(&copy.elementAt(0), &original.elementAt(0)) << name; // one list between them
            BezierPath& changed = changeTheOriginal ? original : copy;
            const BezierPath& kept = changeTheOriginal ? copy : original;
            change(changed);
            EXPECT_NE(changed, unchanged) << name;
            EXPECT_EQ(kept, unchanged) << name;
            EXPECT_EQ(third, unchanged) << name;
            EXPECT_EQ(&kept.elementAt(0), &third.elementAt(0)) << name;
        }
    }

    // Once a path holds the only copy of its list, a reference into it stays valid across a change.
    BezierPath path = sampleOutline();
    {
        const BezierPath gone = path;
        // While gone holds the old list, this change gives path a list of its own, and gone takes
        // the old one with it at the end of the block.
        path.setAssociatedPointsAtIndex(movedPoints, 0);
    }
    const BezierPath::Element& first = path.elementAt(0);
    // With no other holder there is nothing to copy, so element 4 changes in place and the
    // reference to element 0 stays good.
    path.setAssociatedPointsAtIndex(movedPoints, 4);
    EXPECT_EQ(&first, &path.elementAt(0));
}

TEST(BezierPathTest, TransformMovesEveryPoint)
{
    BezierPath path = sampleOutline();
    // QTransform applies the call made last to a point first: scale, then move. The start (10, 0)
    // becomes (20, 0) and then (25, -2).
    QTransform matrix;
    matrix.translate(5, -2);
    matrix.scale(2, 0.5);
    path.transform(matrix);
    const BezierPath original = sampleOutline();
    for (int i = 0; i < path.elementCount(); ++i) {
        // Point slots that an element's kind does not use are compared too, so the transform has
        // to run over all three and not just the meaningful ones.
        for (int k = 0; k < 3; ++k)
            EXPECT_EQ(path.elementAt(i).points[k], matrix.map(original.elementAt(i).points[k])) << i;
    }
    EXPECT_EQ(path.elementAt(3).endPoint(), QPointF(25, -2)); // the close returns to the moved start

    BezierPath turned = curve({0, 0}, {0, 1}, {1, 1}, {1, 0});
    turned.transform(QTransform().rotate(90));
    // A positive quarter turn in Qt takes (1, 0) to (0, 1); the tolerance leaves room for rounding
    // in the sine and cosine.
    EXPECT_NEAR(turned.currentPoint().x(), 0, 1e-12);
    EXPECT_NEAR(turned.currentPoint().y(), 1, 1e-12);
}

TEST(BezierPathTest, BoundsHoldTheDrawnCurveAndControlPointBoundsEveryPoint)
{
    const BezierPath arch = curve({0, 0}, {0, 100}, {100, 100}, {100, 0});
    const QRectF bounds = arch.bounds();
    EXPECT_DOUBLE_EQ(bounds.left(), 0);
    EXPECT_DOUBLE_EQ(bounds.right(), 100);
    EXPECT_DOUBLE_EQ(bounds.top(), 0);
    // Both ends have y = 0, so y = 3/8 * 100 + 3/8 * 100 = 75. The control points reach 100, so
    // bounds() has to find the curve's own extreme, while controlPointBounds() below gives the
    // larger box.
    EXPECT_DOUBLE_EQ(bounds.bottom(), 75); // the top of the arch, at t = 0.5
    EXPECT_EQ(arch.controlPointBounds(), QRectF(0, 0, 100, 100));
    EXPECT_EQ(BezierPath().bounds(), QRectF());

    BezierPath lines;
    lines.appendMoveTo({-1, 2});
    lines.appendLineTo({3, -4});
    // The corners combine the least and greatest value on each axis, so neither is a point of the
    // path, and the size stays positive although the line runs from y = 2 to y = -4.
    EXPECT_EQ(lines.bounds(), QRectF(QPointF(-1, -4), QPointF(3, 2)));
}

TEST(BezierPathTest, ReversingRunsEachSubpathBackwards)
{
    const BezierPath outline = sampleOutline();
    const BezierPath back = outline.reversed();
    ASSERT_EQ(back.elementCount(), outline.elementCount());
    // Subpaths keep their order and each is turned round in place. The first one visited (10, 0),
    // (20, 100) and (40, 100), so it now starts at (40, 100), and its curve runs back to (10, 0)
    // with the two control points swapped. The close stays last but returns to the new start.
    EXPECT_EQ(back.elementAt(0), (BezierPath::Element{ElementType::MoveTo, {QPointF(40, 100)}}));
    EXPECT_EQ(back.elementAt(1), (BezierPath::Element{ElementType::LineTo, {QPointF(20, 100)}}));
    EXPECT_EQ(back.elementAt(2), (BezierPath::Element{ElementType::CurveTo,
                                                      {QPointF(15, 100), QPointF(15, 0), QPointF(10, 0)}}));
    EXPECT_EQ(back.elementAt(3).type, ElementType::ClosePath);
    EXPECT_EQ(back.elementAt(3).endPoint(), QPointF(40, 100));
    EXPECT_EQ(back.elementAt(4).endPoint(), QPointF(3, 4));
    EXPECT_EQ(back.elementAt(5).endPoint(), QPointF(-1.5, 2.25));
    EXPECT_EQ(back.reversed(), outline);
}

TEST(BezierPathTest, TaggedFormRoundTrips)
{
    const BezierPath outline = sampleOutline();
    // Each element is an array of its kind, 0 move, 1 line, 2 curve or 3 close, followed by its
    // coordinates. A close is written without a point, so on reading its end point has to come
    // from the move that began the subpath.
    const Value expected = Dict{
        {"$class", "BezierPath"},
        {"elements", ValueArray{ValueArray{0, 10.0, 0.0}, ValueArray{2, 15.0, 0.0, 15.0, 100.0, 20.0, 100.0},
                                ValueArray{1, 40.0, 100.0}, ValueArray{3}, ValueArray{0, -1.5, 2.25},
                                ValueArray{1, 3.0, 4.0}}},
        {"lineWidth", 0.5},
        {"flatness", 1.0}};
    EXPECT_EQ(outline.toValue(), expected);

    QString error;
    const auto read = BezierPath::fromValue(expected, &error);
    ASSERT_TRUE(read) << error.toStdString();
    EXPECT_EQ(*read, outline);

    const auto empty = BezierPath::fromValue(BezierPath().toValue(), nullptr);
    ASSERT_TRUE(empty);
    EXPECT_TRUE(empty->isEmpty());
    EXPECT_EQ(empty->flatness(), BezierPath::kDefaultFlatness);

    // Integer coordinates are numbers too.
    Value integers = expected;
    // Element 5 is the final line, so 3 and 4 stand where the writer puts 3.0 and 4.0.
    integers.dict()["elements"].array()[5] = ValueArray{1, 3, 4};
    ASSERT_TRUE(BezierPath::fromValue(integers, nullptr));
}

TEST(BezierPathTest, TaggedReaderRefusesEveryOtherForm)
{
    const Value good = sampleOutline().toValue();
    // Changes one key in a copy of a value that reads correctly, so a refusal can be put down to
    // that key.
    const auto withKey = [&](const char* key, const Value& value) {
        Value v = good;
        v.dict().set(key, value);
        return v;
    };
    // A list of values, so that one array in braces is one element: braces around a single array of the same
    // type would copy it instead, with some compilers.
    const auto withElements = [&](std::initializer_list<Value> elements) {
        return withKey("elements", ValueArray(elements));
    };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    struct Case
    {
        const char* name;
        Value value;
    };
    // The reader repairs nothing. Appending a line after a close inserts a move, and a second
    // close is ignored, but the same sequences in stored form are refused. The kind has to be an
    // integer, so 0.0 is refused, although a coordinate may be an integer or a real.
    const Case cases[] = {
        {"not a dictionary", ValueArray{}},
        {"missing tag",
         [&] {
             Value v = good;
             v.dict().remove("$class");
             return v;
         }()},
        {"other tag", withKey("$class", "NSBezierPath")},
        {"tag not a string", withKey("$class", 1)},
        {"unknown key", withKey("windingRule", 0)},
        {"missing elements",
         [&] {
             Value v = good;
             v.dict().remove("elements");
             return v;
         }()},
        {"elements not an array", withKey("elements", "0 1 2")},
        {"missing line width",
         [&] {
             Value v = good;
             v.dict().remove("lineWidth");
             return v;
         }()},
        {"line width not a number", withKey("lineWidth", "1")},
        {"infinite flatness", withKey("flatness", inf)},
        {"element not an array", withElements({ValueArray{0, 1, 2}, 7})},
        {"empty element", withElements({ValueArray{}})},
        {"kind not an integer", withElements({ValueArray{0.0, 1, 2}})},
        {"kind as a string", withElements({ValueArray{"0", 1, 2}})},
        {"unknown kind", withElements({ValueArray{0, 1, 2}, ValueArray{4, 1, 2}})},
        {"negative kind", withElements({ValueArray{-1, 1, 2}})},
        {"move with too few", withElements({ValueArray{0, 1}})},
        {"line with too many", withElements({ValueArray{0, 1, 2}, ValueArray{1, 1, 2, 3}})},
        {"curve with too few", withElements({ValueArray{0, 1, 2}, ValueArray{2, 1, 2, 3, 4}})},
        {"close with a point", withElements({ValueArray{0, 1, 2}, ValueArray{3, 1, 2}})},
        {"NaN coordinate", withElements({ValueArray{0, nan, 2}})},
        {"infinite coordinate", withElements({ValueArray{0, 1, 2}, ValueArray{1, 1, -inf}})},
        {"string coordinate", withElements({ValueArray{0, 1, "2"}})},
        {"begins with a line", withElements({ValueArray{1, 1, 2}})},
        {"begins with a close", withElements({ValueArray{3}})},
        {"line after close",
         withElements({ValueArray{0, 1, 2}, ValueArray{1, 3, 4}, ValueArray{3}, ValueArray{1, 5, 6}})},
        {"close after close", withElements({ValueArray{0, 1, 2}, ValueArray{3}, ValueArray{3}})},
        {"too many elements", withKey("elements", ValueArray(BezierPath::kMaxTaggedElementCount + 1))},
    };
    // Each value is read twice because the error pointer is optional: passing null must lead to
    // the same refusal.
    for (const Case& c : cases) {
        QString error;
        EXPECT_FALSE(BezierPath::fromValue(c.value, &error)) << c.name;
        EXPECT_TRUE(error.startsWith("BezierPath: ")) << c.name << ": " << error.toStdString();
        EXPECT_FALSE(BezierPath::fromValue(c.value, nullptr)) << c.name;
    }
}

TEST(BezierPathTest, AnElementRefusedIsNamedByItsPlace)
{
    Value value = sampleOutline().toValue();
    // Elements 0 and 1 are valid, so the error must name place 2, counted from zero: a curve needs
    // three points, which is 6 coordinates, and this one has 3. The message is compared whole, so
    // rewording it breaks this test.
    value.dict().set("elements", ValueArray{Value(ValueArray{0, 1, 2}), Value(ValueArray{1, 3, 4}),
                                            Value(ValueArray{2, 1, 2, 3})});
    QString error;
    EXPECT_FALSE(BezierPath::fromValue(value, &error));
    EXPECT_EQ(error, "BezierPath: element 2: kind 2 needs 6 coordinates");
}
