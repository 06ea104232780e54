/*
 * Reads single vertices from the flat arrays, without a range check, and empties or pre-sizes
 * them.
 */
#include "Objects/FaceMesh.h"

std::array<float, 3> FaceMesh::position(size_t vertex) const
{
    // Vertex 2 is floats 6, 7 and 8.
    return {positions[3 * vertex], positions[3 * vertex + 1], positions[3 * vertex + 2]};
}

std::array<float, 3> FaceMesh::normal(size_t vertex) const
{
    return {normals[3 * vertex], normals[3 * vertex + 1], normals[3 * vertex + 2]};
}

std::array<float, 2> FaceMesh::texCoord(size_t vertex) const
{
    return {texCoords[2 * vertex], texCoords[2 * vertex + 1]};
}

void FaceMesh::clear()
{
    positions.clear();
    normals.clear();
    texCoords.clear();
    indexes.clear();
    runs.clear();
}

void FaceMesh::reserve(size_t vertices)
{
    // The vector's reserve takes a total: with 30 floats held, 4 more vertices ask for 42.
    positions.reserve(positions.size() + 3 * vertices);
    normals.reserve(normals.size() + 3 * vertices);
    texCoords.reserve(texCoords.size() + 2 * vertices);
    indexes.reserve(indexes.size() + vertices);
}
