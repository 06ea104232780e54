#pragma once

#include "ObjectKinds/OV3DSSurface.h"
#include "Platform/PropertyList/Value.h"

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

// A new 3DS model from the bytes of its file: the surfaces read, the model normalised into -1..1 on every
// axis (its extents become the scale factors, its centre the shift), smooth vertex normals and, where a
// surface has no mapping coordinates, planar ones from its front view.
class Model3DSImport
{
public:
    struct Model
    {
        std::vector<OV3DSSurface> surfaces;
        // Half extents in file units per axis (an axis without extent gets a hundredth of the largest).
        std::array<float, 3> scaleFactors{1.0f, 1.0f, 1.0f};
        // The negated centre of the model box.
        std::array<float, 3> shiftFactors{};
        size_t droppedTriangles = 0;
    };

    // Nothing, with the reason in `error`, when the file cannot be read as a model.
    static std::optional<Model> fromBytes(std::span<const uint8_t> bytes, std::string* error);
    // The model's own CastDict keys, "mSurfacesArray" and the six factors, which the object reads as it
    // would from a document.
    static Dict modelKeysOf(const Model& model);
};
