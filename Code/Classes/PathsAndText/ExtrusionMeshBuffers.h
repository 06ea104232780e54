#pragma once

#include "Objects/PrimitiveFaceBuffers.h"
#include "PathsAndText/ExtrusionMesh.h"

#include <vector>

class ZTGLObject;

// The vertex buffers of an extrusion mesh in the unit box, shared by every object made of extruded outlines
// (SVG outlines, 3D text): the front cap at z = +1, the back cap at z = -1 on the front's triangles, and the
// walls between them. A changed mesh is uploaded on the next draw, since documents load with no context
// current. The caller sets the face's material and textures first.
class ExtrusionMeshBuffers
{
public:
    enum Part
    {
        kFrontCap = 0,
        kBackCap = 1,
        kWalls = 2
    };

    // The mesh was rebuilt: its buffers are filled again on the next draw.
    void meshChanged() { mNeedsUpload = true; }
    // Needs the context of the buffers current. The back cap winds the other way to face outward and
    // mirrors its texture, so that it reads correctly from behind.
    void draw(const ExtrusionMesh& mesh, int part, bool invertNormals, const std::vector<int>& textureUnits);

    // The arrays of one part as the buffers hold them, the back cap's texture mirrored; empty for another
    // part. Each part faces outward with the winding draw() gives it.
    static FaceMesh faceMesh(const ExtrusionMesh& mesh, int part);
    // Whether the part's outward side winds counter-clockwise.
    static bool facesCounterClockwise(const ExtrusionMesh& mesh, int part, bool invertNormals);
    // The texture units of `face` that are on and hold a texture.
    static std::vector<int> texturedUnits(const ZTGLObject& object, int face);

private:
    PrimitiveFaceBuffers mBuffers;
    bool mNeedsUpload = false;
};
