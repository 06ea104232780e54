/*
 * Draws one object for a frame of the animation with fixed-function OpenGL.
 * PlaceObjectAtSpriteTime multiplies the object's fade and volume into the global factors, applies
 * its transformation and render settings, has the faces drawn, and then lets the script draw and
 * adds the outline of a selected object. MakeTextureForFace sends the colour, material, texture
 * units and blending of one face. What a texture unit was last sent is remembered in
 * gTextureUnitStates so that equal state is not sent again, and code that changes a unit has to
 * keep that record true.
 */
#include "Objects/ZTGLObject.h"

#include "Objects/AnimationGlobals.h"
#include "Objects/CameraRecord.h"
#include "Objects/FaceArrays.h"
#include "Objects/FaceBlending.h"
#include "Objects/FaceMaterialState.h"
#include "Objects/FrameDrawingGlobals.h"
#include "Objects/MediaTexture.h"
#include "Objects/ObjectServices.h"
#include "Objects/ObjectSprite.h"
#include "Objects/SameFloatBits.h"
#include "Objects/TextureUnitState.h"

#include <GL/gl.h>
#include <GL/glext.h>

#include <algorithm>
#include <cstring>

namespace {

// A unit the face holds no texture on, already disabled, needs no call at all, not even its activation.
bool faceLeavesTextureUnitAsItIs(int unit, const TextureSlot& texSlot)
{
    // A target of -1 records that the unit has no texture target enabled. A slot whose texture is
    // switched off counts as holding none.
    const bool holdsTexture = texSlot.texture && texSlot.on;
    return !holdsTexture && gTextureUnitStates[static_cast<size_t>(unit)].target == -1;
}

// While one object's faces draw, the state they share is sent once; it is let go however the drawing ends.
class ObjectFacesSharingScope
{
public:
    // Opened in a block around DrawFaces or DrawSelectedFaces; the destructor ends the two in
    // reverse order.
    ObjectFacesSharingScope()
    {
        FaceMaterialState::beginObjectFaces();
        FaceArrays::beginObjectFaces();
    }
    ~ObjectFacesSharingScope()
    {
        FaceArrays::endObjectFaces();
        FaceMaterialState::endObjectFaces();
    }
    // A copy would end the sharing a second time.
    ObjectFacesSharingScope(const ObjectFacesSharingScope&) = delete;
    ObjectFacesSharingScope& operator=(const ObjectFacesSharingScope&) = delete;
};

} // namespace

void ZTGLObject::PlaceObjectAtSpriteTime(const SpriteValueTables* tables, int frame)
{
    // Returns before the global factors are touched, so an object turned away here leaves them as
    // they were.
    if (!mCanDraw || !tables || mPositionLink.outOfLink())
        return;
    // Multiplied in, not assigned: an inherited fade of 0.5 and an own value of 50 give 0.25. A
    // fade value of 100 and a volume value of 255 leave the factors unchanged.
    gFadeFactor *= mTimeParameters[kFade] / 100.0f;
    gVolumeFactor *= mTimeParameters[kVolume] / 255.0f;
    // Comes before the check below, so the transformation is in place even for a folder that is
    // not shown itself.
    ApplyTransformation();
    if (!CheckShowSelectedSpriteOnly())
        return;
    applyRenderSettings();
    drawFacesInObjectPolygonMode();
    if (mBoundingBoxFolder) {
        // Read back from OpenGL after ApplyTransformation, so the matrix handed to the box
        // includes the object's own placement.
        double modelView[16];
        glGetDoublev(GL_MODELVIEW_MATRIX, modelView);
        MakeBoundingBox(modelView);
    }
    // The faces' textures are let go before the script draws, so it does not start with them
    // bound.
    ResetTex();
    if (mCastScript)
        mCastScript->PlaceObjectWithSpriteCodeAndTime(tables, frame);
    // The selection's outline is the editor's, not the animation's: exported frames leave it out.
    if ((mSelected || mSelectedMulti) && !gIsExporting)
        DrawStrokeLines();
}

void ZTGLObject::applyRenderSettings()
{
    if (mReceiveLights)
        glEnable(GL_LIGHTING);
    else
        glDisable(GL_LIGHTING);
    // The depth test goes off when the object does without it, or while camera index 8 draws and
    // the flag in that record is unset. The array pointer is tested before it is indexed.
    const bool cameraWithoutDepth = gDrawCameraIndex == 8 && gCurrentCameras && !gCurrentCameras[8].de;
    if (!mDepth || cameraWithoutDepth)
        glDisable(GL_DEPTH_TEST);
    else
        glEnable(GL_DEPTH_TEST);
    // With culling on, OpenGL drops the faces on the culled side, and the inside would not be
    // seen.
    if (mShowInternalFaces)
        glDisable(GL_CULL_FACE);
    else
        glEnable(GL_CULL_FACE);
    glShadeModel(mShadeModel);
    glLineWidth(gWireframeLineWidth);
}

// An object drawn in lines while the program draws filled switches the program to lines for its faces
// only, so that faces set no materials or textures meanwhile.
void ZTGLObject::drawFacesInObjectPolygonMode()
{
    // Kept to put the mode back afterwards. gPolygonMode is changed along with OpenGL's own mode
    // because MakeTextureForFace decides by it; when the program already draws in lines, nothing
    // is switched.
    const unsigned programMode = gPolygonMode;
    if (programMode == GL_FILL && static_cast<unsigned>(mWireFrame) == GL_LINE) {
        gPolygonMode = GL_LINE;
        glPolygonMode(GL_FRONT_AND_BACK, GL_LINE);
    }
    {
        // The inner block ends the sharing before the blending and the polygon mode are restored.
        const ObjectFacesSharingScope sharing;
        DrawFaces();
    }
    FaceBlending::restore();
    if (gPolygonMode != programMode) {
        gPolygonMode = programMode;
        glPolygonMode(GL_FRONT_AND_BACK, programMode);
    }
}

// Tells whether the object may draw while only selected sprites are shown, and records the answer
// in its flag. An object also draws when the first of its ancestor folders did, so a selection
// passes down level by level. That folder has to be placed before its contents, or its flag would
// be from an earlier pass.
bool ZTGLObject::CheckShowSelectedSpriteOnly()
{
    mShowSelectedSpriteOnlyHasDrawn = true;
    if (!ObjectServices::current().showSelectedSpriteOnly() || mSelected || mSelectedMulti)
        return true;
    const std::vector<ObjectSprite*> folders =
        mSprite ? mSprite->ancestorSprites() : std::vector<ObjectSprite*>();
    // An object with no sprite or no ancestors has no parent to follow, and stays hidden unless it
    // is selected.
    const ZTGLObject* parent = folders.empty() ? nullptr : folders.front()->castObject();
    if (parent && parent->showSelectedSpriteOnlyHasDrawn())
        return true;
    // A hidden folder still sizes what it holds, as its own drawing would have.
    if (mSprite && mSprite->spriteKind() == kCastKindGroup)
        glScalef(mTimeParameters[kSizeX] / 100.0f, mTimeParameters[kSizeY] / 100.0f,
                 mTimeParameters[kSizeZ] / 100.0f);
    mShowSelectedSpriteOnlyHasDrawn = false;
    return false;
}

void ZTGLObject::MakeTextureForFace(int f)
{
    if (!isFaceInRange(f))
        return;
    const FaceRecord& record = mFaces[static_cast<size_t>(f)];
    // The inherited fade weakens the face's alpha: 0.8 under a fade of 0.5 is sent as 0.4, while
    // the record keeps its 0.8.
    const float alpha = record.colour.a * gFadeFactor;
    glColor4f(record.colour.r, record.colour.g, record.colour.b, alpha);
    // Names the face for OpenGL's selection mode: face 3 gets 3000.
    if (mDetectClickedFaceFlag)
        glLoadName(static_cast<GLuint>(f) * 1000u);
    // Lines take neither material nor textures, but the movies still get their volume, which is
    // otherwise set in applyTextureUnit.
    if (gPolygonMode == GL_LINE) {
        FaceBlending::applyForFace(false);
        updateMoviesVolume(record);
        return;
    }
    applyMaterial(record);
    // The smallest of three limits: what the object allows, what the face has slots for, and what
    // TextureUnitCount() reports.
    const int units = std::min({mMaxTextureUnits, record.slots.count(), TextureUnitCount()});
    int activeUnit = -1;
    for (int unit = 0; unit < units; ++unit) {
        if (faceLeavesTextureUnitAsItIs(unit, record.slots[unit]))
            continue;
        glActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(unit));
        activeUnit = unit;
        applyTextureUnit(unit, record, record.slots[unit]);
    }
    // The last unit is left active, as when every unit was visited: code drawing after the face may set
    // texture state on whichever unit is active.
    if (units > 0 && activeUnit != units - 1)
        glActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(units - 1));
    // Decided last, from the faded alpha and not the stored one, so a face that is opaque by
    // itself is judged by how it looks in this frame.
    FaceBlending::applyForFace(FaceBlending::coversWhatIsBehind(record, alpha, units));
}

void ZTGLObject::updateMoviesVolume(const FaceRecord& record)
{
    // Units are checked against the slot count, since a listed unit beyond it would read outside
    // the slots.
    for (int unit : record.mappedUnits) {
        if (unit < 0 || unit >= record.slots.count())
            continue;
        const TextureSlot& texSlot = record.slots[unit];
        if (texSlot.on && texSlot.textureKind() == MediaTexture::kMovie)
            texSlot.texture->SetMediaVolume(static_cast<int>(gVolumeFactor));
    }
}

void ZTGLObject::applyMaterial(const FaceRecord& record)
{
    FaceMaterialState::apply(record);
}

// Expects the unit to be active already, as MakeTextureForFace makes it. The order matters: the
// target is enabled before the texture is bound, and the texture is bound before wrap and
// sampling, which act on the bound texture.
void ZTGLObject::applyTextureUnit(int unit, const FaceRecord& record, const TextureSlot& texSlot)
{
    TextureUnitState& state = gTextureUnitStates[static_cast<size_t>(unit)];
    MediaTexture* texture = texSlot.texture;
    if (!texture || !texSlot.on) {
        if (state.target != -1) {
            glDisable(GL_TEXTURE_2D);
            glDisable(GL_TEXTURE_RECTANGLE);
            state.target = -1;
            state.texture = 0;
        }
        return;
    }
    const int target = static_cast<int>(texture->texTarget());
    if (state.target != target) {
        // With no target recorded, the other kind is switched off; otherwise the recorded one is.
        // OpenGL prefers the rectangle target when both are enabled, so a leftover would hide a 2D
        // texture.
        if (state.target == -1)
            glDisable(target == GL_TEXTURE_2D ? GL_TEXTURE_RECTANGLE : GL_TEXTURE_2D);
        else
            glDisable(static_cast<GLenum>(state.target));
        state.target = target;
        // The name bound to the old target says nothing about the new one, so 0 forces the bind
        // below.
        state.texture = 0;
        glEnable(static_cast<GLenum>(target));
    }
    texture->prepareForDrawing();
    // Faces of one object mostly show one texture: it stays bound from one to the next.
    const unsigned name = texture->texBind();
    // Name 0 is bound every time, because 0 in the record also stands for no known binding.
    if (name == 0 || state.texture != name) {
        glBindTexture(static_cast<GLenum>(target), name);
        state.texture = name;
    }
    // Wrap belongs to the texture object and not to the unit, so it is compared with the texture's
    // own value.
    if (texture->texWrap() != texSlot.wrap) {
        state.wrap = texSlot.wrap;
        texture->ApplyWrap(texSlot.wrap);
    }
    // With projection 1 OpenGL generates the texture coordinates. That switch belongs to the unit
    // and is sent only when it changes.
    if (state.projection != static_cast<int>(texSlot.projection)) {
        state.projection = static_cast<int>(texSlot.projection);
        if (texSlot.projection == 1) {
            glEnable(GL_TEXTURE_GEN_S);
            glEnable(GL_TEXTURE_GEN_T);
        } else {
            glDisable(GL_TEXTURE_GEN_S);
            glDisable(GL_TEXTURE_GEN_T);
        }
    }
    applyEnvironment(unit, texSlot);
    if (texture->texKind() == MediaTexture::kMovie) {
        texture->updateMovieTexture();
        texture->SetMediaVolume(static_cast<int>(gVolumeFactor));
    } else {
        // Rectangle textures have no mipmaps; planes and cubes show their images unfiltered by distance.
        const int kind = mSprite ? mSprite->spriteKind() : -1;
        const bool linear = target != GL_TEXTURE_2D || kind == kCastKindRectangle || kind == kCastKindCube;
        texture->ApplyFaceSampling(&record.colour.r, linear ? GL_LINEAR : GL_LINEAR_MIPMAP_NEAREST);
    }
    applyTextureMatrix(unit, texSlot);
}

// The combine mode interpolates: texture x a + previous x (1 - a), a being the slot's opacity times the
// fade inherited down the tree.
void ZTGLObject::applyEnvironment(int unit, const TextureSlot& texSlot)
{
    TextureUnitState& state = gTextureUnitStates[static_cast<size_t>(unit)];
    const bool changed = state.environment != texSlot.environment;
    if (changed) {
        state.environment = texSlot.environment;
        glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, texSlot.environment);
    }
    if (texSlot.environment != GL_COMBINE)
        return;
    // These settings stay with the unit, so they are sent only when the mode changes. The third
    // source makes the alpha of the constant colour the weight.
    if (changed) {
        glTexEnvi(GL_TEXTURE_ENV, GL_COMBINE_RGB, GL_INTERPOLATE);
        glTexEnvi(GL_TEXTURE_ENV, GL_SRC0_RGB, GL_TEXTURE0 + unit);
        glTexEnvi(GL_TEXTURE_ENV, GL_OPERAND0_RGB, GL_SRC_COLOR);
        glTexEnvi(GL_TEXTURE_ENV, GL_SRC1_RGB, GL_PREVIOUS);
        glTexEnvi(GL_TEXTURE_ENV, GL_OPERAND1_RGB, GL_SRC_COLOR);
        glTexEnvi(GL_TEXTURE_ENV, GL_SRC2_RGB, GL_CONSTANT);
        glTexEnvi(GL_TEXTURE_ENV, GL_OPERAND2_RGB, GL_SRC_ALPHA);
    }
    // The object's blend colour stays as stored; only the colour sent carries this frame's weight.
    const float colour[4] = {mBlendColor.r, mBlendColor.g, mBlendColor.b, texSlot.opacity * gFadeFactor};
    // An opacity of 0.5 under a fade of 0.5 gives a weight of 0.25: a quarter texture and three
    // quarters previous colour. Until a first colour has been sent, the record holds nothing to
    // compare with.
    if (state.environmentColorKnown && sameFloatBits(state.environmentColor, colour, 4))
        return;
    glTexEnvfv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_COLOR, colour);
    std::memcpy(state.environmentColor, colour, sizeof colour);
    state.environmentColorKnown = true;
}

void ZTGLObject::applyTextureMatrix(int unit, const TextureSlot& texSlot)
{
    TextureUnitState& state = gTextureUnitStates[static_cast<size_t>(unit)];
    float offsetX = texSlot.textureOffset[0];
    float offsetY = texSlot.textureOffset[1];
    // The animated offsets are in hundredths and count backwards: 25 shifts by -0.25. Slots with
    // projection 1 take only their stored offset.
    if (texSlot.projection != 1) {
        offsetX += mTimeParameters[kTexOffsetX] * -0.01f;
        offsetY += mTimeParameters[kTexOffsetY] * -0.01f;
    }
    const float scaleX = texSlot.textureScale[0];
    const float scaleY = texSlot.textureScale[1];
    if (state.scale[0] == scaleX && state.scale[1] == scaleY && state.angle == texSlot.angle &&
        state.offset[0] == offsetX && state.offset[1] == offsetY)
        return;
    // OpenGL applies the last call to the coordinates first: they are offset, turned about the
    // point at half the scale, then scaled. With a scale of 2 the pivot lies at 1.0.
    glMatrixMode(GL_TEXTURE);
    glLoadIdentity();
    glScalef(scaleX, scaleY, 1.0f);
    if (texSlot.angle != 0.0f) {
        glTranslatef(0.5f * scaleX, 0.5f * scaleY, 0.0f);
        glRotatef(texSlot.angle, 0.0f, 0.0f, 1.0f);
        glTranslatef(-0.5f * scaleX, -0.5f * scaleY, 0.0f);
    }
    glTranslatef(offsetX, offsetY, 0.0f);
    glMatrixMode(GL_MODELVIEW);
    state.scale[0] = scaleX;
    state.scale[1] = scaleY;
    state.angle = texSlot.angle;
    state.offset[0] = offsetX;
    state.offset[1] = offsetY;
}

void ZTGLObject::ResetTex()
{
    // By now drawFacesInObjectPolygonMode has put the program's mode back, so it is that mode
    // which counts and not the object's own.
    if (gPolygonMode != GL_FILL)
        return;
    for (int unit = 0; unit < TextureUnitCount(); ++unit) {
        TextureUnitState& state = gTextureUnitStates[static_cast<size_t>(unit)];
        if (state.target == -1)
            continue;
        glActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(unit));
        glBindTexture(static_cast<GLenum>(state.target), 0);
        glDisable(static_cast<GLenum>(state.target));
        // The environment, projection and matrix entries stay, as OpenGL keeps those settings too.
        state.target = -1;
        state.texture = 0;
    }
    glActiveTexture(GL_TEXTURE0);
}

void ZTGLObject::DrawStrokeLines()
{
    // With lighting on, the stroke colour would not show as it is.
    glDisable(GL_LIGHTING);
    glEnable(GL_DEPTH_TEST);
    glShadeModel(GL_SMOOTH);
    if (mStrokeColor)
        glColor4fv(mStrokeColor);
    ObjectServices& services = ObjectServices::current();
    const QList<int> selectedFaces = services.selectedSurfaceRowsOf(mSprite);
    if (!selectedFaces.isEmpty()) {
        glLineWidth(1.0f);
        glPolygonMode(GL_FRONT_AND_BACK, GL_LINE);
        {
            const ObjectFacesSharingScope sharing;
            DrawSelectedFaces(selectedFaces);
        }
        // Only OpenGL was switched to lines here; gPolygonMode still holds the mode to return to.
        glPolygonMode(GL_FRONT_AND_BACK, gPolygonMode);
    }
    DrawBoundingBoxObjectList();
    const float* p = mTimeParameters.data();
    // Anchor percentages map to the box from -1 to 1: 0 gives -1, 50 gives 0 and 100 gives 1.
    const float anchor[3] = {(p[kAnchorX] - 50.0f) / 50.0f, (p[kAnchorX + 1] - 50.0f) / 50.0f,
                             (p[kAnchorX + 2] - 50.0f) / 50.0f};
    if (services.showAnchorPoint()) {
        const float blue[4] = {0.0f, 0.6f, 1.0f, 1.0f};
        drawPoint(blue, anchor[0], anchor[1], anchor[2]);
    }
    if (services.showCenterPoint()) {
        const float orange[4] = {1.0f, 0.6f, 0.0f, 1.0f};
        // A zero size is replaced by 1 to avoid dividing by zero. The division brings the rotation
        // centre to the box's units: 30 with a size value of 60 gives 0.5, to which the anchor is
        // added.
        const float w = mSizeW2 != 0.0f ? mSizeW2 : 1.0f;
        const float h = mSizeH2 != 0.0f ? mSizeH2 : 1.0f;
        const float d = mSizeD2 != 0.0f ? mSizeD2 : 1.0f;
        drawPoint(orange, p[kRotationCentreX] / w + anchor[0], p[kRotationCentreX + 1] / h + anchor[1],
                  p[kRotationCentreX + 2] / d + anchor[2]);
    }
}

void ZTGLObject::drawPoint(const float* colour, float x, float y, float z)
{
    // Without the depth test the point shows through the object's faces. The test stays off on
    // return; applyRenderSettings sets it for the next object drawn.
    glDisable(GL_DEPTH_TEST);
    glPointSize(8.0f);
    glColor4fv(colour);
    glBegin(GL_POINTS);
    glVertex3f(x, y, z);
    glEnd();
}

void ZTGLObject::DrawBoundingBoxObjectList()
{
    // Draws the twelve edges of the box from -1 to 1: a loop of four at each end in z, then four
    // lines that join the corners.
    glLineWidth(1.5f);
    for (float z : {1.0f, -1.0f}) {
        glBegin(GL_LINE_LOOP);
        glVertex3f(-1.0f, 1.0f, z);
        glVertex3f(-1.0f, -1.0f, z);
        glVertex3f(1.0f, -1.0f, z);
        glVertex3f(1.0f, 1.0f, z);
        glEnd();
    }
    glBegin(GL_LINES);
    for (float x : {-1.0f, 1.0f}) {
        for (float y : {-1.0f, 1.0f}) {
            glVertex3f(x, y, 1.0f);
            glVertex3f(x, y, -1.0f);
        }
    }
    glEnd();
}
