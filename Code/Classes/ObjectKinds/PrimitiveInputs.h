#pragma once

#include <array>
#include <cstddef>

// Everything that shapes a primitive's geometry, taken from the object when it builds: the mesh
// builders read nothing else, so a build is reproducible from these values alone.
struct PrimitiveInputs
{
    static constexpr int kMaxFaces = 7;

    int slices = 64;
    bool smoothSurface = true;
    // NO when the normals are inverted: the front winding is then clockwise and face normals flip.
    bool frontFaceCounterClockwise = true;
    // The cube's bevel in percent of the half size, the rectangle's corner radius in stage units.
    float radius = 0.0f;
    // The class's own parameters in its slots (mParameter1 to mParameter5, or the star's three fields).
    std::array<float, 5> parameters{};
    // mSizeW2 and mSizeH2: the tube and pie relate their inner radius to the width, the rounded
    // rectangle is built in stage units.
    float halfWidth = 150.0f;
    float halfHeight = 150.0f;
    // How each face maps its texture (0 wraps once around, 1 to 3 project along an axis).
    std::array<unsigned, kMaxFaces> projections{};

    // The sign of a face normal for the current front winding.
    float frontNormal() const { return frontFaceCounterClockwise ? 1.0f : -1.0f; }
    unsigned projection(int face) const
    {
        return face >= 0 && face < kMaxFaces ? projections[static_cast<size_t>(face)] : 0u;
    }
};
