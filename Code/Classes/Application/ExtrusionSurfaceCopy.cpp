/*
 * Builds a dictionary of surfaces from chosen faces of an extrusion. Each valid face is read out
 * of the extrusion's mesh, given the outward winding and written into a copy of its stored surface
 * dictionary. The results then replace the surface array of the object's dictionary.
 */
#include "Application/ExtrusionSurfaceCopy.h"

#include "ObjectKinds/MeshSurfaceDictionary.h"
#include "PathsAndText/ExtrusionMeshBuffers.h"
#include "PathsAndText/ZTGLPathExtrude.h"

#include <algorithm>

namespace {

constexpr int kTrianglesPrimitive = 4;
constexpr int kQuadsPrimitive = 7;

OV3DSSurface surfaceOfFace(const ZTGLPathExtrude& extrusion, int face)
{
    FaceMesh mesh = ExtrusionMeshBuffers::faceMesh(extrusion.mesh(), face);
    OV3DSSurface surface;
    // The name is cut to the longest one a surface may have before it is converted.
    surface.name = extrusion.GetSurfaceName(face).left(int(OV3DSSurface::kMaxNameLength)).toStdString();
    surface.vertex = std::move(mesh.positions);
    surface.normal = std::move(mesh.normals);
    surface.mapcoord = std::move(mesh.texCoords);
    surface.polygon = std::move(mesh.indexes);
    // Read backwards, the list gives every triangle or quad the other winding.
    if (!ExtrusionMeshBuffers::facesCounterClockwise(extrusion.mesh(), face, extrusion.invertNormals()))
        std::reverse(surface.polygon.begin(), surface.polygon.end());
    // Stored in triples: a last one that the quads do not fill is left out, and with it the last quad.
    surface.polygon.resize(surface.polygon.size() / 3 * 3);
    return surface;
}

} // namespace

Dict ExtrusionSurfaceCopy::CopySurfaces(const ZTGLPathExtrude& extrusion, const QList<int>& indexes)
{
    if (indexes.isEmpty())
        return {};
    // The qualified call takes ZTGLObject's own version, even if the extrusion's class overrides
    // it.
    Dict castDict = extrusion.ZTGLObject::GetCastDict();
    const ValueArray faces = castDict.getArray("mSurfacesArray");
    ValueArray copied;
    for (int face : indexes) {
        // Negative values are ruled out before the cast to size_t, which would turn them into huge
        // indexes.
        if (face < 0 || face >= static_cast<int>(faces.size()) || face > ZTGLPathExtrude::kExtrusion ||
            !faces[size_t(face)].isDict())
            continue;
        Dict surfaceDict = faces[size_t(face)].dict();
        surfaceDict.set("mDrawPrimitive",
                        face == ZTGLPathExtrude::kExtrusion ? kQuadsPrimitive : kTrianglesPrimitive);
        copied.push_back(
            MeshSurfaceDictionary::write(surfaceOfFace(extrusion, face), std::move(surfaceDict)));
    }
    // Skipped indexes leave no gap: a list of -1 and 0 gives one entry, at position 0.
    castDict.set("mSurfacesArray", std::move(copied));
    return castDict;
}
