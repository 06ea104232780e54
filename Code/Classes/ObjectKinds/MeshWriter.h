#pragma once

#include "Objects/FaceMesh.h"

#include <array>
#include <cstdint>
#include <vector>

// Records geometry into a FaceMesh the way fixed-function immediate mode issues it: a current normal
// and texture coordinate, vertices between begin and end, and a model transformation (translations
// and rotations) applied to each vertex and its normal when the vertex is issued. The builders can so
// follow the drawing order of each primitive exactly while the result stays plain data.
class MeshWriter
{
public:
    explicit MeshWriter(FaceMesh& mesh);

    // Consecutive runs of separate triangles or quads with the same winding are merged into one.
    void begin(MeshPrimitive primitive, MeshWinding winding = MeshWinding::Front);
    void end();

    void normal(float x, float y, float z);
    void normal(const float* n) { normal(n[0], n[1], n[2]); }
    void texCoord(float s, float t);
    void vertex(float x, float y, float z);
    void vertex(const float* p) { vertex(p[0], p[1], p[2]); }
    // A vertex of the current normal and texture coordinate that is not yet part of any run, for
    // surfaces whose quads share their corners; answers its number for element().
    uint32_t sharedVertex(float x, float y, float z);
    // Appends a vertex made by sharedVertex to the current run.
    void element(uint32_t vertex);

    void translate(float x, float y, float z);
    // Degrees about the axis (x, y, z), counter-clockwise looking down the axis; quarter turns are exact.
    void rotate(float degrees, float x, float y, float z);
    void pushMatrix();
    void popMatrix();

private:
    using Matrix = std::array<float, 16>; // column-major
    static Matrix multiply(const Matrix& a, const Matrix& b);

    FaceMesh& mMesh;
    Matrix mMatrix;
    std::vector<Matrix> mStack;
    std::array<float, 3> mNormal{0.0f, 0.0f, 1.0f};
    std::array<float, 2> mTexCoord{0.0f, 0.0f};
    bool mInRun = false;
};
