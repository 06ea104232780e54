/*
 * Converts a surface's flat number arrays to arrays of small keyed dictionaries and back. Writing
 * copies the numbers as they are. Reading goes in dependent steps: vertices first, then the
 * triangles that refer to them, then texture coordinates and normals, which are derived from the
 * vertices and triangles when the stored lists do not fit.
 */
#include "ObjectKinds/MeshSurfaceDictionary.h"

#include "ObjectKinds/MeshNormals.h"

#include <algorithm>
#include <cmath>

namespace {

// Groups a flat array into one dictionary per point, with as many numbers as there are keys: {1,
// 2, 3, 4} with the keys u and v gives {u: 1, v: 2} and {u: 3, v: 4}. Numbers left over at the end
// are not written.
ValueArray pointsOf(const std::vector<float>& values, std::initializer_list<const char*> keys)
{
    const size_t width = keys.size();
    ValueArray array;
    array.reserve(values.size() / width);
    for (size_t i = 0; i + width <= values.size(); i += width) {
        Dict point;
        size_t k = 0;
        for (const char* key : keys)
            point.set(key, Value(values[i + k++]));
        array.push_back(Value(std::move(point)));
    }
    return array;
}

float finite(const Value& value)
{
    const float number = value.toFloat();
    return std::isfinite(number) ? number : 0.0f;
}

// The inverse of pointsOf. Each entry yields exactly one number per key, even for a key it lacks,
// so the numbers of later entries cannot slip out of step.
std::vector<float> valuesOf(const ValueArray& array, std::initializer_list<const char*> keys)
{
    std::vector<float> values;
    values.reserve(array.size() * keys.size());
    for (const Value& entry : array)
        for (const char* key : keys)
            values.push_back(finite(entry.dict().value(key)));
    return values;
}

// Where `coordinate` lies between `low` (0) and `high` (1); 0 when they are equal. Stored vertices need not
// be normalised, so a span wider than single precision reaches is measured in double.
float planarCoordinate(float coordinate, float low, float high)
{
    const float span = high - low;
    // Coordinates of -3e38 and 3e38 span 6e38, past the float limit of about 3.4e38, so the
    // difference is infinite. In double the ratio still works, and 0 maps to 0.5.
    if (!std::isfinite(span))
        return static_cast<float>((double(coordinate) - low) / (double(high) - low));
    return span > 0.0f ? (coordinate - low) / span : 0.0f;
}

} // namespace

// Keys already in surfaceDict stay beside the five set here, unless they have the same name.
Dict MeshSurfaceDictionary::write(const OV3DSSurface& surface, Dict surfaceDict)
{
    surfaceDict.set("name", QString::fromStdString(surface.name));
    surfaceDict.set("vertexes", pointsOf(surface.vertex, {"x", "y", "z"}));
    ValueArray faces;
    faces.reserve(surface.triangleCount());
    for (size_t t = 0; t + 2 < surface.polygon.size(); t += 3)
        faces.push_back(Dict{{"a", Value(surface.polygon[t])},
                             {"b", Value(surface.polygon[t + 1])},
                             {"c", Value(surface.polygon[t + 2])}});
    surfaceDict.set("faces", std::move(faces));
    surfaceDict.set("texCoords", pointsOf(surface.mapcoord, {"u", "v"}));
    surfaceDict.set("normals", pointsOf(surface.normal, {"x", "y", "z"}));
    return surfaceDict;
}

std::optional<OV3DSSurface> MeshSurfaceDictionary::read(const Dict& surfaceDict,
                                                        const std::array<float, 3>& multipliers)
{
    // The count is tested before the numbers are copied out, so an oversized array is turned away
    // early.
    const ValueArray& vertexes = surfaceDict.getArray("vertexes");
    if (vertexes.empty() || vertexes.size() > kMaxVertices)
        return std::nullopt;
    OV3DSSurface surface;
    surface.name = surfaceDict.getString("name").toStdString();
    surface.vertex = valuesOf(vertexes, {"x", "y", "z"});
    // Stored factors are finite, but their product with a stored coordinate need not be.
    for (size_t i = 0; i < surface.vertex.size(); ++i) {
        // The vertices are stored x, y, z in turn, so the index modulo 3 picks the axis and its
        // multiplier.
        const float scaled = surface.vertex[i] * multipliers[i % 3];
        surface.vertex[i] = std::isfinite(scaled) ? scaled : 0.0f;
    }
    const ValueArray& faces = surfaceDict.getArray("faces");
    surface.polygon.reserve(faces.size() * 3);
    for (const Value& face : faces) {
        for (const char* key : {"a", "b", "c"}) {
            // An index outside the range becomes kMaxVertices. Valid indexes end at kMaxVertices -
            // 1 even in the largest surface, so this one is sure to name a missing vertex and its
            // whole triangle is dropped below. Clamping to 0 would keep a false triangle instead.
            const int64_t index = face.dict().value(key).toInt64(-1);
            surface.polygon.push_back(index >= 0 && index < int64_t(kMaxVertices) ? uint32_t(index)
                                                                                  : uint32_t(kMaxVertices));
        }
    }
    // This has to come before the normals are computed, because MeshNormals::compute looks up
    // vertices without checking the indexes.
    surface.dropTrianglesOutsideVertices();
    if (surface.polygon.empty())
        return std::nullopt;
    surface.mapcoord = valuesOf(surfaceDict.getArray("texCoords"), {"u", "v"});
    if (!surface.hasMapCoords())
        addPlanarMapCoords(surface);
    surface.normal = valuesOf(surfaceDict.getArray("normals"), {"x", "y", "z"});
    if (!surface.hasNormals())
        surface.normal = MeshNormals::compute(surface.vertex, surface.polygon);
    return surface;
}

void MeshSurfaceDictionary::addPlanarMapCoords(OV3DSSurface& surface)
{
    const size_t vertices = surface.vertexCount();
    // The resize corrects the length of a list that did not fit; the loop at the end overwrites
    // each entry.
    surface.mapcoord.resize(vertices * 2);
    std::array<float, 2> low{}, high{};
    for (size_t axis = 0; axis < 2; ++axis) {
        // The first vertex seeds both bounds, so a surface lying away from the origin is not
        // measured as if it reached 0.
        low[axis] = high[axis] = vertices ? surface.vertex[axis] : 0.0f;
        for (size_t v = 0; v < vertices; ++v) {
            low[axis] = std::min(low[axis], surface.vertex[v * 3 + axis]);
            high[axis] = std::max(high[axis], surface.vertex[v * 3 + axis]);
        }
    }
    for (size_t v = 0; v < vertices; ++v)
        for (size_t axis = 0; axis < 2; ++axis) {
            // With x from 10 to 30, a vertex at x = 15 gets u = 0.25. The z coordinate plays no
            // part.
            surface.mapcoord[v * 2 + axis] =
                planarCoordinate(surface.vertex[v * 3 + axis], low[axis], high[axis]);
        }
}
