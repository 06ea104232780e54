/*
 * Carries key-frame curves between sprites as an archived list of path and axis index pairs.
 * itemsOfAxes() gathers the curves and archive() encodes them; on the way back unarchive() checks
 * the size, the list and each item before paste() changes a sprite. Nothing is accepted in part:
 * the first bad item makes the whole read fail. paste() itself does not check the indexes, so its
 * items should come from unarchive() or itemsOfAxes(), which keep them in range.
 */
#include "Animation/CurvePasteboard.h"

#include "Animation/KeyFrameCurve.h"
#include "Animation/OVUndo.h"
#include "Animation/OVUndoBracket.h"
#include "Animation/ZTSprite.h"
#include "Platform/PropertyList/Archive.h"

#include <limits>

namespace {

void setError(QString* error, const QString& text)
{
    if (error)
        *error = text;
}

} // namespace

QByteArray CurvePasteboard::archive(const std::vector<BezierPboardItem>& items)
{
    ValueArray array;
    for (const BezierPboardItem& item : items)
        array.emplace_back(Dict{{"bezierPath", item.bezierPath.toValue()}, {"pathIndex", item.pathIndex}});
    return Archive::archive(Value(std::move(array)));
}

std::optional<std::vector<BezierPboardItem>> CurvePasteboard::unarchive(const QByteArray& data,
                                                                        QString* error)
{
    // Tested before unarchiving, so that oversized data is turned away without being parsed.
    if (data.size() > kMaxDataSize) {
        setError(error, QStringLiteral("the curve data is larger than %1 bytes").arg(kMaxDataSize));
        return std::nullopt;
    }
    const std::optional<Value> value = Archive::unarchive(data, error);
    if (!value)
        return std::nullopt;
    if (!value->isArray() || value->array().empty() ||
        value->array().size() > static_cast<size_t>(ZTSprite::kAxisCount)) {
        setError(error,
                 QStringLiteral("the curve data is not a list of 1 to %1 curves").arg(ZTSprite::kAxisCount));
        return std::nullopt;
    }
    std::vector<BezierPboardItem> items;
    for (const Value& entry : value->array()) {
        std::optional<BezierPboardItem> item = itemFromValue(entry, error);
        if (!item)
            return std::nullopt;
        items.push_back(std::move(*item));
    }
    return items;
}

std::optional<BezierPboardItem> CurvePasteboard::itemFromValue(const Value& value, QString* error)
{
    // For an entry that is not a dictionary both pointers are null, so the test below covers that
    // case too.
    const Value* path = value.isDict() ? value.dict().find("bezierPath") : nullptr;
    const Value* index = value.isDict() ? value.dict().find("pathIndex") : nullptr;
    // The kind is tested before the number is read, and the range is tested on 64 bits, so a huge
    // index cannot wrap into the valid range when it is narrowed by toInt() below.
    if (!path || !index || !index->isInteger() || index->toInt64() < 0 ||
        index->toInt64() >= ZTSprite::kAxisCount) {
        setError(error, QStringLiteral("a curve item lacks its curve or a parameter index from 0 to 75"));
        return std::nullopt;
    }
    std::optional<BezierPath> curve = BezierPath::fromValue(*path, error);
    if (!curve || !isKeyFrameCurve(*curve, error))
        return std::nullopt;
    // Runs only after the order check, which lets keys with equal x through.
    KeyFrameCurve::settleKeysSharingFrames(*curve);
    return BezierPboardItem{std::move(*curve), index->toInt()};
}

// Keys in time order, one move first and lines or curves after it, as sampling and the key points expect.
bool CurvePasteboard::isKeyFrameCurve(const BezierPath& curve, QString* error)
{
    // Empty curves are refused here although an axis may hold one; itemsOfAxes() leaves them out
    // when copying as well.
    if (curve.isEmpty() || curve.elementCount() > kMaxKeys) {
        setError(error, QStringLiteral("a curve has no keys or more than %1").arg(kMaxKeys));
        return false;
    }
    // Lets the first key start at any frame, negative ones included.
    double previousX = -std::numeric_limits<double>::infinity();
    for (int i = 0; i < curve.elementCount(); ++i) {
        const BezierPath::Element& element = curve.elementAt(i);
        const bool first = i == 0;
        const bool kindFits = first ? element.type == BezierPath::ElementType::MoveTo
                                    : (element.type == BezierPath::ElementType::LineTo ||
                                       element.type == BezierPath::ElementType::CurveTo);
        const double x = element.endPoint().x();
        // Equal positions pass and only a step back fails: keys at 5, 5, 8 are accepted, 5, 4, 8
        // are not.
        if (!kindFits || x < previousX) {
            setError(error, QStringLiteral("a curve is not a list of keys in time order"));
            return false;
        }
        previousX = x;
    }
    return true;
}

std::vector<BezierPboardItem> CurvePasteboard::itemsOfAxes(const ZTSprite& sprite,
                                                           const std::vector<int>& axes)
{
    std::vector<BezierPboardItem> items;
    for (int axis : axes) {
        // Axes out of range are skipped without an error, as are constants, whose curve() is null,
        // and empty curves. The result can therefore be empty, which paste() refuses.
        if (axis < 0 || axis >= ZTSprite::kAxisCount)
            continue;
        if (const BezierPath* curve = sprite.axisEntry(axis).curve(); curve && !curve->isEmpty())
            items.push_back({*curve, axis});
    }
    return items;
}

bool CurvePasteboard::paste(ZTSprite& sprite, const std::vector<BezierPboardItem>& items)
{
    if (sprite.GetLocked() || items.empty())
        return false;
    // Opened before the first change and committed after the last, so all pasted curves form one
    // undo step. The refusals above return earlier and open no bracket.
    OVUndoBracket bracket(gUndoObj, {&sprite});
    for (const BezierPboardItem& item : items) {
        BezierPath curve = KeyFrameCurve::DefaultBezierPath();
        // An axis that already has a curve keeps its own line width and flatness and takes only
        // the pasted keys; a constant has neither, so the default path's settings stay. They are
        // read before setAxisEntry() because `own` points into the entry about to be replaced.
        if (const BezierPath* own = sprite.axisEntry(item.pathIndex).curve()) {
            curve.setLineWidth(own->lineWidth());
            curve.setFlatness(own->flatness());
        }
        curve.appendBezierPath(item.bezierPath);
        sprite.setAxisEntry(item.pathIndex, AxisEntry(std::move(curve)));
    }
    bracket.commit(items.size() == 1 ? QStringLiteral("Paste Curve") : QStringLiteral("Paste Curves"));
    return true;
}
