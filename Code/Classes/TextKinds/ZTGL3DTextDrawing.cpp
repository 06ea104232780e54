#include "PathsAndText/ExtrusionMeshDrawing.h"
#include "TextKinds/ZTGL3DText.h"

#include <GL/gl.h>

void ZTGL3DText::DrawFaces()
{
    for (int face : {kFront, kBack, kExtrusion})
        if (GetMapOnFromFace(face)) {
            MakeTextureForFace(face);
            DrawFace(face);
        }
}

void ZTGL3DText::DrawFace(int face)
{
    if (!mCanDraw)
        return;
    glEnableClientState(GL_VERTEX_ARRAY);
    drawFaceOfIndex(face);
    glDisableClientState(GL_VERTEX_ARRAY);
    glFrontFace(GL_CCW);
}

void ZTGL3DText::DrawSelectedFaces(const QList<int>& faces)
{
    for (int face : faces)
        if (GetMapOnFromFace(face))
            DrawFace(face);
}

void ZTGL3DText::drawFaceOfIndex(int face) const
{
    const std::vector<int> units = ExtrusionMeshDrawing::texturedUnits(*this, face);
    if (face == kFront)
        ExtrusionMeshDrawing::drawCap(mMesh, mMesh.capTexCoords(), units, true, mInvertNormals);
    else if (face == kBack)
        ExtrusionMeshDrawing::drawCap(mMesh, mBackTexCoords, units, false, mInvertNormals);
    else if (face == kExtrusion)
        ExtrusionMeshDrawing::drawWalls(mMesh, units);
}
