#include "PathsAndText/ZTGLPathExtrude.h"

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
    mBuffers.draw(mMesh, face, mInvertNormals, ExtrusionMeshBuffers::texturedUnits(*this, face));
}

void ZTGLPathExtrude::DrawSelectedFaces(const QList<int>& faces)
{
    for (int face : faces)
        if (GetMapOnFromFace(face))
            DrawFace(face);
}
