/*
 * Keeps each face's mesh in OpenGL buffers and draws it run by run. Uploading a face fills its
 * four buffers and stores the vertex count and runs beside them, so drawing needs no mesh. Drawing
 * binds the buffers through FaceArrays, issues one indexed call per non-empty run and then lets
 * FaceArrays finish the face. Releasing deletes the buffers and forgets the faces, which must be
 * uploaded again before they draw.
 */
#include "Objects/PrimitiveFaceBuffers.h"

#include "Objects/FaceArrays.h"

#include <GL/gl.h>
#include <GL/glext.h>

#include <QOpenGLContext>

#include <cstdint>

namespace {

void fillBuffer(GLenum target, GLuint& name, const void* data, size_t bytes)
{
    if (name == 0)
        glGenBuffers(1, &name);
    glBindBuffer(target, name);
    glBufferData(target, static_cast<GLsizeiptr>(bytes), data, GL_STATIC_DRAW);
}

template <typename T> size_t byteSize(const std::vector<T>& v)
{
    return v.size() * sizeof(T);
}

} // namespace

PrimitiveFaceBuffers::~PrimitiveFaceBuffers()
{
    // Deleting buffers is an OpenGL call, so it is made only with a current context.
    if (QOpenGLContext::currentContext())
        release();
}

void PrimitiveFaceBuffers::upload(int face, const FaceMesh& mesh)
{
    if (face < 0)
        return;
    // Uploading face 5 first makes six entries; faces 0 to 4 keep a vertex count of 0, so draw
    // skips them.
    if (static_cast<size_t>(face) >= mFaces.size())
        mFaces.resize(static_cast<size_t>(face) + 1);
    FaceBuffers& f = mFaces[static_cast<size_t>(face)];
    fillBuffer(GL_ARRAY_BUFFER, f.positions, mesh.positions.data(), byteSize(mesh.positions));
    fillBuffer(GL_ARRAY_BUFFER, f.normals, mesh.normals.data(), byteSize(mesh.normals));
    fillBuffer(GL_ARRAY_BUFFER, f.texCoords, mesh.texCoords.data(), byteSize(mesh.texCoords));
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    fillBuffer(GL_ELEMENT_ARRAY_BUFFER, f.indexes, mesh.indexes.data(), byteSize(mesh.indexes));
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
    f.vertexCount = static_cast<uint32_t>(mesh.vertexCount());
    f.runs = mesh.runs;
}

void PrimitiveFaceBuffers::draw(int face, unsigned frontWinding, unsigned backWinding,
                                const std::vector<int>& textureUnits) const
{
    if (face < 0 || static_cast<size_t>(face) >= mFaces.size())
        return;
    const FaceBuffers& f = mFaces[static_cast<size_t>(face)];
    // Also keeps vertexCount - 1 below from wrapping round to the largest unsigned value.
    if (f.vertexCount == 0)
        return;
    FaceArrays::bind(f.positions, f.normals, f.texCoords, f.indexes, textureUnits);
    // The winding is sent only when a run changes it, and is left as the face's front winding.
    GLenum winding = 0;
    for (const MeshRun& run : f.runs) {
        if (run.count == 0)
            continue;
        const GLenum runWinding = run.winding == MeshWinding::Front ? frontWinding : backWinding;
        if (runWinding != winding) {
            glFrontFace(runWinding);
            winding = runWinding;
        }
        // With the index buffer bound, the pointer argument is a byte offset into it: a run
        // starting at index 6 begins at byte 24.
        const auto offset = static_cast<uintptr_t>(run.first) * sizeof(uint32_t);
        // Runs may share vertices, so the range is the face's whole vertex array.
        glDrawRangeElements(glPrimitive(run.primitive), 0, f.vertexCount - 1, static_cast<GLsizei>(run.count),
                            GL_UNSIGNED_INT, reinterpret_cast<const void*>(offset));
    }
    // The winding is still 0 here when every run was empty, so the front winding is sent then too.
    if (winding != frontWinding)
        glFrontFace(frontWinding);
    FaceArrays::finishFace();
}

void PrimitiveFaceBuffers::release()
{
    for (FaceBuffers& f : mFaces) {
        for (GLuint* name : {&f.positions, &f.normals, &f.texCoords, &f.indexes})
            if (*name != 0) {
                glDeleteBuffers(1, name);
                *name = 0;
            }
    }
    mFaces.clear();
}

unsigned PrimitiveFaceBuffers::glPrimitive(MeshPrimitive primitive)
{
    switch (primitive) {
    case MeshPrimitive::Triangles:
        return GL_TRIANGLES;
    case MeshPrimitive::TriangleStrip:
        return GL_TRIANGLE_STRIP;
    case MeshPrimitive::Quads:
        return GL_QUADS;
    case MeshPrimitive::QuadStrip:
        return GL_QUAD_STRIP;
    }
    return GL_TRIANGLES;
}
