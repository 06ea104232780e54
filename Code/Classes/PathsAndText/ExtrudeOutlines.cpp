#include "PathsAndText/ExtrudeOutlines.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <unordered_map>
#include <utility>

namespace {

using ElementType = BezierPath::ElementType;

// A coordinate as outlines are compared: in hundredths, truncated (adding 0 makes -0 the 0 it equals).
double hundredths(double value)
{
    return std::trunc(value * 100.0) + 0.0;
}

bool samePointToTwoDecimals(const QPointF& a, const QPointF& b)
{
    return hundredths(a.x()) == hundredths(b.x()) && hundredths(a.y()) == hundredths(b.y());
}

// Equal for outlines that isEqualToPath finds equal, so only outlines of one key need comparing.
size_t comparisonKey(const BezierPath& path)
{
    size_t key = std::hash<int>()(path.elementCount());
    const auto mix = [&key](size_t value) { key ^= value + 0x9e3779b97f4a7c15ULL + (key << 6) + (key >> 2); };
    for (int i = 0; i < path.elementCount(); ++i) {
        const BezierPath::Element& element = path.elementAt(i);
        mix(size_t(element.type));
        if (element.type == ElementType::ClosePath)
            continue;
        mix(std::hash<double>()(hundredths(element.endPoint().x())));
        mix(std::hash<double>()(hundredths(element.endPoint().y())));
    }
    return key;
}

// An outline filled and not stroked gets walls of its fill's colour.
void takeFillAsStroke(std::vector<SVGPathDict>& outlines)
{
    for (SVGPathDict& outline : outlines)
        if (outline.fillColor && !outline.strokeColor)
            outline.strokeColor = outline.fillColor;
}

} // namespace

bool ExtrudeOutlines::isEqualToPath(const SVGPathDict& first, const SVGPathDict& second)
{
    if (first.path.elementCount() != second.path.elementCount())
        return false;
    for (int i = 0; i < first.path.elementCount(); ++i) {
        const BezierPath::Element& a = first.path.elementAt(i);
        const BezierPath::Element& b = second.path.elementAt(i);
        if (a.type != b.type)
            return false;
        // A close leaves the running point where it was, so only the other elements are compared.
        if (a.type != ElementType::ClosePath && !samePointToTwoDecimals(a.endPoint(), b.endPoint()))
            return false;
    }
    return true;
}

std::vector<SVGPathDict> ExtrudeOutlines::eliminateDuplicatedPaths(std::vector<SVGPathDict> outlines)
{
    // The kept outlines move to the front, in their order; by key: a drawing of a hundred thousand outlines
    // compared each with each would keep an import busy for minutes. A lone outline, as every object of an
    // import has, has nothing to be compared with.
    if (outlines.size() < 2) {
        takeFillAsStroke(outlines);
        return outlines;
    }
    size_t keptCount = 0;
    std::unordered_multimap<size_t, size_t> keptByKey;
    keptByKey.reserve(outlines.size());
    for (size_t i = 0; i < outlines.size(); ++i) {
        SVGPathDict& candidate = outlines[i];
        const size_t key = comparisonKey(candidate.path);
        const auto [first, last] = keptByKey.equal_range(key);
        const auto match = std::find_if(
            first, last, [&](const auto& entry) { return isEqualToPath(outlines[entry.second], candidate); });
        if (match == last) {
            keptByKey.emplace(key, keptCount);
            if (keptCount != i)
                outlines[keptCount] = std::move(candidate);
            ++keptCount;
            continue;
        }
        SVGPathDict& kept = outlines[match->second];
        if (!kept.strokeColor)
            kept.strokeColor = candidate.strokeColor;
        if (!kept.fillColor)
            kept.fillColor = candidate.fillColor;
    }
    outlines.resize(keptCount);
    takeFillAsStroke(outlines);
    return outlines;
}

std::vector<SVGPathDict> ExtrudeOutlines::eliminateUnclosedPaths(const std::vector<SVGPathDict>& outlines)
{
    std::vector<SVGPathDict> result;
    for (const SVGPathDict& outline : outlines) {
        if (!outline.fillColor && !outline.strokeColor)
            continue;
        const size_t firstPiece = result.size();
        QPointF start, current;
        for (int i = 0; i < outline.path.elementCount(); ++i) {
            const BezierPath::Element& element = outline.path.elementAt(i);
            if (element.type == ElementType::MoveTo) {
                SVGPathDict piece{BezierPath(), outline.fillColor, outline.strokeColor};
                piece.path.appendMoveTo(element.points[0]);
                result.push_back(std::move(piece));
                start = current = element.points[0];
                continue;
            }
            // The path model begins every path with a move, so a piece is always open here.
            BezierPath& piece = result.back().path;
            if (element.type == ElementType::LineTo) {
                current = element.points[0];
                piece.appendLineTo(current);
            } else if (element.type == ElementType::CurveTo) {
                current = element.points[2];
                piece.appendCurveTo(element.points[0], element.points[1], current);
            } else if (current.x() != start.x() || current.y() != start.y()) {
                piece.appendLineTo(start);
                current = start;
            }
        }
        if (result.size() > firstPiece && result.back().path.elementCount() < 2)
            result.pop_back();
    }
    return result;
}
