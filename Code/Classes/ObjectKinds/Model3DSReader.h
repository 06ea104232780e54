#pragma once

#include "ObjectKinds/OV3DSSurface.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

// Reads the mesh objects of a 3DS file into surfaces, as they stand in the file (vertices turned from the
// file's z-up into y-up: (x, y, z) is kept as (x, z, -y)); the model is not normalised here. Each object
// with a vertex list and a face list becomes one surface; cameras, lights and empty objects are dropped.
//
// The bytes come from strangers: every chunk must lie inside its parent and the file, every list inside its
// chunk, nesting is bounded, a triangle naming a vertex the surface lacks is dropped and mapping coordinates
// that do not match the vertices are ignored. No recursion; the work is linear in the size of the file.
class Model3DSReader
{
public:
    static constexpr size_t kMaxSurfaces = 4096;
    static constexpr size_t kMaxNesting = 16;
    // Every vertex and triangle becomes a dictionary in the model's document, a hundred times its size in
    // the file: the whole model is bounded, well above the meshes the format is used for.
    static constexpr size_t kMaxModelVertices = 4u * 1024u * 1024u;
    static constexpr size_t kMaxModelTriangles = 4u * 1024u * 1024u;

    struct Result
    {
        std::vector<OV3DSSurface> surfaces;
        // Triangles left out because they named a vertex the surface lacks.
        size_t droppedTriangles = 0;
    };

    // The surfaces of the file, or nothing with the reason in `error` (a sentence without the file name).
    // A file without any mesh is refused too: it would make a model with nothing to show.
    static std::optional<Result> read(std::span<const uint8_t> bytes, std::string* error);
};
