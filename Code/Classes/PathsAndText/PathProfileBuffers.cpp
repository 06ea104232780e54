/*
 * Keeps a path's quad mesh in buffer objects and draws index ranges of it. Upload fills the four
 * buffers, creating each name on first use and refilling it later, and draw hands them to
 * FaceArrays. A name of 0 marks a buffer that does not exist, and without a current context all
 * three calls do nothing.
 */
#include "PathsAndText/PathProfileBuffers.h"

#include "Objects/FaceArrays.h"

#include <GL/gl.h>
#include <GL/glext.h>

#include <QOpenGLContext>

#include <cstdint>

namespace {
template <class T> void fill(GLuint& name, GLenum target, const std::vector<T>& data)
{
    if (name == 0)
        glGenBuffers(1, &name);
    glBindBuffer(target, name);
    glBufferData(target, GLsizeiptr(data.size() * sizeof(T)), data.data(), GL_STATIC_DRAW);
}
} // namespace

PathProfileBuffers::~PathProfileBuffers()
{
    release();
}

void PathProfileBuffers::upload(const PathProfileMesh& mesh)
{
    if (!QOpenGLContext::currentContext())
        return;
    fill(mIndexes, GL_ELEMENT_ARRAY_BUFFER, mesh.indexes);
    fill(mPositions, GL_ARRAY_BUFFER, mesh.positions);
    fill(mNormals, GL_ARRAY_BUFFER, mesh.normals);
    fill(mTexCoords, GL_ARRAY_BUFFER, mesh.texCoords);
    // Unbinding keeps later client-array pointers from being read as offsets into these buffers.
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
}

void PathProfileBuffers::release()
{
    if (!QOpenGLContext::currentContext())
        return;
    for (unsigned* name : {&mIndexes, &mPositions, &mNormals, &mTexCoords})
        if (*name != 0) {
            glDeleteBuffers(1, name);
            *name = 0;
        }
}

void PathProfileBuffers::draw(int first, int count, const std::vector<int>& textureUnits) const
{
    if (!QOpenGLContext::currentContext() || mIndexes == 0 || count <= 0)
        return;
    FaceArrays::bind(mPositions, mNormals, mTexCoords, mIndexes, textureUnits);
    // With an index buffer bound, the pointer argument is a byte offset: first = 8 starts at byte
    // 32.
    glDrawElements(GL_QUADS, count, GL_UNSIGNED_INT,
                   reinterpret_cast<const void*>(static_cast<uintptr_t>(first) * sizeof(uint32_t)));
    FaceArrays::finishFace();
}
