#pragma once

#include "PathsAndText/ExtrusionProfiles.h"
#include "Platform/PropertyList/Value.h"

#include <optional>
#include <vector>

// The stored forms of an extruded outline ("gPaths", "mFaceArray", "mExtrudeArray"). They come from
// documents and the pasteboard: counts are bounded, a coordinate that is no finite number reads as 0,
// an outline whose path cannot be read is left out.
class ExtrudeArchive
{
public:
    static constexpr int kMaxOutlines = 100000;
    static constexpr int kMaxPoints = 4000000;

    // Each outline as {"path": tagged Bezier path, "fillColorString", "strokeColorString"} (colours
    // present only when the outline has them). Nothing when the value is no array.
    static std::optional<std::vector<SVGPathDict>> readOutlines(const Value& value);
    static ValueArray writeOutlines(const std::vector<SVGPathDict>& outlines);

    static std::vector<ExtrusionProfiles::Polygon> readFaceArray(const ValueArray& array);
    static ValueArray writeFaceArray(const std::vector<ExtrusionProfiles::Polygon>& polygons);
    static std::vector<ExtrusionProfiles::Profile> readExtrudeArray(const ValueArray& array);
    static ValueArray writeExtrudeArray(const std::vector<ExtrusionProfiles::Profile>& profiles);
};
