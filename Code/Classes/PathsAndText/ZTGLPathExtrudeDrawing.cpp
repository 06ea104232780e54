#include "PathsAndText/ZTGLPathExtrude.h"

#include <QOpenGLContext>

#include <algorithm>

#include <GL/gl.h>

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
    if (!mCanDraw || face < kFront || face > kExtrusion)
        return;
    uploadBuffersIfNeeded();
    // Both caps share the triangles; the back winds the other way to face outward.
    const bool counterClockwise = face == kFront  ? !mInvertNormals
                                  : face == kBack ? mInvertNormals
                                                  : mMesh.wallFrontFaceCounterClockwise();
    const GLenum front = counterClockwise ? GL_CCW : GL_CW;
    mBuffers.draw(face, front, front == GL_CCW ? GL_CW : GL_CCW, texturedUnits(face));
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

void ZTGLPathExtrude::uploadBuffersIfNeeded()
{
    if (!mBuffersNeedUpload || !QOpenGLContext::currentContext())
        return;
    mBuffers.upload(kFront, capMesh(1.0f));
    mBuffers.upload(kBack, capMesh(-1.0f));
    mBuffers.upload(kExtrusion, wallMesh());
    mBuffersNeedUpload = false;
}

FaceMesh ZTGLPathExtrude::capMesh(float z) const
{
    FaceMesh mesh;
    const std::vector<float>& points = mMesh.capVertices();
    const std::vector<float>& texCoords = mMesh.capTexCoords();
    const size_t count = std::min(points.size(), texCoords.size()) / 2;
    mesh.reserve(count);
    for (size_t i = 0; i < count; ++i) {
        mesh.positions.insert(mesh.positions.end(), {points[2 * i], points[2 * i + 1], z});
        mesh.normals.insert(mesh.normals.end(), {0.0f, 0.0f, z});
        const float u = texCoords[2 * i];
        mesh.texCoords.insert(mesh.texCoords.end(), {z > 0.0f ? u : 1.0f - u, texCoords[2 * i + 1]});
    }
    mesh.indexes = mMesh.capIndexes();
    mesh.runs = {{MeshPrimitive::Triangles, MeshWinding::Front, 0, uint32_t(mesh.indexes.size())}};
    return mesh;
}

FaceMesh ZTGLPathExtrude::wallMesh() const
{
    FaceMesh mesh;
    mesh.positions = mMesh.wallVertices();
    mesh.normals = mMesh.wallNormals();
    mesh.texCoords = mMesh.wallTexCoords();
    mesh.indexes = mMesh.wallIndexes();
    mesh.runs = {{MeshPrimitive::Quads, MeshWinding::Front, 0, uint32_t(mesh.indexes.size())}};
    return mesh;
}
