/*
 * Draws caps and walls straight from the mesh's arrays with OpenGL client arrays, without buffers
 * of its own. Each draw sets its pointers, enables texture coordinates on the given units, issues
 * one indexed call and disables them again. GL_VERTEX_ARRAY is not enabled here, so the caller
 * must have done it, and the front face stays as the last draw set it.
 */
#include "PathsAndText/ExtrusionMeshDrawing.h"

#include "Objects/ZTGLObject.h"

#define GL_GLEXT_PROTOTYPES
#include <GL/gl.h>
#include <GL/glext.h>

namespace {

void enableTexCoords(const std::vector<int>& units, const std::vector<float>& texCoords)
{
    for (int unit : units) {
        // Each texture unit has its own coordinate array state, so the unit is selected before the
        // array is enabled and pointed at the shared coordinates.
        glClientActiveTexture(GL_TEXTURE0 + GLenum(unit));
        glEnableClientState(GL_TEXTURE_COORD_ARRAY);
        glTexCoordPointer(2, GL_FLOAT, 0, texCoords.data());
    }
}

void disableTexCoords(const std::vector<int>& units)
{
    for (int unit : units) {
        glClientActiveTexture(GL_TEXTURE0 + GLenum(unit));
        glDisableClientState(GL_TEXTURE_COORD_ARRAY);
    }
    glClientActiveTexture(GL_TEXTURE0);
}

} // namespace

void ExtrusionMeshDrawing::drawCap(const ExtrusionMesh& mesh, const std::vector<float>& texCoords,
                                   const std::vector<int>& units, bool front, bool invertNormals)
{
    if (mesh.capIndexes().empty())
        return;
    const float z = front ? 1.0f : -1.0f;
    glPushMatrix();
    // Cap vertices hold only x and y; the translation supplies z, which lets one array serve both
    // caps.
    glTranslatef(0.0f, 0.0f, z);
    glNormal3f(0.0f, 0.0f, z);
    glVertexPointer(2, GL_FLOAT, 0, mesh.capVertices().data());
    enableTexCoords(units, texCoords);
    // Front and not inverted gives counter-clockwise, back and not inverted clockwise; inverting
    // swaps the two.
    glFrontFace(front != invertNormals ? GL_CCW : GL_CW);
    glDrawElements(GL_TRIANGLES, GLsizei(mesh.capIndexes().size()), GL_UNSIGNED_INT,
                   mesh.capIndexes().data());
    disableTexCoords(units);
    glPopMatrix();
}

void ExtrusionMeshDrawing::drawWalls(const ExtrusionMesh& mesh, const std::vector<int>& units)
{
    if (mesh.wallIndexes().empty())
        return;
    glVertexPointer(3, GL_FLOAT, 0, mesh.wallVertices().data());
    glEnableClientState(GL_NORMAL_ARRAY);
    glNormalPointer(GL_FLOAT, 0, mesh.wallNormals().data());
    enableTexCoords(units, mesh.wallTexCoords());
    glFrontFace(mesh.wallFrontFaceCounterClockwise() ? GL_CCW : GL_CW);
    glDrawElements(GL_QUADS, GLsizei(mesh.wallIndexes().size()), GL_UNSIGNED_INT, mesh.wallIndexes().data());
    disableTexCoords(units);
    // Left enabled, this array would override the single glNormal3f of a cap drawn next.
    glDisableClientState(GL_NORMAL_ARRAY);
}

std::vector<float> ExtrusionMeshDrawing::mirroredTexCoords(const std::vector<float>& front)
{
    std::vector<float> back(front.size());
    // Steps over whole (u, v) pairs: (0.2, 0.7) becomes (0.8, 0.7).
    for (size_t i = 0; i + 1 < front.size(); i += 2) {
        back[i] = 1.0f - front[i];
        back[i + 1] = front[i + 1];
    }
    return back;
}

std::vector<int> ExtrusionMeshDrawing::texturedUnits(const ZTGLObject& object, int face)
{
    std::vector<int> units;
    if (const FaceRecord* record = object.face(face))
        for (int unit : record->mappedUnits)
            if (const TextureSlot* slot = object.slot(face, unit); slot && slot->texture && slot->on)
                units.push_back(unit);
    return units;
}
