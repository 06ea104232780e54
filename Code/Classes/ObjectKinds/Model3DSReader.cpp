/*
 * Parses the nested chunks of a 3DS file in one forward pass, without recursion. A position moves
 * from header to header: a chunk is either stepped over or entered, which puts its end on a stack,
 * and ended chunks are popped before the next header is read. Mesh data gathers in the open object
 * until closeObject checks it and moves it into the result. A refusal anywhere stops the pass and
 * discards what was read.
 */
#include "ObjectKinds/Model3DSReader.h"

#include "ObjectKinds/LittleEndianCursor.h"

#include <cmath>

namespace {

enum ChunkId : uint16_t
{
    kMain = 0x4D4D,
    kEditor = 0x3D3D,
    kObject = 0x4000,
    kTriangleMesh = 0x4100,
    kVertexList = 0x4110,
    kFaceList = 0x4120,
    kMappingCoordinates = 0x4140,
};

// A 16-bit id and a 32-bit length, which counts these six bytes as well as the contents.
constexpr size_t kHeaderSize = 6;

// One mesh object while its chunk is read.
struct OpenObject
{
    OV3DSSurface surface;
    // Kept until the object closes, because the replacement name contains the surface's number,
    // which is known only then.
    bool questionMarkName = false;
};

// Holds the state of a single read. run can be called once, as it moves the result out.
class ModelChunkReader
{
public:
    ModelChunkReader(std::span<const uint8_t> bytes, std::string* error) : mBytes(bytes), mError(error) {}

    std::optional<Model3DSReader::Result> run()
    {
        size_t position = 0;
        // Each chunk advances the position by at least the header size, so the loop ends even on a
        // file of empty chunks.
        while (position < mBytes.size())
            if (!closeEndedChunks(position) || !readChunk(position))
                return std::nullopt;
        // Chunks that end exactly with the file are still on the stack here, and closing them
        // stores the last object.
        if (!closeEndedChunks(mBytes.size()) || !closeObject())
            return std::nullopt;
        if (mResult.surfaces.empty()) {
            refuse("The file holds no mesh with vertices and faces.");
            return std::nullopt;
        }
        return std::move(mResult);
    }

private:
    struct Parent
    {
        // An offset from the start of the file, not from the start of the chunk.
        size_t end;
        bool isObject;
    };

    // The result is always false, so a step can give its reason and fail in one return statement.
    bool refuse(const char* reason)
    {
        if (mError)
            *mError = reason;
        return false;
    }

    size_t parentEnd() const { return mParents.empty() ? mBytes.size() : mParents.back().end; }

    bool closeEndedChunks(size_t position)
    {
        // Several chunks may end together: with a mesh, its object and the editor chunk all ending
        // at 200, position 200 pops all three, innermost first.
        while (!mParents.empty() && mParents.back().end <= position) {
            const bool isObject = mParents.back().isObject;
            mParents.pop_back();
            if (isObject && !closeObject())
                return false;
        }
        return true;
    }

    // Reads the chunk at `position` and moves it to where the next header begins.
    bool readChunk(size_t& position)
    {
        LittleEndianCursor header(mBytes, position);
        uint16_t id = 0;
        uint32_t length = 0;
        // Ended parents are already popped, so parentEnd() lies beyond the position and the
        // unsigned subtraction cannot wrap.
        if (parentEnd() - position < kHeaderSize || !header.readU16(id) || !header.readU32(length))
            return refuse("The file ends inside a chunk header.");
        if (length < kHeaderSize)
            return refuse("A chunk is shorter than its own header.");
        // Holding a child within its parent keeps the ends on the stack nested, which
        // closeEndedChunks relies on when it looks only at the innermost.
        if (length > parentEnd() - position)
            return refuse("A chunk runs past the end of the chunk or file that holds it.");
        const size_t end = position + length;
        const std::span<const uint8_t> body = mBytes.subspan(position + kHeaderSize, length - kHeaderSize);
        switch (id) {
        case kMain:
        case kEditor:
        case kTriangleMesh:
            return enter(position, kHeaderSize, end, false);
        case kObject:
            return readObject(position, body, end);
        // A list outside any object has nowhere to go and is skipped without being checked.
        case kVertexList:
            position = end;
            return !mObject || readVertices(body);
        case kFaceList:
            return readFaces(position, body, end);
        case kMappingCoordinates:
            position = end;
            return !mObject || readMapping(body);
        // Other chunks are stepped over by their length, together with whatever they contain.
        default:
            position = end;
            return true;
        }
    }

    // Reads the sub-chunks that begin `offset` bytes into the chunk at `position`.
    bool enter(size_t& position, size_t offset, size_t end, bool isObject)
    {
        if (mParents.size() >= Model3DSReader::kMaxNesting)
            return refuse("The chunks are nested too deeply.");
        mParents.push_back({end, isObject});
        position += offset;
        return true;
    }

    bool readObject(size_t& position, std::span<const uint8_t> body, size_t end)
    {
        // Only one object is open at a time: one that starts inside another finishes the earlier
        // one, and closeObject finds nothing to do when the outer chunk ends.
        if (!closeObject())
            return false;
        size_t nameLength = 0;
        while (nameLength < body.size() && body[nameLength] != 0)
            ++nameLength;
        if (nameLength == body.size())
            return refuse("An object name has no end.");
        mObject.emplace();
        std::string& name = mObject->surface.name;
        // The stored name may be cut short, but nameLength keeps the full count, as the sub-chunks
        // begin after the whole name.
        for (size_t i = 0; i < nameLength && i < OV3DSSurface::kMaxNameLength; ++i) {
            const uint8_t byte = body[i];
            name.push_back(byte >= 0x20 && byte < 0x7F ? static_cast<char>(byte) : '?');
        }
        // Tested after the replacement, so three leading unprintable bytes count just as three
        // real question marks do.
        mObject->questionMarkName = name.starts_with("???");
        // An object named "Box" has its first sub-chunk 6 + 3 + 1 = 10 bytes in: header, name and
        // closing zero.
        return enter(position, kHeaderSize + nameLength + 1, end, true);
    }

    bool readVertices(std::span<const uint8_t> body)
    {
        LittleEndianCursor cursor(body);
        uint16_t count = 0;
        // A vertex takes three floats of 4 bytes. The whole list is checked at once, which is why
        // the reads below ignore their results.
        if (!cursor.readU16(count) || cursor.remaining() < size_t(count) * 12)
            return refuse("A vertex list is longer than its chunk.");
        // An empty list leaves an earlier one in place, while a later list that is not empty
        // replaces it.
        if (count == 0)
            return true;
        std::vector<float>& vertex = mObject->surface.vertex;
        vertex.resize(size_t(count) * 3);
        for (size_t v = 0; v < count; ++v) {
            float x = 0, y = 0, z = 0;
            cursor.readFloat(x);
            cursor.readFloat(y);
            cursor.readFloat(z);
            if (!std::isfinite(x) || !std::isfinite(y) || !std::isfinite(z))
                return refuse("A vertex has a coordinate that is not a finite number.");
            // The vertex (1, 2, 3) of the file is stored as (1, 3, -2). This is a quarter turn
            // about x and not a mirroring, so the winding of the triangles is kept.
            vertex[v * 3] = x;
            vertex[v * 3 + 1] = z;
            vertex[v * 3 + 2] = -y;
        }
        return true;
    }

    // The list is followed, inside the same chunk, by sub-chunks (materials, smoothing groups): they are
    // read as the chunk's children.
    bool readFaces(size_t& position, std::span<const uint8_t> body, size_t end)
    {
        LittleEndianCursor cursor(body);
        uint16_t count = 0;
        if (!cursor.readU16(count) || cursor.remaining() < size_t(count) * 8)
            return refuse("A face list is longer than its chunk.");
        // Without an open object the faces are not stored, but the chunk is still entered below.
        if (mObject && count > 0) {
            std::vector<uint32_t>& polygon = mObject->surface.polygon;
            polygon.resize(size_t(count) * 3);
            for (size_t f = 0; f < count; ++f) {
                uint16_t a = 0, b = 0, c = 0, flags = 0;
                cursor.readU16(a);
                cursor.readU16(b);
                cursor.readU16(c);
                // Read only to step over it; the value is not kept.
                cursor.readU16(flags);
                polygon[f * 3] = a;
                polygon[f * 3 + 1] = b;
                polygon[f * 3 + 2] = c;
            }
        }
        // With two faces the sub-chunks begin 6 + 2 + 16 = 24 bytes into the chunk.
        return enter(position, kHeaderSize + 2 + size_t(count) * 8, end, false);
    }

    bool readMapping(std::span<const uint8_t> body)
    {
        LittleEndianCursor cursor(body);
        uint16_t count = 0;
        if (!cursor.readU16(count) || cursor.remaining() < size_t(count) * 8)
            return refuse("A mapping-coordinate list is longer than its chunk.");
        if (count == 0)
            return true;
        std::vector<float>& mapcoord = mObject->surface.mapcoord;
        mapcoord.resize(size_t(count) * 2);
        for (float& value : mapcoord) {
            cursor.readFloat(value);
            // Unlike a bad vertex, a bad mapping number is replaced and does not refuse the file.
            if (!std::isfinite(value))
                value = 0.0f;
        }
        return true;
    }

    // Keeps the open object when it has vertices and triangles.
    bool closeObject()
    {
        if (!mObject)
            return true;
        // Moved out and reset first, so that no return below leaves the object open.
        OpenObject object = std::move(*mObject);
        mObject.reset();
        OV3DSSurface& surface = object.surface;
        if (surface.vertex.empty() || surface.polygon.empty())
            return true;
        // The indexes can be checked only now, since the face list may come before the vertex list
        // in the file.
        mResult.droppedTriangles += surface.dropTrianglesOutsideVertices();
        if (surface.polygon.empty())
            return true;
        if (!surface.hasMapCoords())
            surface.mapcoord.clear();
        if (mResult.surfaces.size() >= Model3DSReader::kMaxSurfaces)
            return refuse("The file holds more meshes than a model can have.");
        // Only surfaces that are kept count towards the totals, and a model exactly at a limit is
        // accepted.
        mVertices += surface.vertexCount();
        mTriangles += surface.triangleCount();
        if (mVertices > Model3DSReader::kMaxModelVertices || mTriangles > Model3DSReader::kMaxModelTriangles)
            return refuse("The file holds more geometry than a model can have.");
        // The number is that of the surfaces already kept, so the third one stored becomes
        // "Surface 2".
        if (object.questionMarkName)
            surface.name = "Surface " + std::to_string(mResult.surfaces.size());
        mResult.surfaces.push_back(std::move(surface));
        return true;
    }

    std::span<const uint8_t> mBytes;
    // May be null, in which case a refusal gives no reason.
    std::string* mError;
    // The entered chunks that have not yet ended, outermost first.
    std::vector<Parent> mParents;
    std::optional<OpenObject> mObject;
    Model3DSReader::Result mResult;
    size_t mVertices = 0;
    size_t mTriangles = 0;
};

} // namespace

std::optional<Model3DSReader::Result> Model3DSReader::read(std::span<const uint8_t> bytes, std::string* error)
{
    return ModelChunkReader(bytes, error).run();
}
