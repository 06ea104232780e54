#pragma once

#include "ObjectKinds/OV3DSSurface.h"
#include "Platform/PropertyList/Value.h"

#include <array>
#include <optional>

// A mesh surface as documents and the pasteboard store it (MeshSurfaceDict): the face's SurfaceDict with
// "name", "vertexes" ({"x", "y", "z"}), "faces" ({"a", "b", "c"}), "texCoords" ({"u", "v"}) and "normals"
// ({"x", "y", "z"}).
class MeshSurfaceDictionary
{
public:
    // At most this many vertices per surface (the 3DS format's own limit).
    static constexpr size_t kMaxVertices = 65535;

    // `surfaceDict` (the face's materials and textures) with the surface's geometry added.
    static Dict write(const OV3DSSurface& surface, Dict surfaceDict);
    // The surface of a stored dictionary, its vertices multiplied per axis by `multipliers`. Stored data is
    // outside data: triangles naming a missing vertex are dropped, texture coordinates and normals that do
    // not give one entry per vertex are made anew, numbers that are not finite read as 0. Nothing when the
    // surface has too many vertices or no triangle left.
    static std::optional<OV3DSSurface> read(const Dict& surfaceDict, const std::array<float, 3>& multipliers);
    // Texture coordinates (x, y) of each vertex, stretched so that the surface's front view fills 0..1; an
    // axis without extent maps to 0.
    static void addPlanarMapCoords(OV3DSSurface& surface);
};
