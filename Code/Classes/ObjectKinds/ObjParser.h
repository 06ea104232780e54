#pragma once

#include "Objects/FaceMesh.h"

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>

// Reads the geometry of a Wavefront OBJ file into one triangle mesh, centred and scaled into -1..1 on every
// axis, with vertex normals (the file's own when it gives one per vertex, else computed) and planar texture
// coordinates mapping the front view onto 0..1.
//
// Statements are recognised at the start of a line: "v", "vn", "vt", "f" and "g"; everything else (comments,
// objects, smoothing groups, materials, indented statements) is ignored. Tabs count as spaces, CR, LF and
// CR LF end lines, and a backslash at the end of a line continues the statement on the next one. Faces are
// fans around their first item; an item is a vertex number, 1 for the first vertex or negative counting back
// from the last one read so far (-1), with texture and normal references ignored.
//
// The bytes come from strangers: tokens of any length, numbers that do not read, faces naming vertices that
// do not exist and statements that cannot be used are skipped and counted, never read beyond the data.
class ObjParser
{
public:
    static constexpr size_t kMaxVertices = 32u * 1024u * 1024u;
    static constexpr size_t kMaxTriangles = 32u * 1024u * 1024u;

    struct Result
    {
        FaceMesh mesh;
        // Half the model's extents in file units, for the object's size (see ModelObjectSize).
        std::array<float, 3> halfExtents{};
        size_t vertexStatements = 0;
        size_t triangles = 0;
        // Statements that could not be used and were left out (faces with fewer than three usable items or
        // naming a vertex the file lacks, "g" without a name, "v" or "vn" with fewer than three numbers or with
        // one that does not read as a finite number, which is taken as 0).
        size_t skippedStatements = 0;
        bool givenNormals = false;
    };

    // The model, or nothing with the reason in `error` (a sentence without the file name): fewer than three
    // vertices, no usable face, a model without any extent, or more geometry than a model may hold.
    static std::optional<Result> parse(std::span<const uint8_t> bytes, std::string* error);
};
