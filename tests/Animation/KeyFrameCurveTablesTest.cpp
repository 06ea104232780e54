// The per-frame tables of key-frame curves must stay bit for bit what the first sampler gave: documents keep
// only the curves, so a table that moved by one unit in the last place would move a stored animation. The
// first sampler (flattening into a path of elements, distances through hypot) is kept here as the reference.
#include "Animation/KeyFrameCurve.h"

#include <gtest/gtest.h>

#include <QPointF>

#include <algorithm>
#include <bit>
#include <cfloat>
#include <climits>
#include <cmath>
#include <functional>
#include <random>
#include <span>
#include <string>
#include <utility>
#include <vector>

namespace {

namespace Reference {

// One cubic segment with its start point spelled out. A path element holds just the two handles
// and the end, so the start has to be carried over from the element before it.
struct Cubic
{
    QPointF p0, c1, c2, p3;
};

QPointF midpoint(const QPointF& a, const QPointF& b)
{
    return (a + b) * 0.5;
}

// Splits the cubic at its middle parameter by repeated midpoints (de Casteljau). Heights 0, 0,
// 100, 100 give 0, 50, 100, then 25, 75, then 50. Both halves hold the same mid point, so the
// flattened line has no gap there. The order of the additions and halvings settles the last bits
// of each coordinate, which the tables are compared by.
std::pair<Cubic, Cubic> halve(const Cubic& c)
{
    const QPointF p01 = midpoint(c.p0, c.c1), p12 = midpoint(c.c1, c.c2), p23 = midpoint(c.c2, c.p3);
    const QPointF p012 = midpoint(p01, p12), p123 = midpoint(p12, p23);
    const QPointF mid = midpoint(p012, p123);
    return {Cubic{c.p0, p01, p012, mid}, Cubic{mid, p123, p23, c.p3}};
}

// Distance to the segment itself, not to the endless line through it: t is clamped to the ends.
// For a segment from 0 to 40 on the x axis, a handle at -10 gets t = -0.25, clamped to 0, and so
// lies 10 away. When a and b coincide, t stays 0 and the distance is that to the point, without a
// division by zero.
double distanceToSegment(const QPointF& p, const QPointF& a, const QPointF& b)
{
    const QPointF ab = b - a;
    const double lengthSquared = QPointF::dotProduct(ab, ab);
    double t = lengthSquared > 0.0 ? QPointF::dotProduct(p - a, ab) / lengthSquared : 0.0;
    t = std::clamp(t, 0.0, 1.0);
    const QPointF offset = p - (a + ab * t);
    return std::hypot(offset.x(), offset.y());
}

// A Bézier curve stays inside the hull of its control points, so with both handles within the
// flatness of the chord no point of the curve is farther from it.
bool isFlat(const Cubic& c, double flatness)
{
    return distanceToSegment(c.c1, c.p0, c.p3) <= flatness && distanceToSegment(c.c2, c.p0, c.p3) <= flatness;
}

// The flattened path as elements: every curve replaced by the lines to the ends of its flat halves.
std::vector<BezierPath::Element> flattened(const BezierPath& path, double flatness)
{
    using ElementType = BezierPath::ElementType;
    std::vector<BezierPath::Element> result;
    // End of the element before, which is where the next curve starts.
    QPointF current;
    // Stack of pieces still to be split, each with the number of halvings that led to it.
    std::vector<std::pair<Cubic, int>> pending;
    for (int e = 0; e < path.elementCount(); ++e) {
        const BezierPath::Element& element = path.elementAt(e);
        if (element.type != ElementType::CurveTo) {
            result.push_back(element);
            current = element.endPoint();
            continue;
        }
        pending.push_back({Cubic{current, element.points[0], element.points[1], element.points[2]}, 0});
        while (!pending.empty()) {
            const auto [cubic, depth] = pending.back();
            pending.pop_back();
            // Once the path has reached its element limit, the pieces still waiting are each
            // closed with one line. The path still arrives at every key, and may end up slightly
            // longer than the limit.
            const bool budgetSpent = static_cast<int>(result.size()) >= BezierPath::kMaxFlattenedElementCount;
            // Coordinates that are not numbers never compare as flat, so for them the depth and
            // the element budget are what end the loop.
            if (depth >= BezierPath::kMaxSubdivisionDepth || budgetSpent || isFlat(cubic, flatness)) {
                result.push_back(BezierPath::Element{ElementType::LineTo, {cubic.p3}});
                continue;
            }
            const auto [first, second] = halve(cubic);
            // The second half goes in first so that the first half is popped first. Lines then
            // come out in the curve's own order, which the sampler's single forward pass relies
            // on.
            pending.push_back({second, depth + 1});
            pending.push_back({first, depth + 1});
        }
        current = element.points[2];
    }
    return result;
}

// Rounds toward zero, so 3.8 gives 3 and -0.5 gives 0. The clamp comes before the cast because
// converting a double outside the range of int is undefined.
int truncated(double x)
{
    return static_cast<int>(std::clamp(x, static_cast<double>(INT_MIN), static_cast<double>(INT_MAX)));
}

// Narrows to float with the clamp first: 1e300 becomes FLT_MAX instead of an undefined conversion.
float tableValue(double value)
{
    return static_cast<float>(std::clamp(value, -static_cast<double>(FLT_MAX), static_cast<double>(FLT_MAX)));
}

// Entry i of the table is the value at frame i. One index runs forward through three stages: hold
// the first key, follow the lines of the flattened curve, hold the last key. Since it never steps
// back, a stretch where the curve returns to earlier frames cannot overwrite what is already
// there.
void sample(const BezierPath& curve, std::span<float> table)
{
    // Without keys there is no value to write, and the table keeps what the caller had in it.
    if (curve.isEmpty() || table.empty())
        return;
    const int n = static_cast<int>(table.size());
    if (curve.elementCount() == 1) {
        std::fill(table.begin(), table.end(), tableValue(KeyFrameCurve::keyPoint(curve, 0).y()));
        return;
    }
    std::vector<QPointF> points;
    // After flattening there are no curves left, so the end of each element is its first point.
    for (const BezierPath::Element& element : flattened(curve, KeyFrameCurve::kSamplingFlatness))
        points.push_back(element.points[0]);

    int i = 0;
    const float first = tableValue(points.front().y());
    // Held up to the first key, also on its frame when it lies later within it (the first sampler followed
    // the first segment back there, beyond the key).
    for (; i < n && i < points.front().x(); ++i)
        table[i] = first;
    for (size_t k = 0; k + 1 < points.size() && i < n; ++k) {
        const double x1 = points[k].x(), y1 = points[k].y();
        const double x2 = points[k + 1].x(), y2 = points[k + 1].y();
        if (i < truncated(x1)) {
            table[i++] = tableValue(y1);
            continue;
        }
        // The segment ends before the next frame to fill, as when several keys share a frame or
        // handles pull the curve back. With i at 4, a segment ending at 3.8 is passed over.
        if (i > truncated(x2))
            continue;
        // Points on the same x have no slope. The value is then that of the later point: for a
        // path starting with (5, 1) and (5, 3), frame 5 gets 3.
        const bool flat = std::abs(x2 - x1) < 1e-9;
        const double slope = flat ? 0.0 : (y2 - y1) / (x2 - x1);
        // The end x is included, so a key on a whole frame is written by the segment arriving at
        // it and the next segment begins one frame later. From (10, 0) to (20, 100) the slope is
        // 10, and frame 15 gets 5 * 10 + 0 = 50.
        for (; i < n && static_cast<double>(i) <= x2; ++i)
            table[i] = tableValue(flat ? y2 : (i - x1) * slope + y1);
    }
    // Frames after the last key hold its value.
    const float last = tableValue(points.back().y());
    for (; i < n; ++i)
        table[i] = last;
}

} // namespace Reference

// A curve with the table length it is sampled at. The name appears in failure messages, since the
// random curves could not be told apart otherwise.
struct CurveCase
{
    std::string name;
    BezierPath curve;
    int frames;
};

// Curves as the editor makes them (eased and straight segments through random keys), curves whose handles
// reach back past the previous key, keys closer than a frame or on one frame, a steep rise, keys outside
// the sprite.
std::vector<CurveCase> curveCases()
{
    std::vector<CurveCase> cases;
    // The fixed seed makes each call return the same curves within one build, so a failing case
    // can be run again by its name.
    std::mt19937 random(20261215);
    auto uniform = [&random](double low, double high) {
        return std::uniform_real_distribution(low, high)(random);
    };

    for (int c = 0; c < 40; ++c) {
        BezierPath curve = KeyFrameCurve::DefaultBezierPath();
        const int frames = 1 + static_cast<int>(uniform(0, 3000));
        // Between 2 and 13 insertions. The curve can end up with fewer keys, as two of them may
        // round to the same frame.
        const int keys = 2 + c % 12;
        for (int k = 0; k < keys; ++k) {
            const auto kind =
                k % 3 == 2 ? KeyFrameCurve::SegmentKind::Line : KeyFrameCurve::SegmentKind::Curve;
            // Whole frames, reaching up to 50 frames outside the table on both sides, so some
            // tables begin or end in the middle of a segment.
            KeyFrameCurve::InsertPoint({std::round(uniform(-50, frames + 50)), uniform(-1000, 1000)}, curve,
                                       kind);
        }
        cases.push_back({"Edited" + std::to_string(c), curve, frames});
    }
    for (int c = 0; c < 20; ++c) {
        BezierPath curve = KeyFrameCurve::DefaultBezierPath();
        curve.appendMoveTo({uniform(-10, 10), uniform(-100, 100)});
        for (int k = 1; k <= 6; ++k) {
            // Keys lie 30 to 50 frames apart and keep their order, while a handle may sit up to 80
            // frames before or 60 after the key its segment ends at. The last key is at 245 at
            // most, so a table of 260 frames also has a held tail.
            const double x = k * 40.0 + uniform(-5, 5);
            curve.appendCurveTo({x - uniform(-60, 80), uniform(-300, 300)},
                                {x + uniform(-80, 60), uniform(-300, 300)}, {x, uniform(-100, 100)});
        }
        cases.push_back({"HandlesPastTheirKeys" + std::to_string(c), curve, 260});
    }
    // Keys at 3.5 and 3.8 both fall within frame 3, and the last segment climbs to 1e6.
    BezierPath close = KeyFrameCurve::DefaultBezierPath();
    close.appendMoveTo({0, 0});
    close.appendCurveTo({3, 0}, {3, 10}, {3.5, 10});
    close.appendCurveTo({3.6, 10}, {3.7, -4}, {3.8, -4});
    close.appendCurveTo({20, -4}, {20, 1e6}, {40, 1e6});
    cases.push_back({"KeysWithinOneFrameAndASteepRise", close, 50});
    // Three keys at x = 5, joined by a curve with no width whose handles swing to 50 and -50, then
    // by a vertical line.
    BezierPath sameFrame = KeyFrameCurve::DefaultBezierPath();
    sameFrame.appendMoveTo({5, 1});
    sameFrame.appendCurveTo({5, 50}, {5, -50}, {5, 2});
    sameFrame.appendLineTo({5, 3});
    sameFrame.appendCurveTo({10, 3}, {12, 0.1}, {30, 0.1});
    cases.push_back({"KeysOnOneFrame", sameFrame, 40});
    // Both keys lie outside the 600 frames, so neither held stage writes anything and the whole
    // table comes from the one segment.
    BezierPath outside = KeyFrameCurve::DefaultBezierPath();
    outside.appendMoveTo({-500, 7});
    outside.appendCurveTo({-100, 7}, {900, -7}, {1200, -7});
    cases.push_back({"KeysOutsideTheSprite", outside, 600});
    return cases;
}

// Compares floats by representation: 0.0 and -0.0 count as different, which an ordinary comparison
// would let pass.
std::vector<std::uint32_t> bitsOf(const std::vector<float>& table)
{
    std::vector<std::uint32_t> bits;
    for (float value : table)
        bits.push_back(std::bit_cast<std::uint32_t>(value));
    return bits;
}

TEST(KeyFrameCurveTables, AreBitIdenticalToTheFirstSamplersTables)
{
    for (const CurveCase& c : curveCases()) {
        for (const int frames : {c.frames, 1, c.frames / 3 + 1}) {
            // The two tables start from different fillers, so a frame that either sampler, or
            // both, leaves unwritten shows up as a difference.
            std::vector<float> expected(static_cast<size_t>(frames), -1.0f);
            std::vector<float> actual(static_cast<size_t>(frames), -2.0f);
            Reference::sample(c.curve, expected);
            KeyFrameCurve::sample(c.curve, actual);
            ASSERT_EQ(bitsOf(actual), bitsOf(expected)) << c.name << " over " << frames << " frames";
        }
    }
}

// A key raised, moved between its neighbours or given other handles: sampling again only the frames between
// its neighbours gives, on the table of the curve before, the table of the whole curve after.
TEST(KeyFrameCurveTables, SamplingBetweenTheKeysAroundAnEditedKeyGivesTheWholeTable)
{
    std::mt19937 random(33);
    auto uniform = [&random](double low, double high) {
        return std::uniform_real_distribution(low, high)(random);
    };
    using Edit = std::function<void(BezierPath&, int key)>;
    const std::vector<std::pair<std::string, Edit>> edits{
        {"raised",
         [&](BezierPath& curve, int key) { KeyFrameCurve::raiseKey(curve, key, uniform(-500, 500)); }},
        {"moved",
         [&](BezierPath& curve, int key) {
             const double previous = KeyFrameCurve::keyPoint(curve, key - 1).x();
             const double next = KeyFrameCurve::keyPoint(curve, key + 1).x();
             const double x = KeyFrameCurve::keyPoint(curve, key).x();
             // At most 30% of the way to either neighbour, so the order of keys holds: a key at 40
             // between 0 and 80 moves by up to 12 frames.
             KeyFrameCurve::shiftKey(curve, key, uniform(previous - x, next - x) * 0.3);
         }},
        {"new handles",
         [&](BezierPath& curve, int key) {
             const double previous = KeyFrameCurve::keyPoint(curve, key - 1).x();
             const double next = KeyFrameCurve::keyPoint(curve, key + 1).x();
             // The handle arriving at a key is stored in the key's own element, the one leaving it
             // in the next element. Both have to change for the key to get new handles, and a
             // straight segment has none to change.
             BezierPath::Element in = curve.elementAt(key);
             BezierPath::Element out = curve.elementAt(key + 1);
             if (in.type == BezierPath::ElementType::CurveTo)
                 in.points[1] = {uniform(previous, in.points[2].x()), uniform(-2000, 2000)};
             if (out.type == BezierPath::ElementType::CurveTo)
                 out.points[0] = {uniform(in.endPoint().x(), next), uniform(-2000, 2000)};
             BezierPath rebuilt;
             for (int e = 0; e < curve.elementCount(); ++e) {
                 const BezierPath::Element& element = e == key ? in : e == key + 1 ? out : curve.elementAt(e);
                 if (element.type == BezierPath::ElementType::MoveTo)
                     rebuilt.appendMoveTo(element.points[0]);
                 else if (element.type == BezierPath::ElementType::LineTo)
                     rebuilt.appendLineTo(element.points[0]);
                 else
                     rebuilt.appendCurveTo(element.points[0], element.points[1], element.points[2]);
             }
             curve = rebuilt;
         }},
    };
    int compared = 0;
    for (const CurveCase& c : curveCases()) {
        // Only inner keys, because the partial sampling is given the neighbour on each side.
        for (int key = 1; key + 1 < c.curve.elementCount(); ++key) {
            for (const auto& [name, edit] : edits) {
                BezierPath after = c.curve;
                edit(after, key);
                // With a handle outside its keys, a segment can reach frames beyond the
                // neighbours, and sampling between them would not be enough. Both the old and the
                // new curve have to keep within their keys.
                if (!KeyFrameCurve::keepsWithinKeys(c.curve) || !KeyFrameCurve::keepsWithinKeys(after))
                    continue;
                for (const int frames : {c.frames, 1, c.frames / 3 + 1}) {
                    std::vector<float> expected(static_cast<size_t>(frames), -1.0f);
                    std::vector<float> actual(static_cast<size_t>(frames), -2.0f);
                    KeyFrameCurve::sample(after, expected);
                    // The table starts as that of the curve before the edit. It can match only if
                    // the edit changes nothing outside the neighbours and the partial sampling
                    // renews what changed between them.
                    KeyFrameCurve::sample(c.curve, actual);
                    KeyFrameCurve::sampleBetweenKeys(after, key - 1, key + 1, actual);
                    ASSERT_EQ(bitsOf(actual), bitsOf(expected))
                        << c.name << ", key " << key << " " << name << ", over " << frames << " frames";
                    ++compared;
                }
            }
        }
    }
    EXPECT_GT(compared, 300) << "the cases must reach the partial sampling";
}

TEST(KeyFrameCurveTables, OnlyCurvesWhoseControlPointsStayBetweenTheirKeysKeepWithinThem)
{
    BezierPath eased = KeyFrameCurve::DefaultBezierPath();
    eased.appendMoveTo({0, 0});
    eased.appendCurveTo({10, 0}, {30, 5}, {40, 5});
    eased.appendLineTo({60, 1});
    EXPECT_TRUE(KeyFrameCurve::keepsWithinKeys(eased));
    struct Case
    {
        const char* name;
        QPointF c1, c2, end;
    };
    // Each case breaks the rule in one way on a segment starting at x = 0. The last one matters
    // because comparisons with NaN are false, so a check that merely looks for points out of range
    // would accept it.
    for (const Case& c : {Case{"handle before its key", {-1, 0}, {30, 5}, {40, 5}},
                          Case{"handle past the next key", {10, 0}, {41, 5}, {40, 5}},
                          Case{"key before the previous", {-5, 0}, {-5, 5}, {-5, 5}},
                          Case{"not a number", {std::nan(""), 0}, {30, 5}, {40, 5}}}) {
        BezierPath curve = KeyFrameCurve::DefaultBezierPath();
        curve.appendMoveTo({0, 0});
        curve.appendCurveTo(c.c1, c.c2, c.end);
        EXPECT_FALSE(KeyFrameCurve::keepsWithinKeys(curve)) << c.name;
    }
}

TEST(KeyFrameCurveTables, FlattenedPathsAreTheFirstFlatteningsPaths)
{
    for (const CurveCase& c : curveCases()) {
        // Besides the sampling flatness, a coarse one that stops splitting early and a fine one
        // that goes deeper.
        for (const double flatness : {KeyFrameCurve::kSamplingFlatness, 0.6, 0.01}) {
            const std::vector<BezierPath::Element> expected = Reference::flattened(c.curve, flatness);
            const BezierPath actual = c.curve.flattened(flatness);
            // Checked first and fatal, so the loop below cannot index past the expected elements.
            ASSERT_EQ(actual.elementCount(), static_cast<int>(expected.size()))
                << c.name << " at " << flatness;
            for (int e = 0; e < actual.elementCount(); ++e)
                ASSERT_EQ(actual.elementAt(e), expected[static_cast<size_t>(e)])
                    << c.name << " element " << e;
        }
    }
}

} // namespace
