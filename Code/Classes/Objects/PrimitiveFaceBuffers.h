#pragma once

#include "Objects/FaceMesh.h"

#include <vector>

// The compiled form of a primitive's faces: per face, static-draw vertex buffers of positions, normals,
// texture coordinates and indexes, whose names are made once and reused by every later upload. Drawn
// with the fixed-function client arrays, one indexed range draw per run. Every call needs the OpenGL
// context the buffers belong to to be current (the stage's shared context).
class PrimitiveFaceBuffers
{
public:
    PrimitiveFaceBuffers() = default;
    ~PrimitiveFaceBuffers();
    PrimitiveFaceBuffers(const PrimitiveFaceBuffers&) = delete;
    PrimitiveFaceBuffers& operator=(const PrimitiveFaceBuffers&) = delete;

    void upload(int face, const FaceMesh& mesh);
    // Draws the face's runs; each run faces with `frontWinding` or `backWinding` (GL_CCW or GL_CW) as
    // its mesh says. Texture coordinates go to each listed texture unit.
    void draw(int face, unsigned frontWinding, unsigned backWinding,
              const std::vector<int>& textureUnits) const;
    // Deletes every buffer. Also done on destruction when a context is current.
    void release();

    // The OpenGL primitive (GL_TRIANGLES, GL_QUAD_STRIP, …) a run of the kind is drawn as.
    static unsigned glPrimitive(MeshPrimitive primitive);

private:
    struct FaceBuffers
    {
        unsigned positions = 0, normals = 0, texCoords = 0, indexes = 0;
        uint32_t vertexCount = 0;
        std::vector<MeshRun> runs;
    };
    std::vector<FaceBuffers> mFaces;
};
