#pragma once

#include <array>
#include <cstddef>
#include <vector>

// The axis-aligned box of a model's vertices, and the mapping of the model into -1..1 on every axis. An
// axis along which the model has no extent maps to 0 rather than dividing by its zero half extent.
class MeshBox
{
public:
    // Takes in the vertices of `positions` (3 floats each).
    void include(const std::vector<float>& positions);
    bool isEmpty() const { return !mHasVertices; }
    // (max - min) / 2 per axis.
    std::array<float, 3> halfExtents() const;
    // (min + max) / 2 per axis.
    std::array<float, 3> centre() const;
    // Moves and scales `positions` so that the box becomes -1..1 on every axis with extent.
    void normalise(std::vector<float>& positions) const;

private:
    std::array<double, 3> mMin{}, mMax{};
    bool mHasVertices = false;
};
