/*
 * Turns a sprite's animated values into the state of one OpenGL light and draws the light's paths,
 * cone and icons on the stage. In a frame the position step reads source and target from the
 * tables and adds the contribution of followed sprites; the second step derives the direction from
 * them, sends the light and, when it is selected, draws its paths. mRecord keeps the positions as
 * the tables give them, while mSourcePos and mTargetPos hold the followed ones used for lighting
 * and drawing. DrawIcons relies on window positions that DrawPathsAndTime stores, so that has to
 * run before it.
 */
#include "Objects/ZTGLLight.h"

#include "Objects/AnimationGlobals.h"
#include "Objects/CameraLightServices.h"
#include "Objects/CameraModelView.h"
#include "Objects/FrameDrawingGlobals.h"
#include "Objects/LinkedPointProvider.h"
#include "Objects/ObjectServices.h"
#include "Objects/ObjectSprite.h"
#include "Objects/StageDrag.h"
#include "Objects/StageIcon.h"
#include "Objects/VectorMath.h"

#include <QOpenGLContext>

#include <GL/gl.h>
#include <GL/glext.h>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

constexpr float kRadiansToDegrees = 57.29578f;

// Tests the colour groups from the highest start down, so each start also ends the group below it:
// 40 is under 42 but not under 38 and gives diffuse[2]. The parameter must lie in 34 to 45, as the
// index is not checked.
float* colourComponent(LightRecord& record, int parameter)
{
    if (parameter >= ZTGLLight::kSpecularR)
        return &record.specular[parameter - ZTGLLight::kSpecularR];
    if (parameter >= ZTGLLight::kDiffuseR)
        return &record.diffuse[parameter - ZTGLLight::kDiffuseR];
    return &record.ambient[parameter - ZTGLLight::kAmbientR];
}

bool windowPointOf(const float* p, const double* modelview, const double* projection, const int* viewport,
                   double* window)
{
    const double point[3] = {p[0], p[1], p[2]};
    return projectPoint(point, modelview, projection, viewport, window);
}

} // namespace

// The callbacks capture this, so the link pair is tied to this very object. The sprite is fetched
// through a callback because mSprite is not yet set when the pair is built.
ZTGLLight::ZTGLLight()
    : mAimedLinks([this] { return mSprite; },
                  [](AimedLinkPair::End end, ObjectSprite* sprite) {
                      const int field =
                          end == AimedLinkPair::kAimEnd ? kTagSourceLinkField : kTagTargetLinkField;
                      CameraLightServices::current().SetLightSpriteLinkOutletsToField(sprite, field);
                  },
                  [this](ObjectSprite* sprite) { return followingClosesLoop(sprite); })
{
}

// The light must be switched off before its handle is given back, because SetLigthOnOff finds the
// OpenGL number through that handle. Afterwards the number could no longer be looked up and the
// light would stay enabled.
ZTGLLight::~ZTGLLight()
{
    mCanDraw = false;
    mAimedLinks.unlinkAll();
    SetLigthOnOff(false);
    if (mLightHandle)
        OpenGLLightAllocator::shared().UnregisterObjectLight(*mLightHandle);
}

// ---- Life cycle and dictionaries ----

bool ZTGLLight::initWithSpriteCastDict(ObjectSprite* sprite, const Dict& castDict)
{
    Dict dict = castDict;
    dict.set("mTotSurfaces", 0);
    // A repeated initialisation keeps the handle it has, so one object doesn't occupy two
    // registrations.
    if (!mLightHandle)
        mLightHandle = OpenGLLightAllocator::shared().RegisterObjectLight();
    if (!ZTGLObject::initWithSpriteCastDict(sprite, dict))
        return false;
    // The record is reset before setKind, which writes the kind and the w components into it; the
    // other order would wipe them.
    mRecord = LightRecord();
    setKind(dict.contains("kind") ? dict.getInt("kind") : kDirectional);
    mAimedLinks.readStoredIndexes(dict);
    // Lit once its sprite plays: a light lit from its creation would shine with the values of no frame.
    mSwitchedOn = true;
    return true;
}

void ZTGLLight::GetCastParameterFlags(CastParameterFlags& flags)
{
    flags.fill(0);
    for (int i = kSourceX; i <= kLastLightParameter; ++i)
        flags[i] = 1;
}

bool ZTGLLight::AcceptsValuesOnPos(int indexOrTag) const
{
    return indexOrTag >= kSourceX && indexOrTag <= kLastLightParameter;
}

Dict ZTGLLight::GetCastDict() const
{
    Dict dict = ZTGLObject::GetCastDict();
    dict.set("className", "ZTGLLight");
    dict.set("kind", mStoredKind);
    mAimedLinks.writeCastKeys(dict);
    return dict;
}

Dict ZTGLLight::GetUndoCastDictWithKeys(const QStringList& keys) const
{
    Dict dict = ZTGLObject::GetUndoCastDictWithKeys(keys);
    dict.set("className", "ZTGLLight");
    if (keys.contains("kind"))
        dict.set("kind", mStoredKind);
    mAimedLinks.writeUndoKeys(dict, keys);
    return dict;
}

void ZTGLLight::SetUndoCastDictWithDict(const Dict& undoDict)
{
    ZTGLObject::SetUndoCastDictWithDict(undoDict);
    // Dictionaries written for another class restore just the base part, since their keys need not
    // mean the same here.
    if (undoDict.getString("className") != QLatin1String("ZTGLLight"))
        return;
    if (undoDict.contains("kind"))
        setKind(undoDict.getInt("kind"));
    mAimedLinks.restoreUndoKeys(undoDict);
}

// ---- Links ----

bool ZTGLLight::LinkSourceToSprite(ObjectSprite* sprite)
{
    return mAimedLinks.linkUnlessLoop(AimedLinkPair::kAimEnd, sprite);
}

bool ZTGLLight::LinkTargetToSprite(ObjectSprite* sprite)
{
    return mAimedLinks.linkUnlessLoop(AimedLinkPair::kTargetEnd, sprite);
}

QString ZTGLLight::GetSourceLinkedSpriteName() const
{
    return mAimedLinks.spriteName(AimedLinkPair::kAimEnd);
}

QString ZTGLLight::GetTargetLinkedSpriteName() const
{
    return mAimedLinks.spriteName(AimedLinkPair::kTargetEnd);
}

void ZTGLLight::LinkMeToSpritesWithDict(const HierarchicalIndex* index)
{
    ZTGLObject::LinkMeToSpritesWithDict(index);
    mAimedLinks.relinkStored();
}

void ZTGLLight::RemoveAllLinksToMe(ObjectSprite* sprite)
{
    ZTGLObject::RemoveAllLinksToMe(sprite);
    mAimedLinks.unlinkSprite(sprite);
}

// ---- Parameters ----

void ZTGLLight::setKind(int kind)
{
    mStoredKind = kind;
    mRecord.kind = LightRecord::litKindOf(kind);
    // OpenGL reads w = 0 in a light position as a direction to an infinitely distant light and w =
    // 1 as a place in the scene. mSourcePos is sent with this w for a spot, so a change of kind
    // has to refresh it.
    const float w = mRecord.kind != kDirectional ? 1.0f : 0.0f;
    mSourcePos[3] = mRecord.direction[3] = mRecord.position[3] = w;
}

// Colours arrive in percent and are stored as fractions, so 50 becomes 0.5; GetTimeParameter
// multiplies by 100 on the way back. Only the record changes here: mSourcePos and mTargetPos keep
// their values until the next position step, which also overwrites the record from the tables.
void ZTGLLight::SetTimeParameterTo(int tag, float value)
{
    if (tag >= kSourceX && tag < kTargetX) {
        mRecord.position[tag - kSourceX] = value;
    } else if (tag >= kTargetX && tag < kSpotAngle) {
        mRecord.target[tag - kTargetX] = value;
    } else if (tag == kSpotAngle) {
        mRecord.spotAngle = value;
    } else if (tag == kFocus) {
        mRecord.focus = value;
    } else if (tag == kDecay) {
        mRecord.decay = value;
    } else if (tag >= kAmbientR && tag <= kLastLightParameter) {
        *colourComponent(mRecord, tag) = static_cast<float>(value * 0.01);
    } else if (tag == kTagKind) {
        setKind(static_cast<int>(value));
    } else {
        ZTGLObject::SetTimeParameterTo(tag, value);
    }
}

float ZTGLLight::GetTimeParameter(int tag) const
{
    if (tag >= kSourceX && tag < kTargetX)
        return mRecord.position[tag - kSourceX];
    if (tag >= kTargetX && tag < kSpotAngle)
        return mRecord.target[tag - kTargetX];
    if (tag == kSpotAngle)
        return mRecord.spotAngle;
    if (tag == kFocus)
        return mRecord.focus;
    if (tag == kDecay)
        return mRecord.decay;
    if (tag >= kAmbientR && tag <= kLastLightParameter)
        return *colourComponent(const_cast<LightRecord&>(mRecord), tag) * 100.0f;
    // Answers with the kind the light is shown as, which can differ from the stored one that goes
    // into the dictionaries.
    if (tag == kTagKind)
        return static_cast<float>(mRecord.kind);
    return ZTGLObject::GetTimeParameter(tag);
}

float ZTGLLight::GetMax(int parameter) const
{
    if (parameter != kSpotAngle)
        return 0.0f;
    return mRecord.kind == kSpot ? 180.0f : 360.0f;
}

// OpenGL accepts a cut-off from 0 to 90 degrees or exactly 180, which means no cone. It counts
// from the axis, hence the half: a spot angle of 60 gives 30, and 200 gives 100, clamped to 90.
float ZTGLLight::spotCutoff() const
{
    if (mRecord.kind == kDirectional || mRecord.kind == kPoint)
        return 180.0f;
    return std::clamp(0.5f * mRecord.spotAngle, 0.0f, 90.0f);
}

// ---- Switching ----

std::optional<int> ZTGLLight::lightNumber() const
{
    return mLightHandle ? OpenGLLightAllocator::shared().ObjectLightNumber(*mLightHandle) : std::nullopt;
}

// OpenGL is left untouched without a light number or a current context; the flags are still kept
// by the callers and take effect at a later call. Both the check box and the running media are
// needed for the light to burn.
void ZTGLLight::applySwitch()
{
    const auto number = lightNumber();
    if (!number || !QOpenGLContext::currentContext())
        return;
    if (mSwitchedOn && mCastMediaIsAnimating)
        glEnable(GL_LIGHT0 + *number);
    else
        glDisable(GL_LIGHT0 + *number);
}

void ZTGLLight::SetLigthOnOff(bool on)
{
    mSwitchedOn = on;
    applySwitch();
    if (!gFullScreen && gOtherStageViewsNeedLights)
        gOtherStageViewsNeedLights();
}

void ZTGLLight::StartMedia(int mode)
{
    mCastMediaIsAnimating = true;
    applySwitch();
    if (ZTGLObject* script = GetCastScript())
        script->StartMedia(mode);
}

void ZTGLLight::StopMedia()
{
    mCastMediaIsAnimating = false;
    // Passes the switch its own value: the check box state stays, the light goes out because the
    // media no longer runs, and the other stage views are notified, which applySwitch alone would
    // not do.
    SetLigthOnOff(mSwitchedOn);
}

// ---- Frame ----

void ZTGLLight::PlaceObjectWithSpriteCodeAndTime(const SpriteValueTables* tables, int frame)
{
    if (!mSwitchedOn)
        return;
    // The positions come first, because the next call computes the direction from mSourcePos and
    // mTargetPos.
    CalculatePositionAtSpriteTime(tables, frame);
    PlaceObjectAtSpriteTime(tables, frame);
}

void ZTGLLight::addLinkedPoint(AimedLinkPair::End end, int globalFrame, float* point, bool held) const
{
    mAimedLinks.addLinkedPoint(end, globalFrame, static_cast<int>(mTimeParameters[kLinkOffset]), point, held);
}

void ZTGLLight::CalculatePositionAtSpriteTime(const SpriteValueTables* tables, int frame)
{
    // An unchanged frame is normally skipped. With mDetectClickOnPoint set the values are
    // recomputed regardless of the frame and of mCanDraw; that path bypasses this test for null
    // tables, so the test below is needed as well.
    if (!mDetectClickOnPoint && (frame == mSpriteTime || !mCanDraw || !tables))
        return;
    if (!tables)
        return;
    mSpriteTime = frame;
    for (int i = 0; i < 3; ++i)
        mRecord.position[i] = mSourcePos[i] = (*tables)[kSourceX + i].valueAtFrame(frame);
    // The tables are read with the sprite's own frame, the link with the global playback time.
    // Just mSourcePos is passed on, so the record's position remains the animated value without
    // the followed sprite.
    addLinkedPoint(AimedLinkPair::kAimEnd, gPlayBackTime, mSourcePos,
                   mAimedLinks.held(AimedLinkPair::kAimEnd));
    for (int i = 0; i < 3; ++i)
        mRecord.target[i] = mTargetPos[i] = (*tables)[kTargetX + i].valueAtFrame(frame);
    addLinkedPoint(AimedLinkPair::kTargetEnd, gPlayBackTime, mTargetPos,
                   mAimedLinks.held(AimedLinkPair::kTargetEnd));
}

void ZTGLLight::PlaceObjectAtSpriteTime(const SpriteValueTables* tables, int frame)
{
    if (!tables)
        return;
    mRecord.spotAngle = (*tables)[kSpotAngle].valueAtFrame(frame);
    mRecord.focus = (*tables)[kFocus].valueAtFrame(frame);
    mRecord.decay = (*tables)[kDecay].valueAtFrame(frame);
    for (int p = kAmbientR; p <= kLastLightParameter; ++p)
        *colourComponent(mRecord, p) = (*tables)[p].valueAtFrame(frame) * 0.01f;
    // The two calls take the points in opposite order: OpenGL wants the direction towards the
    // light for a directional one, but the direction in which it shines for a spot. A point light
    // has neither, so its direction is left as it was.
    if (mRecord.kind == kDirectional)
        Vec3DirectionNormalized(mSourcePos, mTargetPos, mRecord.direction);
    else if (mRecord.kind != kPoint)
        Vec3DirectionNormalized(mTargetPos, mSourcePos, mRecord.direction);
    if (const auto number = lightNumber(); number && QOpenGLContext::currentContext())
        sendToOpenGL(*number);
    // Matrices, paths and the script's placement below are skipped without a context, while the
    // record above is already up to date.
    if (!QOpenGLContext::currentContext())
        return;
    if (mDetectClickOnPoint)
        CalculateBasicMatrix();
    if (isSelected() || selectedMulti())
        DrawPathsAndTime(tables);
    if (ZTGLObject* script = GetCastScript())
        script->PlaceObjectWithSpriteCodeAndTime(tables, frame);
}

// OpenGL transforms position and spot direction by the modelview current at the time of the call,
// so the matrix the points belong to must be loaded before this runs. Sending them under another
// matrix would move the light.
void ZTGLLight::sendToOpenGL(int number)
{
    const GLenum light = GL_LIGHT0 + number;
    glEnable(light);
    if (mRecord.kind == kDirectional) {
        const float position[4] = {mRecord.direction[0], mRecord.direction[1], mRecord.direction[2], 0.0f};
        glLightfv(light, GL_POSITION, position);
    } else if (mRecord.kind == kPoint) {
        const float position[4] = {mSourcePos[0], mSourcePos[1], mSourcePos[2], 1.0f};
        glLightfv(light, GL_POSITION, position);
    } else {
        glLightfv(light, GL_POSITION, mSourcePos);
        glLightfv(light, GL_SPOT_DIRECTION, mRecord.direction);
        // The clamp keeps the exponent in the range OpenGL accepts; a value outside it would raise
        // an error and leave the old exponent in force.
        glLightf(light, GL_SPOT_EXPONENT, std::clamp(mRecord.focus, 0.0f, 128.0f));
    }
    glLightf(light, GL_SPOT_CUTOFF, spotCutoff());
    glLightfv(light, GL_AMBIENT, mRecord.ambient);
    glLightfv(light, GL_DIFFUSE, mRecord.diffuse);
    glLightfv(light, GL_SPECULAR, mRecord.specular);
    // With the linear and quadratic terms at 0, brightness doesn't depend on distance. Decay is
    // then a plain divisor for point and spot lights: 2 gives half the intensity. Negative values
    // are raised to 0, since OpenGL rejects them.
    glLightf(light, GL_LINEAR_ATTENUATION, 0.0f);
    glLightf(light, GL_QUADRATIC_ATTENUATION, 0.0f);
    glLightf(light, GL_CONSTANT_ATTENUATION, std::max(mRecord.decay, 0.0f));
}

void ZTGLLight::CalculateBasicMatrix()
{
    glGetIntegerv(GL_VIEWPORT, mViewport);
    glGetDoublev(GL_MODELVIEW_MATRIX, mModelMatrix);
    glGetDoublev(GL_PROJECTION_MATRIX, mProjMatrix);
    // Multiplying by the camera's inverse takes the camera out of the modelview. Despite its name
    // the result is not the inverse of mModelMatrix; AddLocalOffsetDP uses it to carry a point out
    // of the light's own coordinates.
    Mat4dMultiply(mModelInvMatrix, GetCameraModelViewInverse(), mModelMatrix);
    // The followed rotation is taken only while the look-ahead aligns the light; otherwise it is stale.
    if (linkedSprite() && lookAhead() >= 0)
        Mat4dCopy(mLocModelMatrix, linkedSpriteRotationMatrix());
    else
        Mat4dIdentity(mLocModelMatrix);
    Mat4dInvert(mLocModelMatrix, mLocModelInvMatrix);
}

// Works with the matrices and viewport kept by CalculateBasicMatrix, which must have run for the
// displayed frame. In an orthographic view the held axis is applied after rotating into the
// light's coordinates, in a perspective view before it. Without x, y or z held, no component is
// dropped.
void ZTGLLight::AddLocalOffsetDP(float* p, QPointF d, QPointF mouse, const StageDragView& view,
                                 float zoom) const
{
    const unsigned char key = view.pressedKey;
    const bool axisHeld = key == 'x' || key == 'y' || key == 'z';
    auto keepHeldAxis = [&](float* v) {
        for (int i = 0; i < 3; ++i)
            if (axisHeld && i != key - 'x')
                v[i] = 0.0f;
    };
    float o[3];
    if (view.orthographic) {
        // The lower limit prevents a division by zero. At zoom 2 a movement of (30, -10) pixels
        // becomes (15, -5, 0) before the rotation.
        const float z = std::max(zoom, 0.0001f);
        const float v[3] = {static_cast<float>(d.x()) / z, static_cast<float>(d.y()) / z, 0.0f};
        Mat4dInverseRotateVec3(mModelMatrix, v, o);
        keepHeldAxis(o);
    } else {
        float w[3];
        Mat4dTransformPoint(mModelInvMatrix, p, w);
        // The drag plane is the view's, limited by the held axis; the viewport is the one the matrices
        // were kept with.
        StageDragView dragView = view;
        dragView.viewportWidth = mViewport[2];
        dragView.viewportHeight = mViewport[3];
        float v[3] = {};
        StageDragDeltaWithMatrices(dragView, w, static_cast<float>(mouse.x()), static_cast<float>(mouse.y()),
                                   v, mViewport, mModelMatrix, mProjMatrix);
        keepHeldAxis(v);
        Mat4dInverseRotateVec3(mModelMatrix, v, o);
    }
    Vec3Add(p, o);
}

// ---- Stage drawing ----

float ZTGLLight::coneRadius(float distance, float spotAngle)
{
    // tan of a half angle of 90 degrees or more is infinite or negative: no cone can be drawn.
    const float halfAngle = spotAngle / 2.0f;
    if (halfAngle <= 0.0f || halfAngle >= 90.0f)
        return 0.0f;
    // At distance 10 a spot angle of 90 has a half angle of 45, whose tangent is 1, so the radius
    // is 10.
    return distance * std::tan(halfAngle / kRadiansToDegrees);
}

// Evaluates the tables for the whole sprite without touching the current positions. Frame k of the
// sprite is global frame start + k, which the link needs to find where the followed sprite is at
// that moment. Without a sprite the strip is empty.
void ZTGLLight::drawPath(const SpriteValueTables& tables, int firstParameter, AimedLinkPair::End end)
{
    const int frames = mSprite ? static_cast<int>(mSprite->duration()) : 0;
    const int start = mSprite ? static_cast<int>(mSprite->start()) : 0;
    const bool held = mAimedLinks.held(end);
    glBegin(GL_LINE_STRIP);
    for (int k = 0; k < frames; ++k) {
        float point[3];
        for (int i = 0; i < 3; ++i)
            point[i] = tables[firstParameter + i].valueAtFrame(k);
        addLinkedPoint(end, start + k, point, held);
        glVertex3fv(point);
    }
    glEnd();
}

void ZTGLLight::drawCone()
{
    DrawSpotCone(mSourcePos, mTargetPos, coneRadius(Vec3Distance(mSourcePos, mTargetPos), mRecord.spotAngle));
}

// Translation and rotations put the origin at the target and turn the local z axis towards the
// source, so the rim lies in the plane z = 0 and the tip at (0, 0, d). With the source along +x
// from the target, azimuth and elevation are 0, and the turn of 90 degrees about y carries z onto
// x. Coinciding points give angles of 0, because atan2(0, 0) is 0.
void ZTGLLight::DrawSpotCone(const float* source, const float* target, float radius)
{
    const float d = Vec3Distance(source, target);
    const float dx = source[0] - target[0];
    const float dy = source[1] - target[1];
    const float dz = source[2] - target[2];
    const float elevation = std::atan2(dy, std::sqrt(dx * dx + dz * dz)) * kRadiansToDegrees;
    const float azimuth = std::atan2(dz, dx) * kRadiansToDegrees;
    glPushMatrix();
    glTranslatef(target[0], target[1], target[2]);
    glRotatef(90.0f - azimuth, 0, 1, 0);
    glRotatef(-elevation, 1, 0, 0);
    glColor4f(0, 0.2f, 1, 1);
    glBegin(GL_LINE_STRIP);
    // Runs to 360 inclusive, so the last vertex falls on the first and closes the rim.
    for (int a = 0; a <= 360; ++a)
        glVertex3f(radius * std::cos(a / kRadiansToDegrees), radius * std::sin(a / kRadiansToDegrees), 0);
    glEnd();
    glColor4f(0.5f, 1, 0.5f, 1);
    glBegin(GL_LINES);
    for (int a = 0; a < 360; a += 90) {
        glVertex3f(0, 0, d);
        glVertex3f(radius * std::cos(a / kRadiansToDegrees), radius * std::sin(a / kRadiansToDegrees), 0);
    }
    glEnd();
    glPopMatrix();
}

void ZTGLLight::DrawPathsAndTime(const SpriteValueTables* tables)
{
    if (!mSwitchedOn || !tables)
        return;
    glDisable(GL_LIGHTING);
    glEnable(GL_DEPTH_TEST);
    glLineWidth(1);
    glColor4f(1, 0, 0, 1);
    drawPath(*tables, kSourceX, AimedLinkPair::kAimEnd);
    glColor4f(0.2f, 1, 1, 1);
    drawPath(*tables, kTargetX, AimedLinkPair::kTargetEnd);
    if (mRecord.kind != kPoint) {
        glColor4f(1, 1, 0, 1);
        glBegin(GL_LINES);
        glVertex3fv(mSourcePos);
        glVertex3fv(mTargetPos);
        glEnd();
    }
    if (mRecord.kind == kSpot)
        drawCone();
    // Must happen while the stage's matrices are still loaded. DrawIcons replaces them with a
    // pixel projection and can't compute these window positions itself.
    ProjectToWindow(mSourcePos, mSourceScreenCoords);
    ProjectToWindow(mTargetPos, mTargetScreenCoords);
    glEnable(GL_LIGHTING);
}

// The end is inclusive: with a duration of 100, frames 0 to 100 count as inside.
bool ZTGLLight::isInSpriteSpan() const
{
    return mSprite && mSpriteTime >= 0 && mSpriteTime <= mSprite->duration();
}

void ZTGLLight::DrawIcons()
{
    if (!mSwitchedOn || !isInSpriteSpan())
        return;
    const StageIcon& sourceIcon = gLightStageIcons[std::clamp(mRecord.kind, 0, 2)];
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_LIGHTING);
    glActiveTexture(GL_TEXTURE0);
    glEnable(GL_TEXTURE_RECTANGLE);
    glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
    glMatrixMode(GL_TEXTURE);
    glLoadIdentity();
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    // One unit equals one window pixel here, so icons keep their size whatever the camera does.
    // The wide depth range keeps the quads, drawn at z + 10000, from being clipped.
    glOrtho(gViewportX, gViewportX + gViewportWidth, gViewportY, gViewportY + gViewportHeight, -100000,
            100000);
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();
    glColor4f(1, 1, 1, 1);
    glNormal3f(0, 0, 1);
    auto drawQuad = [](const StageIcon& icon, double x, double y, double z) {
        // Whole pixels keep a resting icon sharp, 100.7 becoming 100; during playback the fraction
        // stays so that the movement is smooth.
        if (!gIsPlaying)
            x = std::trunc(x), y = std::trunc(y), z = std::trunc(z);
        glPushMatrix();
        glTranslated(x, y, z);
        glBindTexture(GL_TEXTURE_RECTANGLE, icon.texture);
        glBegin(GL_QUADS);
        // Rectangle textures are addressed in texels, not from 0 to 1. The lower edge takes icon.t
        // and the upper edge 0, so the image's first row ends up on top.
        glTexCoord2f(0, icon.t), glVertex3f(0, 0, 10000);
        glTexCoord2f(icon.s, icon.t), glVertex3f(icon.width, 0, 10000);
        glTexCoord2f(icon.s, 0), glVertex3f(icon.width, icon.height, 10000);
        glTexCoord2f(0, 0), glVertex3f(0, icon.height, 10000);
        glEnd();
        glPopMatrix();
    };
    CameraLightServices& services = CameraLightServices::current();
    // The key frame mark needs a key on x, y and z together, and is left out during playback.
    auto keyFrameNow = [&](int first) {
        return !gIsPlaying && services.IsKeyFrameOnNow(first) && services.IsKeyFrameOnNow(first + 1) &&
               services.IsKeyFrameOnNow(first + 2);
    };
    // The quad is drawn from its lower left corner, so half the icon's size is subtracted to
    // centre it: window x 200 with a width of 32 starts at 184.
    const double sx = mSourceScreenCoords[0] - sourceIcon.width / 2.0;
    const double sy = mSourceScreenCoords[1] - sourceIcon.height / 2.0;
    drawQuad(sourceIcon, sx, sy, mSourcePos[2]);
    if (keyFrameNow(kSourceX))
        drawQuad(gCameraStageIcons[2], sx + sourceIcon.width, sy + 5, mSourcePos[2]);
    if (mRecord.kind != kPoint) {
        const StageIcon& targetIcon = gCameraStageIcons[1];
        const double tx = mTargetScreenCoords[0] - targetIcon.width / 2.0;
        const double ty = mTargetScreenCoords[1] - targetIcon.height / 2.0;
        drawQuad(targetIcon, tx, ty, mTargetPos[2]);
        if (keyFrameNow(kTargetX))
            drawQuad(gCameraStageIcons[2], tx + targetIcon.width - 3, ty + 2, mTargetPos[2]);
    }
    glBindTexture(GL_TEXTURE_RECTANGLE, 0);
    // Each pop has to be made in the matrix mode of its push. Ending in modelview mode leaves the
    // mode that later drawing expects.
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
    glPopMatrix();
    glPolygonMode(GL_FRONT_AND_BACK, gPolygonMode);
    glEnable(GL_LIGHTING);
    glDisable(GL_TEXTURE_RECTANGLE);
    glEnable(GL_TEXTURE_2D);
}

// Projects the point afresh with the matrices passed in instead of using the stored window
// position, so these must match the view in which the icon was drawn. A failed projection counts
// as a miss, and window is then not read.
bool ZTGLLight::ClickedOnEyeIcon(QPointF point, const double* modelview, const double* projection,
                                 const int* viewport) const
{
    double window[3];
    return windowPointOf(mSourcePos, modelview, projection, viewport, window) &&
           gLightStageIcons[std::clamp(mRecord.kind, 0, 2)].coversWindowPoint(point, window);
}

bool ZTGLLight::ClickedOnTargetIcon(QPointF point, const double* modelview, const double* projection,
                                    const int* viewport) const
{
    double window[3];
    return windowPointOf(mTargetPos, modelview, projection, viewport, window) &&
           gCameraStageIcons[1].coversWindowPoint(point, window);
}
