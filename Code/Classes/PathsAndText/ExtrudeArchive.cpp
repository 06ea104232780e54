/*
 * Converts outlines, cap polygons and wall profiles to arrays of dictionaries and back. Reading
 * skips entries of the wrong form and stops at a limit, keeping what it has so far, so a short
 * result is no sign of failure. Writing applies no limits, so an array beyond them comes back
 * shortened.
 */
#include "PathsAndText/ExtrudeArchive.h"

#include "Objects/FloatValue.h"
#include "Platform/Geometry/GeometryStrings.h"

namespace {

// A coordinate of outside data that is not finite is taken as 0.
float finiteEntry(const Dict& dict, const char* key)
{
    return FloatValue::finite(dict, QString::fromLatin1(key), 0.0f);
}

// A missing key means no colour at all, which differs from a key whose string has to be parsed.
std::optional<RGBAColor> readColour(const Dict& dict, const QString& key)
{
    if (!dict.contains(key))
        return std::nullopt;
    return GeometryStrings::colorFromString(dict.getString(key));
}

// Reads arrays of point dictionaries until the shared point budget runs out.
template <class Point, class ReadPoint>
std::vector<std::vector<Point>> readPointArrays(const ValueArray& array, ReadPoint readPoint)
{
    std::vector<std::vector<Point>> result;
    // One budget covers the points of all the arrays together, not of each.
    int budget = ExtrudeArchive::kMaxPoints;
    for (const Value& entry : array) {
        if (int(result.size()) >= ExtrudeArchive::kMaxOutlines || budget <= 0)
            break;
        // A skipped entry leaves no gap, so later outlines move up and their indices can differ
        // from the stored ones.
        if (!entry.isArray())
            continue;
        std::vector<Point> points;
        for (const Value& point : entry.array()) {
            // An array that meets the end of the budget is cut, not dropped. With 1 point left, an
            // array of 5 keeps its first point; the next test takes the budget to -1, which the
            // outer loop's test also catches.
            if (budget-- <= 0)
                break;
            points.push_back(readPoint(point.dict()));
        }
        // An array without points still takes its place in the result, and counts towards
        // kMaxOutlines.
        result.push_back(std::move(points));
    }
    return result;
}

} // namespace

std::optional<std::vector<SVGPathDict>> ExtrudeArchive::readOutlines(const Value& value)
{
    if (!value.isArray())
        return std::nullopt;
    std::vector<SVGPathDict> outlines;
    for (const Value& entry : value.array()) {
        // Counts the outlines accepted, so entries with unreadable paths do not use up the limit.
        if (int(outlines.size()) >= kMaxOutlines)
            break;
        const Dict& dict = entry.dict();
        std::optional<BezierPath> path = BezierPath::fromValue(dict.value("path"), nullptr);
        if (!path)
            continue;
        outlines.push_back(
            {std::move(*path), readColour(dict, "fillColorString"), readColour(dict, "strokeColorString")});
    }
    return outlines;
}

ValueArray ExtrudeArchive::writeOutlines(const std::vector<SVGPathDict>& outlines)
{
    ValueArray array;
    for (const SVGPathDict& outline : outlines) {
        Dict dict{{"path", outline.path.toValue()}};
        // An absent colour writes no key, which readColour turns back into an absent colour.
        if (outline.fillColor)
            dict.set("fillColorString", GeometryStrings::colorString(*outline.fillColor));
        if (outline.strokeColor)
            dict.set("strokeColorString", GeometryStrings::colorString(*outline.strokeColor));
        array.emplace_back(std::move(dict));
    }
    return array;
}

std::vector<ExtrusionProfiles::Polygon> ExtrudeArchive::readFaceArray(const ValueArray& array)
{
    return readPointArrays<QPointF>(
        array, [](const Dict& point) { return QPointF(finiteEntry(point, "x"), finiteEntry(point, "y")); });
}

ValueArray ExtrudeArchive::writeFaceArray(const std::vector<ExtrusionProfiles::Polygon>& polygons)
{
    ValueArray array;
    for (const ExtrusionProfiles::Polygon& polygon : polygons) {
        ValueArray points;
        // Coordinates are narrowed to float, so a polygon read back can differ slightly from the
        // one written.
        for (const QPointF& point : polygon)
            points.emplace_back(Dict{{"x", float(point.x())}, {"y", float(point.y())}});
        array.emplace_back(std::move(points));
    }
    return array;
}

std::vector<ExtrusionProfiles::Profile> ExtrudeArchive::readExtrudeArray(const ValueArray& array)
{
    return readPointArrays<ProfilePoint>(array, [](const Dict& point) {
        // The values are matched to the fields by position, so this order must follow the
        // declaration of ProfilePoint.
        return ProfilePoint{finiteEntry(point, "x"), finiteEntry(point, "y"), finiteEntry(point, "nx"), finiteEntry(point, "ny")};
    });
}

ValueArray ExtrudeArchive::writeExtrudeArray(const std::vector<ExtrusionProfiles::Profile>& profiles)
{
    ValueArray array;
    for (const ExtrusionProfiles::Profile& profile : profiles) {
        ValueArray points;
        // These keys must stay the ones readExtrudeArray looks up, as a key it does not find reads
        // as 0.
        for (const ProfilePoint& point : profile)
            points.emplace_back(Dict{{"x", point.x}, {"y", point.y}, {"nx", point.nx}, {"ny", point.ny}});
        array.emplace_back(std::move(points));
    }
    return array;
}
