#include "Objects/FrameDrawingGlobals.h"
#include "PathsAndText/ZTGLPathExtrude.h"

#define GL_GLEXT_PROTOTYPES
#include <GL/gl.h>
#include <GL/glext.h>

namespace {

void enableTexCoords(const std::vector<int>& units, const std::vector<float>& texCoords)
{
    for (int unit : units) {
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

// The back first and the front last, so that with depth testing off the front cap shows.
void ZTGLPathExtrude::DrawFaces()
{
    for (int face : {kBack, kExtrusion, kFront})
        if (GetMapOnFromFace(face)) {
            MakeTextureForFace(face);
            DrawFace(face);
        }
}

void ZTGLPathExtrude::DrawFace(int face)
{
    if (!mCanDraw)
        return;
    glEnableClientState(GL_VERTEX_ARRAY);
    if (face == kFront)
        drawCap(face, 1.0f);
    else if (face == kBack)
        drawCap(face, -1.0f);
    else if (face == kExtrusion)
        drawWalls();
    glDisableClientState(GL_VERTEX_ARRAY);
    glFrontFace(GL_CCW);
}

void ZTGLPathExtrude::DrawSelectedFaces(const QList<int>& faces)
{
    for (int face : faces)
        if (GetMapOnFromFace(face))
            DrawFace(face);
}

std::vector<int> ZTGLPathExtrude::texturedUnits(int face) const
{
    std::vector<int> units;
    if (const FaceRecord* record = this->face(face))
        for (int unit : record->mappedUnits)
            if (const TextureSlot* slot = this->slot(face, unit); slot && slot->texture && slot->on)
                units.push_back(unit);
    return units;
}

// Both caps share the triangles; the back winds the other way to face outward, and mirrors the texture
// so that it reads correctly from behind.
void ZTGLPathExtrude::drawCap(int face, float z) const
{
    if (mMesh.capIndexes().empty())
        return;
    const bool front = face == kFront;
    glPushMatrix();
    glTranslatef(0.0f, 0.0f, z);
    glNormal3f(0.0f, 0.0f, z);
    glVertexPointer(2, GL_FLOAT, 0, mMesh.capVertices().data());
    const std::vector<int> units = texturedUnits(face);
    enableTexCoords(units, front ? mMesh.capTexCoords() : mBackTexCoords);
    glFrontFace(front != mInvertNormals ? GL_CCW : GL_CW);
    glDrawElements(GL_TRIANGLES, GLsizei(mMesh.capIndexes().size()), GL_UNSIGNED_INT,
                   mMesh.capIndexes().data());
    disableTexCoords(units);
    glPopMatrix();
}

void ZTGLPathExtrude::drawWalls() const
{
    if (mMesh.wallIndexes().empty())
        return;
    glVertexPointer(3, GL_FLOAT, 0, mMesh.wallVertices().data());
    glEnableClientState(GL_NORMAL_ARRAY);
    glNormalPointer(GL_FLOAT, 0, mMesh.wallNormals().data());
    const std::vector<int> units = texturedUnits(kExtrusion);
    enableTexCoords(units, mMesh.wallTexCoords());
    glFrontFace(mMesh.wallFrontFaceCounterClockwise() ? GL_CCW : GL_CW);
    glDrawElements(GL_QUADS, GLsizei(mMesh.wallIndexes().size()), GL_UNSIGNED_INT,
                   mMesh.wallIndexes().data());
    disableTexCoords(units);
    glDisableClientState(GL_NORMAL_ARRAY);
}
