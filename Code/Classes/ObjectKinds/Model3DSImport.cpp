/*
 * Carries a model from the bytes of its file to the dictionary keys that describe it. One box is
 * measured over all the surfaces and each is normalised by it, so they keep their places relative
 * to one another. Normals and missing texture coordinates follow from the normalised vertices, and
 * modelKeysOf then writes the finished model out.
 */
#include "ObjectKinds/Model3DSImport.h"

#include "ObjectKinds/MeshBox.h"
#include "ObjectKinds/MeshNormals.h"
#include "ObjectKinds/MeshSurfaceDictionary.h"
#include "ObjectKinds/Model3DSReader.h"

#include <algorithm>

std::optional<Model3DSImport::Model> Model3DSImport::fromBytes(std::span<const uint8_t> bytes,
                                                               std::string* error)
{
    std::optional<Model3DSReader::Result> read = Model3DSReader::read(bytes, error);
    if (!read)
        return std::nullopt;
    Model model;
    model.surfaces = std::move(read->surfaces);
    model.droppedTriangles = read->droppedTriangles;
    MeshBox box;
    for (const OV3DSSurface& surface : model.surfaces)
        box.include(surface.vertex);
    const std::array<float, 3> half = box.halfExtents();
    const float largest = std::max({half[0], half[1], half[2]});
    // Rejected before the factors are derived, since a hundredth of a zero extent would still be
    // 0.
    if (largest <= 0.0f) {
        if (error)
            *error = "All the vertices of the file lie on one point.";
        return std::nullopt;
    }
    const std::array<float, 3> centre = box.centre();
    for (size_t axis = 0; axis < 3; ++axis) {
        // Half extents of 50, 20 and 0 give the factors 50, 20 and 0.5.
        model.scaleFactors[axis] = half[axis] > 0.0f ? half[axis] : largest / 100.0f;
        // A file coordinate equals the normalised one times the scale minus the shift. With x from
        // 2 to 6 the scale is 2 and the shift -4, so 1 leads back to 2 + 4 = 6.
        model.shiftFactors[axis] = -centre[axis];
    }
    for (OV3DSSurface& surface : model.surfaces) {
        box.normalise(surface.vertex);
        // Computed after the normalising, because scaling each axis by its own factor changes the
        // directions of the faces.
        surface.normal = MeshNormals::compute(surface.vertex, surface.polygon);
        if (!surface.hasMapCoords())
            MeshSurfaceDictionary::addPlanarMapCoords(surface);
    }
    return model;
}

Dict Model3DSImport::modelKeysOf(const Model& model)
{
    Dict dict;
    ValueArray surfaces;
    surfaces.reserve(model.surfaces.size());
    for (const OV3DSSurface& surface : model.surfaces)
        surfaces.push_back(MeshSurfaceDictionary::write(surface, Dict{{"mDrawPrimitive", Value(4)}}));
    dict.set("mSurfacesArray", std::move(surfaces));
    const char* scaleKeys[] = {"gScaleFactorX", "gScaleFactorY", "gScaleFactorZ"};
    const char* shiftKeys[] = {"gShiftFactorX", "gShiftFactorY", "gShiftFactorZ"};
    for (size_t axis = 0; axis < 3; ++axis) {
        dict.set(scaleKeys[axis], Value(model.scaleFactors[axis]));
        dict.set(shiftKeys[axis], Value(model.shiftFactors[axis]));
    }
    return dict;
}
