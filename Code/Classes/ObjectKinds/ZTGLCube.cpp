/*
 * Builds a box, sizes a new one from the pictures on its sides, and draws its faces and their
 * selection marks. The base class calls prepareFirstBuild while building is still held back, so
 * the mesh is made once, with the picture sizes already in place. Later changes of radius or
 * slices go through CreateLists, which replaces the whole mesh. Normal drawing binds each face's
 * texture first, while selection drawing uses the bare shape and adds diagonals.
 */
#include "ObjectKinds/ZTGLCube.h"

#include "ObjectKinds/CubeMeshBuilder.h"
#include "Objects/MediaTexture.h"
#include "Objects/ObjectSprite.h"

#include <GL/gl.h>

namespace {

// Every object of the kind shares one description.
const PrimitiveDescription& cubeDescription()
{
    static const PrimitiveDescription description{
        "ZTGLCube", {"Front", "Back", "Left", "Right", "Top", "Bottom", "Bevel"}, {}};
    return description;
}

} // namespace

ZTGLCube::ZTGLCube() : ZTGLPrimitive(std::make_unique<CubeMeshBuilder>(), cubeDescription()) {}

void ZTGLCube::prepareFirstBuild(ObjectSprite* sprite, const Dict& castDict)
{
    // Both flags are needed: an object read from a document is not new, and its stored size must
    // not be overwritten by the pictures' sizes.
    if (!castDict.getBool(QStringLiteral("newObject")) ||
        !castDict.getBool(QStringLiteral("ResizeObjectFromImages")))
        return;
    ResizeObjectFromImages();
    // Every later frame takes its half sizes from the sprite's size values, so the pictures'
    // proportions must be written there.
    if (sprite) {
        // The fields hold half sizes and the sprite holds full ones, hence the doubling: a half
        // width of 150 is written as 300.
        sprite->SetTimeParameterTo(kSizeX, 2.0f * mSizeW2);
        sprite->SetTimeParameterTo(kSizeY, 2.0f * mSizeH2);
        sprite->SetTimeParameterTo(kSizeZ, 2.0f * mSizeD2);
    }
}

void ZTGLCube::GetCastParameterFlags(CastParameterFlags& flags)
{
    PrimitiveGeometry::setParameterFlags(flags, {});
}

const QList<int>& ZTGLCube::Get3DParametersArray() const
{
    static const QList<int> kNone;
    return kNone;
}

// A drag of a texture's mapping area on a side is made relative to that side's size.
float ZTGLCube::IncrementParameterTo(int index, float delta)
{
    // Without a selected face and texture the change is passed on as it came.
    if (mTotSurfaces > 0 && mSelectedFace != -1 && mSelectedTexture != -1) {
        const bool sideFace =
            mSelectedFace == CubeMeshBuilder::Left || mSelectedFace == CubeMeshBuilder::Right;
        const bool capFace =
            mSelectedFace == CubeMeshBuilder::Top || mSelectedFace == CubeMeshBuilder::Bottom;
        float extent = 0.0f;
        // Indexes 0 and 6 run across the face, 1 and 7 up it. The left and right sides are as wide
        // as the box is deep, and the top and bottom are as high as it is deep. With mSizeW2 at
        // 100, a drag of 50 across the front becomes 50 / 200 = 0.25.
        if (index == 0 || index == 6)
            extent = 2.0f * (sideFace ? mSizeD2 : mSizeW2);
        else if (index == 1 || index == 7)
            extent = 2.0f * (capFace ? mSizeD2 : mSizeH2);
        // A side of zero extent leaves the change undivided, which avoids a division by zero.
        if (extent != 0.0f)
            delta /= extent;
    }
    return ZTGLObject::IncrementParameterTo(index, delta);
}

void ZTGLCube::CreateLists()
{
    if (!gEndMakeObject)
        return;
    mGeometry.rebuildAllFaces(PrimitiveGeometry::inputsOf(*this, {}));
}

void ZTGLCube::SetRadius(float radius)
{
    ZTGLObject::SetRadius(radius);
    CreateLists();
}

void ZTGLCube::ResizeObjectFromImages()
{
    // Going from the highest face down lets a lower face overwrite the sizes it shares. If the
    // right side's picture is 80 x 60 and the front's is 300 x 200, the right sets depth 40 and
    // height 30, then the front sets width 150 and height 100; depth stays 40.
    for (int f = CubeMeshBuilder::Bevel - 1; f >= 0; --f) {
        const MediaTexture* texture = GetTexObjOfFaceOfTexture(f, 0);
        // The second texture unit counts only when the first has no texture.
        if (!texture)
            texture = GetTexObjOfFaceOfTexture(f, 1);
        if (!texture)
            continue;
        const QSize picture = texture->OriginalSize();
        // The division is between integers, so a picture 301 pixels wide gives 150 and the box
        // ends up 300 wide.
        const float halfWidth = static_cast<float>(picture.width() / 2);
        const float halfHeight = static_cast<float>(picture.height() / 2);
        switch (f) {
        case CubeMeshBuilder::Front:
        case CubeMeshBuilder::Back:
            mSizeW2 = halfWidth;
            mSizeH2 = halfHeight;
            break;
        case CubeMeshBuilder::Left:
        case CubeMeshBuilder::Right:
            mSizeD2 = halfWidth;
            mSizeH2 = halfHeight;
            break;
        default:
            mSizeW2 = halfWidth;
            mSizeD2 = halfHeight;
        }
    }
}

void ZTGLCube::DrawFaces()
{
    if (GetMapOnFromFace(CubeMeshBuilder::Bevel)) {
        MakeTextureForFace(CubeMeshBuilder::Bevel);
        DrawFace(CubeMeshBuilder::Bevel);
    }
    for (int f = CubeMeshBuilder::Front; f < CubeMeshBuilder::Bevel; ++f)
        if (GetMapOnFromFace(f)) {
            MakeTextureForFace(f);
            DrawFace(f);
        }
}

void ZTGLCube::DrawFace(int face)
{
    if (const FaceRecord* record = this->face(face))
        mGeometry.drawFace(face, frontFace(), backFace(), record->mappedUnits);
}

void ZTGLCube::DrawSelectedFaces(const QList<int>& faces)
{
    glFrontFace(frontFace());
    glNormal3f(0.0f, 0.0f, frontNormalFace());
    for (int face : faces) {
        if (!GetMapOnFromFace(face))
            continue;
        // The empty list of units draws the shape without texture mapping.
        mGeometry.drawFace(face, frontFace(), backFace(), {});
        DrawDiagonalsOfSelectedFaces(face);
    }
}

void ZTGLCube::DrawDiagonalsOfSelectedFaces(int face)
{
    struct Turn
    {
        float degrees, x, y;
    };
    // Indexed by face number, so the entries must stay in the order of the faces. Each turn
    // carries the front's diagonals at z = 1 to its side: -90 degrees about y takes them to x =
    // -1, the left side.
    static constexpr Turn kTurns[] = {{0, 0, 0},   {180, 0, 1}, {-90, 0, 1}, {90, 0, 1},
                                      {-90, 1, 0}, {90, 1, 0},  {0, 0, 0}};
    if (face < 0 || face >= CubeMeshBuilder::FaceCount)
        return;
    const Turn& turn = kTurns[face];
    glPushMatrix();
    if (turn.degrees != 0.0f)
        glRotatef(turn.degrees, turn.x, turn.y, 0.0f);
    glBegin(GL_LINES);
    glVertex3f(-1.0f, 1.0f, 1.0f);
    glVertex3f(1.0f, -1.0f, 1.0f);
    glVertex3f(-1.0f, -1.0f, 1.0f);
    glVertex3f(1.0f, 1.0f, 1.0f);
    glEnd();
    glPopMatrix();
}
