/*
 * Draws the text's faces from its mesh buffers, skipping those not switched on; DrawFaces makes
 * each face's texture first, while DrawSelectedFaces draws without that step.
 */
#include "TextKinds/ZTGL3DText.h"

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
    mBuffers.draw(mMesh, face, mInvertNormals, ExtrusionMeshBuffers::texturedUnits(*this, face));
}

void ZTGL3DText::DrawSelectedFaces(const QList<int>& faces)
{
    for (int face : faces)
        if (GetMapOnFromFace(face))
            DrawFace(face);
}
