#pragma once

#include <QByteArray>

#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

// Builds the bytes of 3DS files for tests: chunks with their ids, own data and sub-chunks, lengths
// computed (or forced, to make damaged files).
namespace Model3DSBytes {

using Bytes = std::vector<uint8_t>;

inline QByteArray toByteArray(const Bytes& bytes)
{
    return QByteArray(reinterpret_cast<const char*>(bytes.data()), qsizetype(bytes.size()));
}

inline void putU16(Bytes& out, uint16_t value)
{
    out.push_back(uint8_t(value));
    out.push_back(uint8_t(value >> 8));
}

inline void putU32(Bytes& out, uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        out.push_back(uint8_t(value >> (8 * i)));
}

inline void putFloat(Bytes& out, float value)
{
    uint32_t bits;
    static_assert(sizeof bits == sizeof value);
    __builtin_memcpy(&bits, &value, sizeof bits);
    putU32(out, bits);
}

// A chunk of `id` holding `data` then `children`; `forcedLength` replaces the true length when not 0.
inline Bytes chunk(uint16_t id, const Bytes& data, std::initializer_list<Bytes> children = {},
                   uint32_t forcedLength = 0)
{
    Bytes body = data;
    for (const Bytes& child : children)
        body.insert(body.end(), child.begin(), child.end());
    Bytes out;
    putU16(out, id);
    putU32(out, forcedLength ? forcedLength : uint32_t(body.size() + 6));
    out.insert(out.end(), body.begin(), body.end());
    return out;
}

inline Bytes vertexList(std::initializer_list<std::initializer_list<float>> vertices)
{
    Bytes data;
    putU16(data, uint16_t(vertices.size()));
    for (const auto& v : vertices)
        for (float c : v)
            putFloat(data, c);
    return chunk(0x4110, data);
}

inline Bytes faceList(std::initializer_list<std::initializer_list<uint16_t>> faces,
                      std::initializer_list<Bytes> children = {})
{
    Bytes data;
    putU16(data, uint16_t(faces.size()));
    for (const auto& f : faces) {
        for (uint16_t i : f)
            putU16(data, i);
        putU16(data, 7); // face flags
    }
    return chunk(0x4120, data, children);
}

inline Bytes mappingList(std::initializer_list<std::initializer_list<float>> uvs)
{
    Bytes data;
    putU16(data, uint16_t(uvs.size()));
    for (const auto& uv : uvs)
        for (float c : uv)
            putFloat(data, c);
    return chunk(0x4140, data);
}

inline Bytes name(const std::string& text)
{
    Bytes data(text.begin(), text.end());
    data.push_back(0);
    return data;
}

// An object chunk holding a triangle mesh made of `lists`.
inline Bytes meshObject(const std::string& objectName, std::initializer_list<Bytes> lists)
{
    return chunk(0x4000, name(objectName), {chunk(0x4100, {}, lists)});
}

// A whole file: main chunk, version, editor holding `objects`.
inline Bytes file(std::initializer_list<Bytes> objects)
{
    Bytes version;
    putU32(version, 3);
    Bytes editor = chunk(0x3D3D, {}, objects);
    return chunk(0x4D4D, {}, {chunk(0x0002, version), editor});
}

// Two triangles sharing an edge, with extent on every axis.
inline Bytes twoTriangles(const std::string& objectName)
{
    return meshObject(objectName, {vertexList({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 1}}),
                                   faceList({{0, 1, 2}, {1, 3, 2}})});
}

} // namespace Model3DSBytes
