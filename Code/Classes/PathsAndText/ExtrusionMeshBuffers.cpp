/*
 * Expands an extrusion mesh into a front cap, a back cap and walls, and draws one part at a time
 * from uploaded buffers. meshChanged() only sets a flag, which starts out false, so it has to be
 * called before the first draw; draw() then builds the parts through faceMesh() and uploads them.
 * The winding is chosen anew at each draw by facesCounterClockwise(), because both caps share one
 * index order.
 */
#include "PathsAndText/ExtrusionMeshBuffers.h"

#include "Objects/ZTGLObject.h"

#include <QOpenGLContext>

#include <algorithm>

#include <GL/gl.h>

namespace {

FaceMesh capMesh(const ExtrusionMesh& extrusion, float z)
{
    FaceMesh mesh;
    const std::vector<float>& points = extrusion.capVertices();
    const std::vector<float>& texCoords = extrusion.capTexCoords();
    const size_t count = std::min(points.size(), texCoords.size()) / 2;
    mesh.reserve(count);
    for (size_t i = 0; i < count; ++i) {
        mesh.positions.insert(mesh.positions.end(), {points[2 * i], points[2 * i + 1], z});
        mesh.normals.insert(mesh.normals.end(), {0.0f, 0.0f, z});
        const float u = texCoords[2 * i];
        // The back cap is seen from behind, so its u is mirrored: 0.25 becomes 0.75, and v stays.
        mesh.texCoords.insert(mesh.texCoords.end(), {z > 0.0f ? u : 1.0f - u, texCoords[2 * i + 1]});
    }
    mesh.indexes = extrusion.capIndexes();
    mesh.runs = {{MeshPrimitive::Triangles, MeshWinding::Front, 0, uint32_t(mesh.indexes.size())}};
    return mesh;
}

FaceMesh wallMesh(const ExtrusionMesh& extrusion)
{
    FaceMesh mesh;
    mesh.positions = extrusion.wallVertices();
    mesh.normals = extrusion.wallNormals();
    mesh.texCoords = extrusion.wallTexCoords();
    mesh.indexes = extrusion.wallIndexes();
    mesh.runs = {{MeshPrimitive::Quads, MeshWinding::Front, 0, uint32_t(mesh.indexes.size())}};
    return mesh;
}

} // namespace

void ExtrusionMeshBuffers::draw(const ExtrusionMesh& mesh, int part, bool invertNormals,
                                const std::vector<int>& textureUnits)
{
    if (part < kFrontCap || part > kWalls)
        return;
    if (mNeedsUpload && QOpenGLContext::currentContext()) {
        // One flag covers all three parts, so they are uploaded together whichever one is asked
        // for. Without a current context the flag stays set for a later draw.
        for (int each : {kFrontCap, kBackCap, kWalls})
            mBuffers.upload(each, faceMesh(mesh, each));
        mNeedsUpload = false;
    }
    const GLenum front = facesCounterClockwise(mesh, part, invertNormals) ? GL_CCW : GL_CW;
    mBuffers.draw(part, front, front == GL_CCW ? GL_CW : GL_CCW, textureUnits);
    // Counter-clockwise is OpenGL's default, put back so that this part's winding does not reach
    // later drawing.
    glFrontFace(GL_CCW);
}

FaceMesh ExtrusionMeshBuffers::faceMesh(const ExtrusionMesh& mesh, int part)
{
    switch (part) {
    case kFrontCap:
        return capMesh(mesh, 1.0f);
    case kBackCap:
        return capMesh(mesh, -1.0f);
    case kWalls:
        return wallMesh(mesh);
    default:
        return {};
    }
}

bool ExtrusionMeshBuffers::facesCounterClockwise(const ExtrusionMesh& mesh, int part, bool invertNormals)
{
    if (part == kFrontCap)
        return !invertNormals;
    if (part == kBackCap)
        return invertNormals;
    // invertNormals is not consulted here: buildWalls() already worked it into this flag when the
    // mesh was built.
    return mesh.wallFrontFaceCounterClockwise();
}

std::vector<int> ExtrusionMeshBuffers::texturedUnits(const ZTGLObject& object, int face)
{
    std::vector<int> units;
    if (const FaceRecord* record = object.face(face))
        for (int unit : record->mappedUnits)
            if (const TextureSlot* slot = object.slot(face, unit); slot && slot->texture && slot->on)
                units.push_back(unit);
    return units;
}
