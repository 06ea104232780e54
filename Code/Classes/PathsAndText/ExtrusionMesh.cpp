#include "PathsAndText/ExtrusionMesh.h"

#include "PathsAndText/CapComplexity.h"
#include "Platform/Geometry/Tessellator.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>
#include <utility>
#include <vector>

namespace {

uint64_t positionKey(float x, float y)
{
    // +0 and -0 are one position; anything else compares by its bits as exact float equality would.
    const auto bits = [](float v) {
        uint32_t b;
        v = v == 0.0f ? 0.0f : v;
        std::memcpy(&b, &v, sizeof b);
        return uint64_t(b);
    };
    return bits(x) << 32 | bits(y);
}

// Numbers distinct positions in the order they first come, in one flat open-addressed table: a node-based
// map made an allocation per point, and a page of outlines has tens of thousands of them.
class PositionNumbers
{
public:
    // Forgets the numbers given; the table keeps its room, so the caps of many small outlines in a row
    // number their corners without asking the heap each time.
    void restart(size_t expected)
    {
        size_t capacity = 16;
        while (capacity < 2 * expected)
            capacity *= 2;
        mKeys.resize(capacity);
        mNumbers.assign(capacity, kEmpty);
        mMask = capacity - 1;
        mCount = 0;
    }

    size_t heldBytes() const
    {
        return mKeys.capacity() * sizeof(uint64_t) + mNumbers.capacity() * sizeof(uint32_t);
    }

    // The number of the key and whether it is new; the table grows before it is half full.
    std::pair<uint32_t, bool> number(uint64_t key)
    {
        if (2 * (mCount + 1) > mKeys.size())
            grow();
        size_t slot = slotOf(key);
        while (mNumbers[slot] != kEmpty) {
            if (mKeys[slot] == key)
                return {mNumbers[slot], false};
            slot = (slot + 1) & mMask;
        }
        mKeys[slot] = key;
        mNumbers[slot] = mCount;
        return {mCount++, true};
    }

private:
    static constexpr uint32_t kEmpty = UINT32_MAX;

    size_t slotOf(uint64_t key) const { return size_t((key * 0x9E3779B97F4A7C15ull) >> 32) & mMask; }

    void grow()
    {
        std::vector<uint64_t> keys = std::move(mKeys);
        std::vector<uint32_t> numbers = std::move(mNumbers);
        mKeys.assign(2 * keys.size(), 0);
        mNumbers.assign(2 * keys.size(), kEmpty);
        mMask = mKeys.size() - 1;
        for (size_t i = 0; i < keys.size(); ++i) {
            if (numbers[i] == kEmpty)
                continue;
            size_t slot = slotOf(keys[i]);
            while (mNumbers[slot] != kEmpty)
                slot = (slot + 1) & mMask;
            mKeys[slot] = keys[i];
            mNumbers[slot] = numbers[i];
        }
    }

    std::vector<uint64_t> mKeys;
    std::vector<uint32_t> mNumbers;
    size_t mMask = 0;
    uint32_t mCount = 0;
};

// Caps are built for every extrusion made or changed, most of them small: the GLU tessellator and its
// buffers are kept from one build to the next on the thread, unless a large cap left them holding more
// than this.
constexpr size_t kCapTessellatorKeptBytes = size_t(1) << 20;

std::unique_ptr<Tessellator>& keptCapTessellator()
{
    thread_local std::unique_ptr<Tessellator> kept;
    return kept;
}

Tessellator& capTessellator()
{
    std::unique_ptr<Tessellator>& kept = keptCapTessellator();
    if (!kept) {
        kept = std::make_unique<Tessellator>();
        kept->setWindingRule(Tessellator::WindingRule::NonZero);
        kept->setNormal({0.0, 0.0, 1.0});
    }
    return *kept;
}

void releaseCapTessellator()
{
    std::unique_ptr<Tessellator>& kept = keptCapTessellator();
    kept->clear();
    if (kept->heldBytes() > kCapTessellatorKeptBytes)
        kept.reset();
}

// What numbering the corners of a cap needs besides the mesh's own arrays, kept on the thread as its
// tessellator is, within the same bound.
struct CapCornerTables
{
    PositionNumbers distinct;
    // The number of each source point the triangles use, once its position is looked up.
    std::vector<uint32_t> numberOfSource;

    size_t heldBytes() const { return distinct.heldBytes() + numberOfSource.capacity() * sizeof(uint32_t); }
};

std::unique_ptr<CapCornerTables>& keptCapCornerTables()
{
    thread_local std::unique_ptr<CapCornerTables> kept;
    return kept;
}

CapCornerTables& capCornerTables()
{
    std::unique_ptr<CapCornerTables>& kept = keptCapCornerTables();
    if (!kept)
        kept = std::make_unique<CapCornerTables>();
    return *kept;
}

void releaseCapCornerTables()
{
    std::unique_ptr<CapCornerTables>& kept = keptCapCornerTables();
    if (kept && kept->heldBytes() > kCapTessellatorKeptBytes)
        kept.reset();
}

} // namespace

bool ExtrusionMesh::buildCaps(const std::vector<ExtrusionProfiles::Polygon>& polygons)
{
    mCapVertices.clear();
    mCapTexCoords.clear();
    mCapIndexes.clear();
    mError.clear();
    // Polygons from a document are bounded as an import bounds a drawing: past the bound, no caps.
    mCapsTooComplex = !CapComplexity::fitsTessellator(polygons);
    if (mCapsTooComplex) {
        mError = QStringLiteral("the outlines have too many segments or crossings to be filled");
        return false;
    }
    Tessellator& tessellator = capTessellator();
    for (const ExtrusionProfiles::Polygon& polygon : polygons) {
        size_t count = polygon.size();
        // A closed piece repeats its first point at the end; an open one keeps all of its points.
        if (count > 1 && polygon.front() == polygon.back())
            --count;
        tessellator.addContour(std::span<const QPointF>(polygon.data(), count));
    }
    const bool filled = tessellator.tessellate();
    if (filled)
        numberCapCorners(tessellator);
    else
        mError = tessellator.errorString();
    releaseCapTessellator();
    return filled;
}

void ExtrusionMesh::numberCapCorners(const Tessellator& tessellator)
{
    const std::vector<Tessellator::Position>& corners = tessellator.triangles();
    const std::vector<uint32_t>& sources = tessellator.triangleSources();
    mCapIndexes.reserve(corners.size());
    // About one distinct point per triangle: a filled outline has a few more triangles than points.
    const size_t expected = std::min(corners.size() / 3, tessellator.sourceCount());
    mCapVertices.reserve(2 * expected);
    mCapTexCoords.reserve(2 * expected);
    CapCornerTables& tables = capCornerTables();
    tables.distinct.restart(expected);
    // A point meets several triangles: its position is looked up among the distinct ones at its first corner.
    constexpr uint32_t kUnnumbered = UINT32_MAX;
    tables.numberOfSource.assign(tessellator.sourceCount(), kUnnumbered);
    for (size_t i = 0; i < corners.size(); ++i) {
        uint32_t& known = tables.numberOfSource[sources[i]];
        if (known == kUnnumbered) {
            const float x = float(corners[i][0]), y = float(corners[i][1]);
            const auto [number, fresh] = tables.distinct.number(positionKey(x, y));
            if (fresh) {
                mCapVertices.push_back(x);
                mCapVertices.push_back(y);
                mCapTexCoords.push_back(0.5f * x + 0.5f);
                mCapTexCoords.push_back(0.5f * y + 0.5f);
            }
            known = number;
        }
        mCapIndexes.push_back(known);
    }
    releaseCapCornerTables();
}

bool ExtrusionMesh::build(const ExtrusionProfiles& profiles, bool invertNormals)
{
    const bool capsBuilt = buildCaps(profiles.faceArray());
    buildWalls(profiles.extrudeArray(), invertNormals);
    return capsBuilt;
}

double ExtrusionMesh::signedArea(const ExtrusionProfiles::Profile& profile)
{
    if (profile.size() < 3)
        return 1.0;
    double sum = 0.0;
    for (size_t i = 0; i < profile.size(); ++i) {
        const ProfilePoint& a = profile[i];
        const ProfilePoint& b = profile[(i + 1) % profile.size()];
        sum += double(a.x) * b.y - double(b.x) * a.y;
    }
    return sum * 0.5;
}

void ExtrusionMesh::buildWalls(const std::vector<ExtrusionProfiles::Profile>& profiles, bool invertNormals)
{
    mWallVertices.clear();
    mWallNormals.clear();
    mWallTexCoords.clear();
    mWallIndexes.clear();
    if (profiles.empty())
        return;
    double largest = signedArea(profiles.front());
    for (const ExtrusionProfiles::Profile& profile : profiles) {
        const double area = signedArea(profile);
        if (std::fabs(area) > std::fabs(largest))
            largest = area;
    }
    mWallFrontFaceCounterClockwise = (largest <= 0.0) != invertNormals;
    const float sign = mWallFrontFaceCounterClockwise ? 1.0f : -1.0f;
    size_t points = 0, quads = 0;
    for (const ExtrusionProfiles::Profile& profile : profiles) {
        points += profile.size();
        quads += profile.size() > 1 ? profile.size() : 0;
    }
    // Sized once and written in place: the arrays of a page of outlines hold hundreds of thousands of
    // numbers.
    mWallVertices.resize(6 * points);
    mWallNormals.resize(6 * points);
    mWallTexCoords.resize(4 * points);
    mWallIndexes.resize(4 * quads);
    std::vector<float> steps;
    size_t first = 0, quadIndexes = 0;
    for (const ExtrusionProfiles::Profile& profile : profiles) {
        quadIndexes = addWallProfile(profile, sign, first, quadIndexes, steps);
        first += profile.size();
    }
}

size_t ExtrusionMesh::addWallProfile(const ExtrusionProfiles::Profile& profile, float sign, size_t first,
                                     size_t quadIndexes, std::vector<float>& steps)
{
    // The distance from each point to the next, measured once for the length and again for the run along it.
    steps.resize(profile.size());
    double length = 0.0;
    for (size_t j = 1; j < profile.size(); ++j) {
        steps[j] = std::hypot(profile[j].x - profile[j - 1].x, profile[j].y - profile[j - 1].y);
        length += steps[j];
    }
    float* vertex = mWallVertices.data() + 6 * first;
    float* normal = mWallNormals.data() + 6 * first;
    float* texCoord = mWallTexCoords.data() + 4 * first;
    uint32_t* index = mWallIndexes.data() + quadIndexes;
    const uint32_t start = uint32_t(first);
    double run = 0.0;
    for (size_t j = 0; j < profile.size(); ++j) {
        const ProfilePoint& point = profile[j];
        if (j > 0)
            run += steps[j];
        // A profile whose points all coincide has no length to run the texture along.
        const float u = length > 0.0 ? float(run / length) : 0.0f;
        const float nx = -point.nx * sign, ny = point.ny * sign;
        const float vertices[] = {point.x, point.y, -1.0f, point.x, point.y, 1.0f};
        const float normals[] = {nx, ny, 0.0f, nx, ny, 0.0f};
        const float texCoords[] = {u, 1.0f, u, 0.0f};
        vertex = std::copy(std::begin(vertices), std::end(vertices), vertex);
        normal = std::copy(std::begin(normals), std::end(normals), normal);
        texCoord = std::copy(std::begin(texCoords), std::end(texCoords), texCoord);
        const uint32_t k = start + uint32_t(j);
        if (j >= 1) {
            const uint32_t quad[] = {2 * k - 2, 2 * k - 1, 2 * k + 1, 2 * k};
            index = std::copy(std::begin(quad), std::end(quad), index);
        }
        if (j >= 1 && j == profile.size() - 1) {
            const uint32_t closing[] = {2 * k, 2 * k + 1, 2 * start + 1, 2 * start};
            index = std::copy(std::begin(closing), std::end(closing), index);
        }
    }
    return size_t(index - mWallIndexes.data());
}
