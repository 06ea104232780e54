#include "Animation/UngroupPlacement.h"

#include "Animation/KeyFrameCurve.h"
#include "Animation/ZTSprite.h"
#include "Animation/ZTTreeNode.h"
#include "Objects/ZTGLLight.h"
#include "Objects/ZTGLObject.h"

#include <QTransform>

#include <algorithm>
#include <cmath>
#include <functional>
#include <numbers>
#include <optional>
#include <vector>

namespace {

using Vec3 = UngroupPlacement::Vec3;
using Placement = UngroupPlacement::Placement;
// Row-major: m[row][column].
using Mat3 = std::array<Vec3, 3>;

constexpr int kPositionAxis = 0;
constexpr int kRotationAxis = 3;
constexpr int kSizeAxis = 6;
constexpr int kCentreAxis = 9;
constexpr int kAnchorAxis = 12;
constexpr int kLastPlacementAxis = 14;
constexpr int kFadeAxis = ZTGLObject::kFade;
constexpr int kVolumeAxis = ZTGLObject::kVolume;
constexpr double kFullFade = 100.0;
constexpr double kFullVolume = 255.0;
// Below this a column of the composed matrix has no direction to turn a row to.
constexpr double kDegenerate = 1e-9;
constexpr double kIdentityTolerance = 1e-7;

double radians(double degrees)
{
    return degrees * std::numbers::pi / 180.0;
}

double degrees(double radians)
{
    return radians * 180.0 / std::numbers::pi;
}

Mat3 multiply(const Mat3& a, const Mat3& b)
{
    Mat3 m{};
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            for (int k = 0; k < 3; ++k)
                m[r][c] += a[r][k] * b[k][c];
    return m;
}

Vec3 transformed(const Mat3& m, const Vec3& v)
{
    return {m[0][0] * v[0] + m[0][1] * v[1] + m[0][2] * v[2],
            m[1][0] * v[0] + m[1][1] * v[1] + m[1][2] * v[2],
            m[2][0] * v[0] + m[2][1] * v[1] + m[2][2] * v[2]};
}

Vec3 add(const Vec3& a, const Vec3& b)
{
    return {a[0] + b[0], a[1] + b[1], a[2] + b[2]};
}

Vec3 subtract(const Vec3& a, const Vec3& b)
{
    return {a[0] - b[0], a[1] - b[1], a[2] - b[2]};
}

Vec3 scaled(const Vec3& v, double s)
{
    return {v[0] * s, v[1] * s, v[2] * s};
}

double dot(const Vec3& a, const Vec3& b)
{
    return a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
}

Vec3 cross(const Vec3& a, const Vec3& b)
{
    return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
}

Vec3 column(const Mat3& m, int c)
{
    return {m[0][c], m[1][c], m[2][c]};
}

Mat3 fromColumns(const Vec3& a, const Vec3& b, const Vec3& c)
{
    return {Vec3{a[0], b[0], c[0]}, Vec3{a[1], b[1], c[1]}, Vec3{a[2], b[2], c[2]}};
}

// The object turns about Y, then X, then Z (the order of its drawing), so its matrix is Ry Rx Rz.
Mat3 rotationMatrix(const Vec3& anglesInDegrees)
{
    const double a = radians(anglesInDegrees[0]);
    const double b = radians(anglesInDegrees[1]);
    const double c = radians(anglesInDegrees[2]);
    const Mat3 rx{Vec3{1, 0, 0}, Vec3{0, std::cos(a), -std::sin(a)}, Vec3{0, std::sin(a), std::cos(a)}};
    const Mat3 ry{Vec3{std::cos(b), 0, std::sin(b)}, Vec3{0, 1, 0}, Vec3{-std::sin(b), 0, std::cos(b)}};
    const Mat3 rz{Vec3{std::cos(c), -std::sin(c), 0}, Vec3{std::sin(c), std::cos(c), 0}, Vec3{0, 0, 1}};
    return multiply(ry, multiply(rx, rz));
}

Vec3 rotationAngles(const Mat3& r)
{
    const double a = std::asin(std::clamp(-r[1][2], -1.0, 1.0));
    if (std::cos(a) > kDegenerate)
        return {degrees(a), degrees(std::atan2(r[0][2], r[2][2])), degrees(std::atan2(r[1][0], r[1][1]))};
    // Turned a quarter about X: Y and Z turn about the same line, so Y takes it all.
    return {degrees(a), degrees(std::atan2(-r[2][0], r[0][0])), 0.0};
}

// The anchor moves the object by its size, measured from the middle (50 %).
Vec3 anchorOffset(const Vec3& anchor, const Vec3& size)
{
    return {(anchor[0] - 50.0) / -100.0 * size[0], (anchor[1] - 50.0) / -100.0 * size[1],
            (anchor[2] - 50.0) / -100.0 * size[2]};
}

// Where the object's own origin goes before its rotation and size: p + c - R c + R anchor.
Vec3 placedOrigin(const Placement& p, const Mat3& rotation)
{
    return add(subtract(add(p.position, p.centre), transformed(rotation, p.centre)),
               transformed(rotation, anchorOffset(p.anchor, p.size)));
}

// The folder's matrix as x -> linear x + translation.
struct Affine
{
    Mat3 linear;
    Vec3 translation;
};

Affine folderAffine(const Placement& folder, double folderSizeScale)
{
    const Mat3 rotation = rotationMatrix(folder.rotation);
    const Vec3 s = scaled(folder.size, 1.0 / folderSizeScale);
    const Mat3 size{Vec3{s[0], 0, 0}, Vec3{0, s[1], 0}, Vec3{0, 0, s[2]}};
    return {multiply(rotation, size), placedOrigin(folder, rotation)};
}

bool isIdentity(const Affine& affine)
{
    for (int r = 0; r < 3; ++r) {
        if (std::abs(affine.translation[r]) > kIdentityTolerance)
            return false;
        for (int c = 0; c < 3; ++c)
            if (std::abs(affine.linear[r][c] - (r == c ? 1.0 : 0.0)) > kIdentityTolerance)
                return false;
    }
    return true;
}

// The rotation closest to the composed matrix, with the sizes along its columns. A mirrored composition
// (a negative folder size) turns into a negative size on the row's X, which flat objects keep too.
std::optional<Mat3> rotationOfColumns(Vec3 m0, Vec3 m1, Vec3 m2, Vec3& sizeFactors)
{
    const double n0 = std::sqrt(dot(m0, m0));
    const double n1 = std::sqrt(dot(m1, m1));
    const double n2 = std::sqrt(dot(m2, m2));
    sizeFactors = {n0, n1, n2};
    if (std::min({n0, n1, n2}) < kDegenerate)
        return std::nullopt;
    if (dot(cross(m0, m1), m2) < 0.0) {
        m0 = scaled(m0, -1.0);
        sizeFactors[0] = -n0;
    }
    const Vec3 r0 = scaled(m0, 1.0 / n0);
    const Vec3 along = subtract(m1, scaled(r0, dot(m1, r0)));
    const double length = std::sqrt(dot(along, along));
    if (length < kDegenerate)
        return std::nullopt;
    const Vec3 r1 = scaled(along, 1.0 / length);
    return fromColumns(r0, r1, cross(r0, r1));
}

Placement placementAt(const ZTSprite& sprite, int globalFrame)
{
    auto value = [&](int axis) -> double {
        const SpriteValueTable& table = sprite.mParametersCode()[size_t(axis)];
        if (table.empty())
            return 0.0;
        const int local = std::clamp(globalFrame - sprite.startFrame(), 0, int(table.size()) - 1);
        return table[size_t(local)];
    };
    auto vec = [&](int first) { return Vec3{value(first), value(first + 1), value(first + 2)}; };
    return {vec(kPositionAxis), vec(kRotationAxis), vec(kSizeAxis), vec(kCentreAxis), vec(kAnchorAxis)};
}

double valueAt(const ZTSprite& sprite, int axis, int globalFrame)
{
    const SpriteValueTable& table = sprite.mParametersCode()[size_t(axis)];
    if (table.empty())
        return 0.0;
    return table[size_t(std::clamp(globalFrame - sprite.startFrame(), 0, int(table.size()) - 1))];
}

bool anyVarying(const ZTSprite& sprite, int first, int last)
{
    for (int axis = first; axis <= last; ++axis)
        if (sprite.axisEntry(axis).isVarying())
            return true;
    return false;
}

// A held value: a curve of one key keeps its key, moved to the value.
AxisEntry heldValue(const ZTSprite& sprite, int axis, double value)
{
    const AxisEntry& entry = sprite.axisEntry(axis);
    if (!entry.isAnimated() || entry.isVarying())
        return AxisEntry(float(value));
    BezierPath curve = *entry.curve();
    KeyFrameCurve::translate(curve, 0.0, value - valueAt(sprite, axis, sprite.startFrame()));
    return AxisEntry(std::move(curve));
}

bool sameKeys(const BezierPath& a, const BezierPath& b)
{
    if (a.elementCount() != b.elementCount())
        return false;
    for (int e = 0; e < a.elementCount(); ++e) {
        const BezierPath::Element& x = a.elementAt(e);
        const BezierPath::Element& y = b.elementAt(e);
        if (x.type != y.type || x.type == BezierPath::ElementType::ClosePath)
            return false;
        for (int k = 0; k < x.associatedPointCount(); ++k)
            if (x.points[size_t(k)].x() != y.points[size_t(k)].x())
                return false;
    }
    return true;
}

// sum of weight * curve + offset, point by point, for curves whose points lie at the same frames.
BezierPath combined(const std::vector<std::pair<double, const BezierPath*>>& terms, double offset)
{
    BezierPath result = *terms.front().second;
    for (int e = 0; e < result.elementCount(); ++e) {
        const BezierPath::Element& element = result.elementAt(e);
        std::vector<QPointF> points;
        for (int k = 0; k < element.associatedPointCount(); ++k) {
            double y = offset;
            for (const auto& [weight, curve] : terms)
                y += weight * curve->elementAt(e).points[size_t(k)].y();
            points.emplace_back(element.points[size_t(k)].x(), y);
        }
        result.setAssociatedPointsAtIndex(points, e);
    }
    return result;
}

// Keys the axes at every frame of the row's span (at an even step past kMaxBakedKeys), joined by lines.
// An axis whose value never changes becomes a held value. Angles are kept continuous from key to key.
void keyEveryFrame(ZTSprite& row, const std::vector<int>& axes,
                   const std::function<std::vector<double>(int globalFrame)>& valuesAt)
{
    const int duration = std::max(row.durationFrames(), 0);
    const int step =
        std::max(1, (duration + UngroupPlacement::kMaxBakedKeys - 2) / (UngroupPlacement::kMaxBakedKeys - 1));
    std::vector<int> frames;
    for (int f = 0; f < duration; f += step)
        frames.push_back(f);
    frames.push_back(duration);

    std::vector<std::vector<double>> samples(axes.size());
    for (int f : frames) {
        const std::vector<double> values = valuesAt(row.startFrame() + f);
        for (size_t i = 0; i < axes.size(); ++i) {
            double v = values[i];
            const bool angle = axes[i] >= kRotationAxis && axes[i] < kSizeAxis;
            if (angle && !samples[i].empty())
                v -= 360.0 * std::round((v - samples[i].back()) / 360.0);
            samples[i].push_back(v);
        }
    }
    std::vector<AxisEntry> entries;
    for (size_t i = 0; i < axes.size(); ++i) {
        const std::vector<double>& values = samples[i];
        if (std::all_of(values.begin(), values.end(),
                        [&](double v) { return float(v) == float(values[0]); })) {
            entries.push_back(heldValue(row, axes[i], values[0]));
            continue;
        }
        BezierPath curve = KeyFrameCurve::DefaultBezierPath();
        curve.appendMoveTo(QPointF(frames[0], float(values[0])));
        for (size_t k = 1; k < frames.size(); ++k)
            curve.appendLineTo(QPointF(frames[k], float(values[k])));
        entries.emplace_back(std::move(curve));
    }
    for (size_t i = 0; i < axes.size(); ++i)
        row.setAxisEntry(axes[i], std::move(entries[i]));
}

std::vector<double> composedPlacementAt(const ZTSprite& folder, double folderSizeScale, const ZTSprite& row,
                                        int globalFrame)
{
    const Placement p = UngroupPlacement::Compose(placementAt(folder, globalFrame), folderSizeScale,
                                                  placementAt(row, globalFrame));
    return {p.position[0], p.position[1], p.position[2], p.rotation[0], p.rotation[1],
            p.rotation[2], p.size[0],     p.size[1],     p.size[2]};
}

// The entries an axis group takes, and the axes that need a key at every frame instead.
struct AxisPlan
{
    std::vector<std::pair<int, AxisEntry>> entries;
    std::vector<int> keyedAxes;
};

// Maps the point of three axes through x -> linear x + offset: axis by axis a weighted sum of the
// point's axes, which stays a curve of the same keys when the curves involved have their keys at the same
// frames.
void planMappedPoint(const ZTSprite& row, int firstAxis, const Mat3& linear, const Vec3& offset,
                     AxisPlan& plan)
{
    for (int i = 0; i < 3; ++i) {
        std::vector<std::pair<double, const BezierPath*>> curves;
        double constant = offset[size_t(i)];
        for (int j = 0; j < 3; ++j) {
            const double weight = linear[size_t(i)][size_t(j)];
            if (std::abs(weight) < kDegenerate)
                continue;
            if (row.axisEntry(firstAxis + j).isVarying())
                curves.emplace_back(weight, row.axisEntry(firstAxis + j).curve());
            else
                constant += weight * valueAt(row, firstAxis + j, row.startFrame());
        }
        const bool aligned = std::all_of(curves.begin(), curves.end(), [&](const auto& term) {
            return sameKeys(*term.second, *curves.front().second);
        });
        if (curves.empty())
            plan.entries.emplace_back(firstAxis + i, heldValue(row, firstAxis + i, constant));
        else if (aligned)
            plan.entries.emplace_back(firstAxis + i, AxisEntry(combined(curves, constant)));
        else
            plan.keyedAxes.push_back(firstAxis + i);
    }
}

// Keys the planned axes that need it with the values `valuesAt` gives (indexed by axis), then sets the
// others' entries.
void applyPlan(ZTSprite& row, AxisPlan& plan,
               const std::function<std::vector<double>(int globalFrame)>& allValuesAt)
{
    if (!plan.keyedAxes.empty()) {
        keyEveryFrame(row, plan.keyedAxes, [&](int globalFrame) {
            const std::vector<double> all = allValuesAt(globalFrame);
            std::vector<double> values;
            for (int axis : plan.keyedAxes)
                values.push_back(all[size_t(axis)]);
            return values;
        });
    }
    for (auto& [axis, entry] : plan.entries)
        row.setAxisEntry(axis, std::move(entry));
}

// Folder and row keep their turn and size: the row's position maps through the folder's matrix.
void carryRigidPlacement(const ZTSprite& folder, double folderSizeScale, ZTSprite& row)
{
    const int frame = row.startFrame();
    const Affine affine = folderAffine(placementAt(folder, frame), folderSizeScale);
    Placement atOrigin = placementAt(row, frame);
    atOrigin.position = {};
    const Placement composed =
        UngroupPlacement::Compose(placementAt(folder, frame), folderSizeScale, atOrigin);

    AxisPlan plan;
    planMappedPoint(row, kPositionAxis, affine.linear, composed.position, plan);
    for (int i = 0; i < 3; ++i) {
        plan.entries.emplace_back(kRotationAxis + i,
                                  heldValue(row, kRotationAxis + i, composed.rotation[size_t(i)]));
        plan.entries.emplace_back(kSizeAxis + i, heldValue(row, kSizeAxis + i, composed.size[size_t(i)]));
    }
    applyPlan(row, plan, [&](int globalFrame) {
        return composedPlacementAt(folder, folderSizeScale, row, globalFrame);
    });
}

// A light shines from and towards points of the folder's space: both go through the folder's matrix.
void carryLightPoints(const ZTSprite& folder, double folderSizeScale, ZTSprite& row, bool folderMoves)
{
    const int ends[] = {ZTGLLight::kSourceX, ZTGLLight::kTargetX};
    auto mappedAt = [&](int globalFrame) {
        const Affine affine = folderAffine(placementAt(folder, globalFrame), folderSizeScale);
        std::vector<double> values(size_t(ZTGLLight::kTargetX + 3));
        for (int first : ends) {
            const Vec3 point{valueAt(row, first, globalFrame), valueAt(row, first + 1, globalFrame),
                             valueAt(row, first + 2, globalFrame)};
            const Vec3 mapped = add(transformed(affine.linear, point), affine.translation);
            for (int i = 0; i < 3; ++i)
                values[size_t(first + i)] = mapped[size_t(i)];
        }
        return values;
    };
    AxisPlan plan;
    if (folderMoves) {
        for (int first : ends)
            for (int i = 0; i < 3; ++i)
                plan.keyedAxes.push_back(first + i);
    } else {
        const Affine affine = folderAffine(placementAt(folder, folder.startFrame()), folderSizeScale);
        for (int first : ends)
            planMappedPoint(row, first, affine.linear, affine.translation, plan);
    }
    applyPlan(row, plan, mappedAt);
}

// Fade and volume multiply down the tree: the row takes the folder's factor into its own.
void carryFactor(const ZTSprite& folder, ZTSprite& row, int axis, double full)
{
    if (!row.isAxisUsed(axis) || !folder.isAxisUsed(axis))
        return;
    if (folder.axisEntry(axis).isVarying()) {
        keyEveryFrame(row, {axis}, [&](int globalFrame) {
            return std::vector<double>{valueAt(row, axis, globalFrame) * valueAt(folder, axis, globalFrame) /
                                       full};
        });
        return;
    }
    const double factor = valueAt(folder, axis, folder.startFrame()) / full;
    if (factor == 1.0)
        return;
    const AxisEntry& entry = row.axisEntry(axis);
    if (entry.isAnimated()) {
        BezierPath curve = *entry.curve();
        curve.transform(QTransform::fromScale(1.0, factor));
        row.setAxisEntry(axis, AxisEntry(std::move(curve)));
    } else {
        row.setAxisEntry(axis, AxisEntry(float(valueAt(row, axis, row.startFrame()) * factor)));
    }
}

int lastFrame(const ZTSprite& sprite)
{
    return static_cast<int>(sprite.start() + sprite.duration());
}

// A row shows only while its folder shows: it keeps the frames the two share, its keys staying at the
// frames they had, and a row that never showed, or whose folder was switched off, is switched off.
void keepFoldersShowing(const ZTSprite& folder, ZTSprite& row)
{
    ZTTreeNode* node = row.mItem();
    const int first = std::max(row.startFrame(), folder.startFrame());
    const int last = std::min(lastFrame(row), lastFrame(folder));
    const bool folderOn = !folder.mItem() || folder.mItem()->onOff();
    if (!folderOn || last < first) {
        if (node && node->onOff())
            node->SetOnOff(false);
        return;
    }
    if (first == row.startFrame() && last == lastFrame(row))
        return;
    const int shift = first - row.startFrame();
    for (int axis = 0; axis < ZTSprite::kAxisCount; ++axis)
        if (row.axisEntry(axis).isAnimated())
            KeyFrameCurve::translate(*row.axisCurve(axis), -shift, 0.0);
    row.SetBarStart(float(first));
    row.SetBarDuration(float(last - first));
    row.MakeParametersCodeDurationChanged();
}

// A folder that follows another sprite hands the link to its rows, which then follow that sprite the way
// the folder did. A row that follows a sprite of its own keeps its link.
void carryPositionLink(const ZTSprite& folder, ZTSprite& row)
{
    const ZTGLObject* folderObject = folder.gCastOfSprite();
    ZTGLObject* rowObject = row.gCastOfSprite();
    if (!folderObject || !rowObject || !folderObject->linkedSprite() || rowObject->linkedSprite() ||
        !row.isAxisUsed(kPositionAxis) || !rowObject->LinkPositionsToSprite(folderObject->linkedSprite()))
        return;
    rowObject->SetLookAhead(folderObject->lookAhead());
    rowObject->SetLinkedSpriteLoopMode(folderObject->linkedSpriteLoopMode());
    const int offsetAxis = ZTGLObject::kLinkOffset;
    if (!row.isAxisUsed(offsetAxis) || !folder.isAxisUsed(offsetAxis))
        return;
    const AxisEntry& offset = folder.axisEntry(offsetAxis);
    if (!offset.isAnimated()) {
        row.setAxisEntry(offsetAxis, offset);
        return;
    }
    // Keys lie at frames from the sprite's start.
    BezierPath curve = *offset.curve();
    KeyFrameCurve::translate(curve, folder.startFrame() - row.startFrame(), 0.0);
    row.setAxisEntry(offsetAxis, AxisEntry(std::move(curve)));
}

} // namespace

UngroupPlacement::Placement UngroupPlacement::Compose(const Placement& folder, double folderSizeScale,
                                                      const Placement& row)
{
    const Affine g = folderAffine(folder, folderSizeScale);
    const Mat3 rowRotation = rotationMatrix(row.rotation);
    const Vec3 origin = add(g.translation, transformed(g.linear, placedOrigin(row, rowRotation)));
    const Mat3 m = multiply(g.linear, rowRotation);

    Placement out = row;
    Vec3 factors{};
    const std::optional<Mat3> turned = rotationOfColumns(column(m, 0), column(m, 1), column(m, 2), factors);
    // A folder of size 0 has no turn to give: only its turn is taken, and the row shrinks to nothing.
    const Mat3 rotation = turned ? *turned : multiply(rotationMatrix(folder.rotation), rowRotation);
    for (size_t i = 0; i < 3; ++i)
        out.size[i] = row.size[i] * factors[i];
    out.rotation = rotationAngles(rotation);
    out.position = subtract(add(subtract(origin, row.centre), transformed(rotation, row.centre)),
                            transformed(rotation, anchorOffset(row.anchor, out.size)));
    return out;
}

void UngroupPlacement::CarryFolderIntoRow(const ZTSprite& folder, ZTSprite& row)
{
    keepFoldersShowing(folder, row);
    const ZTGLObject* folderObject = folder.gCastOfSprite();
    if (!folderObject || !folder.isAxisUsed(kPositionAxis))
        return;
    carryPositionLink(folder, row);
    const double folderSizeScale = folderObject->sizeScaleFactor();
    const bool folderMoves = anyVarying(folder, kPositionAxis, kLastPlacementAxis);
    const bool placed =
        folderMoves || !isIdentity(folderAffine(placementAt(folder, folder.startFrame()), folderSizeScale));
    if (placed && row.isAxisUsed(kPositionAxis)) {
        if (folderMoves || anyVarying(row, kRotationAxis, kLastPlacementAxis)) {
            keyEveryFrame(row, {0, 1, 2, 3, 4, 5, 6, 7, 8}, [&](int globalFrame) {
                return composedPlacementAt(folder, folderSizeScale, row, globalFrame);
            });
        } else {
            carryRigidPlacement(folder, folderSizeScale, row);
        }
    }
    if (placed && dynamic_cast<const ZTGLLight*>(row.gCastOfSprite()))
        carryLightPoints(folder, folderSizeScale, row, folderMoves);
    carryFactor(folder, row, kFadeAxis, kFullFade);
    carryFactor(folder, row, kVolumeAxis, kFullVolume);
}
