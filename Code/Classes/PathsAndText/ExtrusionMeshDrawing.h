#pragma once

#include "PathsAndText/ExtrusionMesh.h"

#include <vector>

class ZTGLObject;

// Draws an extrusion mesh in the unit box from client arrays: the caps at z = +1 and z = -1 sharing
// their triangles, the walls between them. Used by every object made of extruded outlines (SVG outlines,
// 3D text); the caller sets the face's material and textures first.
class ExtrusionMeshDrawing
{
public:
    // The back cap winds the other way to face outward and mirrors its texture, so that it reads
    // correctly from behind.
    static void drawCap(const ExtrusionMesh& mesh, const std::vector<float>& texCoords,
                        const std::vector<int>& units, bool front, bool invertNormals);
    static void drawWalls(const ExtrusionMesh& mesh, const std::vector<int>& units);
    // The cap texture coordinates seen from behind: u mirrored.
    static std::vector<float> mirroredTexCoords(const std::vector<float>& front);
    // The texture units of `face` that are on and hold a texture.
    static std::vector<int> texturedUnits(const ZTGLObject& object, int face);
};
