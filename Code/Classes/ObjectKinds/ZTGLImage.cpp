/*
 * Builds and draws a flat rectangle that can take its size from its picture. With square corners
 * the mesh is a unit shape stretched by the size scale, so resizing needs no rebuild. With rounded
 * corners the mesh is in stage units: DrawFaces cancels the size scale, rebuilds the mesh if the
 * size has changed, draws, and puts the scale back. Selection drawing follows the same scaling but
 * does not rebuild.
 */
#include "ObjectKinds/ZTGLImage.h"

#include "ObjectKinds/RectangleMeshBuilder.h"
#include "Objects/MediaTexture.h"
#include "Objects/ObjectSprite.h"

#include <GL/gl.h>

ZTGLImage::ZTGLImage() : mGeometry(std::make_unique<RectangleMeshBuilder>()) {}

ZTGLImage::~ZTGLImage()
{
    mCanDraw = false;
}

bool ZTGLImage::initWithSpriteCastDict(ObjectSprite* sprite, const Dict& castDict)
{
    // While this is false, SetSlices and SetRadius store their values without building, so the
    // mesh is made once, at the end, from complete values.
    gEndMakeObject = false;
    static const QStringList englishFaceNames = {"Front", "Back"};
    if (!PrimitiveGeometry::initWithFaceNames(*this, sprite, castDict, englishFaceNames))
        return false;
    SetSmoothSurface(true);
    if (castDict.getBool("newObject")) {
        // These are half sizes: a new rectangle without a picture is 300 x 200.
        mSizeW2 = 150.0f;
        mSizeH2 = 100.0f;
        if (castDict.getBool("ResizeObjectFromImages"))
            ResizeObjectFromImages();
        // Every later frame takes its half sizes from the sprite's size values; a flat rectangle has no
        // depth to write.
        if (sprite) {
            sprite->SetTimeParameterTo(kSizeX, 2.0f * mSizeW2);
            sprite->SetTimeParameterTo(kSizeY, 2.0f * mSizeH2);
        }
    }
    gEndMakeObject = true;
    CreateLists();
    return true;
}

Dict ZTGLImage::GetCastDict() const
{
    Dict dict = ZTGLObject::GetCastDict();
    dict.set("className", QStringLiteral("ZTGLImage"));
    return dict;
}

void ZTGLImage::GetCastParameterFlags(CastParameterFlags& flags)
{
    PrimitiveGeometry::setParameterFlags(flags, {}, false);
}

bool ZTGLImage::CanMapFace(int face) const
{
    return face >= 0 && face < RectangleMeshBuilder::FaceCount;
}

bool ZTGLImage::AcceptsValuesOnPos(int indexOrTag) const
{
    return PrimitiveGeometry::acceptsValuesOnPos(indexOrTag, {}, false);
}

const QList<int>& ZTGLImage::Get3DParametersArray() const
{
    static const QList<int> kNone;
    return kNone;
}

void ZTGLImage::ApplyTransformation()
{
    mSizeD2 = 1.0f;
    ZTGLObject::ApplyTransformation();
}

void ZTGLImage::CreateLists()
{
    if (!gEndMakeObject)
        return;
    mGeometry.rebuildAllFaces(PrimitiveGeometry::inputsOf(*this, {}));
}

void ZTGLImage::SetSlices(int slices)
{
    ZTGLObject::SetSlices(slices);
    CreateLists();
}

void ZTGLImage::SetRadius(float radius)
{
    ZTGLObject::SetRadius(radius);
    CreateLists();
}

void ZTGLImage::ResizeObjectFromImages()
{
    // Each face with a picture overwrites the sizes of the one before, so the back face wins when
    // both have one. A front picture of 400 x 300 and a back one of 200 x 100 give half sizes 100
    // and 50.
    for (int f = RectangleMeshBuilder::Front; f < RectangleMeshBuilder::FaceCount; ++f) {
        const MediaTexture* texture = GetTexObjOfFaceOfTexture(f, 0);
        if (!texture)
            texture = GetTexObjOfFaceOfTexture(f, 1);
        if (!texture)
            continue;
        const QSize picture = texture->OriginalSize();
        // The division is done in floating point, so an odd width keeps its half: 301 pixels give
        // 150.5 and a full width of 301 again.
        mSizeW2 = static_cast<float>(picture.width()) / 2.0f;
        mSizeH2 = static_cast<float>(picture.height()) / 2.0f;
    }
}

bool ZTGLImage::hasRoundedCorners() const
{
    return RectangleMeshBuilder::hasRoundedCorners(PrimitiveGeometry::inputsOf(*this, {}));
}

bool ZTGLImage::UpdateGeometryForCurrentValues()
{
    // Square corners need no rebuild, as the size scale alone stretches them. The two remembered
    // sizes are then left as they were, so they can be out of date when corners become rounded;
    // the comparison below catches that on the next draw.
    if (!hasRoundedCorners())
        return false;
    const bool changed = mTimeParameters[kSizeX] != mParameter1 || mTimeParameters[kSizeY] != mParameter2;
    mParameter1 = mTimeParameters[kSizeX];
    mParameter2 = mTimeParameters[kSizeY];
    if (changed)
        CreateLists();
    return changed;
}

void ZTGLImage::DrawFaces()
{
    const bool rounded = hasRoundedCorners();
    // The caller's matrix already holds the size scale. With a half width of 150, scaling by 1/150
    // brings x back to stage units; otherwise the size would be applied twice.
    if (rounded)
        glScalef(1.0f / mSizeW2, 1.0f / mSizeH2, 1.0f);
    UpdateGeometryForCurrentValues();
    glNormal3f(0.0f, 0.0f, 1.0f);
    for (int face : {RectangleMeshBuilder::Front, RectangleMeshBuilder::Back})
        if (const FaceRecord* record = this->face(face); record && record->on) {
            MakeTextureForFace(face);
            mGeometry.drawFace(face, frontFace(), backFace(), record->mappedUnits);
        }
    // No matrix is pushed here, so the inverse scale has to be undone by hand for whatever is
    // drawn next with the same matrix.
    if (rounded)
        glScalef(mSizeW2, mSizeH2, 1.0f);
}

void ZTGLImage::DrawSelectedFaces(const QList<int>& faces)
{
    const bool rounded = hasRoundedCorners();
    if (rounded)
        glScalef(1.0f / mSizeW2, 1.0f / mSizeH2, 1.0f);
    glFrontFace(frontFace());
    glNormal3f(0.0f, 0.0f, 1.0f);
    for (int face : faces) {
        if (!GetMapOnFromFace(face))
            continue;
        mGeometry.drawFace(face, frontFace(), backFace(), {});
        DrawDiagonalsOfSelectedFaces(face);
    }
    if (rounded)
        glScalef(mSizeW2, mSizeH2, 1.0f);
}

// The diagonals span the unit square; with rounded corners they are drawn in the same stage units as
// the faces, so that the outline and its diagonals meet.
void ZTGLImage::DrawDiagonalsOfSelectedFaces(int face)
{
    // For a rounded rectangle of half sizes 150 and 100 the lines run to (150, 100), since
    // DrawSelectedFaces has cancelled the size scale by then. Calling this without that step would
    // stretch them twice.
    const float w = hasRoundedCorners() ? mSizeW2 : 1.0f;
    const float h = hasRoundedCorners() ? mSizeH2 : 1.0f;
    glPushMatrix();
    if (face == RectangleMeshBuilder::Back)
        glRotatef(180.0f, 0.0f, 1.0f, 0.0f);
    glBegin(GL_LINES);
    glVertex3f(-w, h, 0.0f);
    glVertex3f(w, -h, 0.0f);
    glVertex3f(-w, -h, 0.0f);
    glVertex3f(w, h, 0.0f);
    glEnd();
    glPopMatrix();
}
