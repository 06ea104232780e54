/*
 * Runs a camera that belongs to a sprite: value tables give its eye, target, roll and lens, and
 * the cast dictionary gives its viewport, border and orthographic settings. For each frame
 * CalculatePositionAtSpriteTime reads the tables and adds the linked sprites' points, and
 * PlaceObjectAtSpriteTime then loads viewport, projection and view. Interactive moves change
 * mCamera first and write the eye or target back to the sprite, with mWriteBackAllowed off
 * meanwhile so that a write cannot start another. In the other views DrawIcons marks the eye and
 * target, and the click tests find those icons.
 */
#include "Objects/ZTGLCamera.h"

#include "Objects/AnimationGlobals.h"
#include "Objects/CameraLightServices.h"
#include "Objects/CameraLookAt.h"
#include "Objects/CameraModelView.h"
#include "Objects/FloatValue.h"
#include "Objects/FrameDrawingGlobals.h"
#include "Objects/LinkedPointProvider.h"
#include "Objects/ObjectServices.h"
#include "Objects/ObjectSprite.h"
#include "Objects/VectorMath.h"
#include "Objects/ZTStaticLights.h"
#include "Platform/Geometry/GeometryStrings.h"

#include <GL/gl.h>
#include <GL/glext.h>
#include <GL/glu.h>
#include <QGuiApplication>
#include <QOpenGLContext>

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

// Raised before it is assigned, so the first camera gets 1 and none starts at 0, the value
// PlaceObjectAtSpriteTime tests gActiveCameraObjectID for.
int gCameraObjectCounter = 0;

namespace {

constexpr double kPi = std::numbers::pi;
constexpr float kTwoPiSingle = 6.2831855f;

// The names must match those GetCastDict writes, since GetUndoCastDictWithKeys looks them up in
// its result.
const QStringList& cameraKeys()
{
    static const QStringList keys = {"originX", "originY",          "width",
                                     "height",  "border",           "ortho",
                                     "depth",   "clearDepthBuffer", "borderColorStr"};
    return keys;
}

// The orthographic zoom, kept only when it is not 1: documents of cameras that never zoomed read and write
// as they always have.
const QString kOrthoZoomKey = QStringLiteral("orthoZoom");

// A stored zoom as the projection can take it; a damaged one (not a number, negative, infinite) leaves the
// zoom as it is. A word is not read as 0: the key was only ever written as a number.
std::optional<float> storedZoom(const Dict& dict)
{
    const Value* stored = dict.find(kOrthoZoomKey);
    // A missing or non-numeric entry becomes -1 and is refused by the same test as a negative
    // zoom. Zero passes that test and is clamped into the record's range.
    const double zoom = stored && stored->isNumber() ? stored->toReal() : -1.0;
    if (!std::isfinite(zoom) || zoom < 0.0)
        return std::nullopt;
    return static_cast<float>(
        std::clamp(zoom, double(CameraRecord::kMinimumZoom), double(CameraRecord::kMaximumZoom)));
}

bool shiftKeyIsDown()
{
    // The cast fails without an application or with a plain QCoreApplication, where there is no
    // keyboard to ask; Shift then counts as up.
    return qobject_cast<QGuiApplication*>(QCoreApplication::instance()) &&
           QGuiApplication::keyboardModifiers().testFlag(Qt::ShiftModifier);
}

float fractionOf(int pixels, double extent)
{
    // 320 pixels of a stage 1280 wide give 0.25. A stage without extent gives 0 rather than a
    // division by zero.
    return extent > 0 ? static_cast<float>(pixels / extent) : 0.0f;
}

// A typed viewport value of any size as whole pixels: truncating beyond the int range is undefined.
int truncatedToInt(float value)
{
    // The limits are doubles because INT_MAX has no exact float: it would round up to 2147483648,
    // which no longer fits an int. So 1e12 gives INT_MAX, -2.7 gives -2 and NaN gives 0.
    constexpr double kLowest = std::numeric_limits<int>::min();
    constexpr double kHighest = std::numeric_limits<int>::max();
    return std::isfinite(value) ? static_cast<int>(std::clamp(std::trunc(double(value)), kLowest, kHighest))
                                : 0;
}

// Pixels of the view being drawn, from a stage fraction or a border of any size: far beyond any screen, yet
// small enough that the viewport's origin plus its size or border stays an int.
float boundedPixels(double pixels)
{
    // A width at the limit plus two borders at the limit is 3e8, well under the int maximum of
    // about 2.1e9.
    constexpr double kLimit = 1e8;
    return static_cast<float>(std::isfinite(pixels) ? std::clamp(pixels, -kLimit, kLimit) : 0.0);
}

} // namespace

// The links get callbacks instead of a sprite pointer, because the sprite only arrives with
// initWithSpriteCastDict. The callbacks capture this, so the link pair belongs to this one object.
ZTGLCamera::ZTGLCamera()
    : mAimedLinks([this] { return mSprite; },
                  [this](AimedLinkPair::End end, ObjectSprite* sprite) { aimedLinkChanged(end, sprite); },
                  [this](ObjectSprite* sprite) { return followingClosesLoop(sprite); })
{
}

ZTGLCamera::~ZTGLCamera()
{
    // With this off, calculation and placement return at once, so nothing is drawn from a camera
    // whose links are being taken down.
    mCanDraw = false;
    mAimedLinks.unlinkAll();
}

// ---- Life cycle and dictionaries ----

bool ZTGLCamera::initWithSpriteCastDict(ObjectSprite* sprite, const Dict& castDict)
{
    Dict dict = castDict;
    // Set in a copy, so the base class is handed zero surfaces whatever the caller's dictionary
    // says, and that dictionary stays unchanged.
    dict.set("mTotSurfaces", 0);
    if (!ZTGLObject::initWithSpriteCastDict(sprite, dict))
        return false;
    mCameraObjectNumber = ++gCameraObjectCounter;
    // The setters and moves below would otherwise write half-prepared values into the sprite. It
    // is allowed again only once the record and the time parameters agree.
    mWriteBackAllowed = false;
    mCamera = CameraRecord();
    mCamera.sp = 1;
    mBorderWidth = 0.0f;
    mBorderColor = RGBAColor{1, 1, 1, 1};
    // The whole stage is the default viewport. readSettings comes afterwards, so the values a
    // dictionary holds replace these.
    SetTimeParameterTo(kTagOriginX, 0);
    SetTimeParameterTo(kTagOriginY, 0);
    SetTimeParameterTo(kTagWidth, static_cast<float>(gCurrDocStageSize.width()));
    SetTimeParameterTo(kTagHeight, static_cast<float>(gCurrDocStageSize.height()));
    readSettings(dict);
    if (dict.getBool("newObject")) {
        // With Shift down the eye and target move together; without it only the eye moves away
        // from the target.
        CameraAddDistanceMoveTarget(kNewCameraDistance, shiftKeyIsDown());
        CameraRotateEyeXY(90, 0);
    }
    // The moves above changed only the record, as writing back is off, so the eye and target are
    // copied to the time parameters here.
    std::copy_n(&mCamera.ex, 3, &mTimeParameters[kEyeX]);
    std::copy_n(&mCamera.tx, 3, &mTimeParameters[kTargetX]);
    mAimedLinks.readStoredIndexes(dict);
    mWriteBackAllowed = true;
    return true;
}

// Applies just the keys that are present, so an undo dictionary with a single key leaves the other
// settings alone. Viewport values go through SetTimeParameterTo, which also updates the stage
// fractions used for drawing.
void ZTGLCamera::readSettings(const Dict& dict)
{
    if (dict.contains("ortho"))
        SetOrtho(dict.getBool("ortho"));
    if (dict.contains("depth"))
        SetDepth(dict.getBool("depth"));
    if (dict.contains("clearDepthBuffer"))
        SetClearDepthBuffer(dict.getBool("clearDepthBuffer"));
    static const std::pair<const char*, int> viewportKeys[] = {
        {"originX", kTagOriginX}, {"originY", kTagOriginY}, {"width", kTagWidth}, {"height", kTagHeight}};
    for (const auto& [key, tag] : viewportKeys)
        if (dict.contains(key))
            SetTimeParameterTo(tag, static_cast<float>(dict.getInt(key)));
    if (dict.contains("border"))
        SetTimeParameterTo(kTagBorder, dict.getFloat("border"));
    if (dict.contains("borderColorStr"))
        mBorderColor = GeometryStrings::colorFromString(dict.getString("borderColorStr"));
    if (const std::optional<float> zoom = storedZoom(dict))
        mCamera.zo = *zoom;
}

void ZTGLCamera::GetCastParameterFlags(CastParameterFlags& flags)
{
    flags.fill(0);
    // The curves a camera can have: the run from the eye to the fade, and the roll, which lies
    // outside that run. AcceptsValuesOnPos must name the same set.
    for (int i = kEyeX; i <= kCamFade; ++i)
        flags[i] = 1;
    flags[kRoll] = 1;
}

bool ZTGLCamera::AcceptsValuesOnPos(int indexOrTag) const
{
    return (indexOrTag >= kEyeX && indexOrTag <= kCamFade) || indexOrTag == kRoll;
}

Dict ZTGLCamera::GetCastDict() const
{
    Dict dict = ZTGLObject::GetCastDict();
    dict.set("className", "ZTGLCamera");
    dict.set("originX", mCamera.ox);
    dict.set("originY", mCamera.oy);
    dict.set("width", mCamera.wi);
    dict.set("height", mCamera.he);
    dict.set("border", FloatValue::of(mBorderWidth));
    dict.set("ortho", mCamera.ho != 0);
    dict.set("depth", mCamera.de != 0);
    dict.set("clearDepthBuffer", mCamera.cd != 0);
    dict.set("borderColorStr", GeometryStrings::colorString(mBorderColor));
    if (mCamera.zo != 1.0f)
        dict.set(kOrthoZoomKey, FloatValue::of(mCamera.zo));
    mAimedLinks.writeCastKeys(dict);
    return dict;
}

Dict ZTGLCamera::GetUndoCastDictWithKeys(const QStringList& keys) const
{
    Dict dict = ZTGLObject::GetUndoCastDictWithKeys(keys);
    dict.set("className", "ZTGLCamera");
    // Values are picked from the full cast dictionary, so they have the form readSettings expects
    // when the undo is applied.
    const Dict full = GetCastDict();
    for (const QString& key : cameraKeys())
        if (keys.contains(key))
            dict.set(key, full.value(key));
    mAimedLinks.writeUndoKeys(dict, keys);
    return dict;
}

void ZTGLCamera::SetUndoCastDictWithDict(const Dict& undoDict)
{
    ZTGLObject::SetUndoCastDictWithDict(undoDict);
    // The base class has restored its part by now; a dictionary written by another class holds no
    // camera settings to read.
    if (undoDict.getString("className") != QLatin1String("ZTGLCamera"))
        return;
    readSettings(undoDict);
    mAimedLinks.restoreUndoKeys(undoDict);
}

// ---- Links ----

void ZTGLCamera::aimedLinkChanged(AimedLinkPair::End end, ObjectSprite* sprite)
{
    const int field = end == AimedLinkPair::kAimEnd ? kTagEyeLinkField : kTagTargetLinkField;
    CameraLightServices::current().SetCameraSpriteLinkOutletsToField(sprite, field);
    // Makes the next CalculatePositionAtSpriteTime work even for the frame it did last, since a
    // changed link moves the point while the frame stays the same.
    mSpriteTime = -1;
}

bool ZTGLCamera::LinkEyeToSprite(ObjectSprite* sprite)
{
    return mAimedLinks.linkUnlessLoop(AimedLinkPair::kAimEnd, sprite);
}

bool ZTGLCamera::LinkTargetToSprite(ObjectSprite* sprite)
{
    return mAimedLinks.linkUnlessLoop(AimedLinkPair::kTargetEnd, sprite);
}

QString ZTGLCamera::GetEyeLinkedSpriteName() const
{
    return mAimedLinks.spriteName(AimedLinkPair::kAimEnd);
}

QString ZTGLCamera::GetTargetLinkedSpriteName() const
{
    return mAimedLinks.spriteName(AimedLinkPair::kTargetEnd);
}

void ZTGLCamera::LinkMeToSpritesWithDict(const HierarchicalIndex* index)
{
    ZTGLObject::LinkMeToSpritesWithDict(index);
    // The indexes read at initialisation become links here rather than there, when the other
    // sprites may not exist yet.
    mAimedLinks.relinkStored();
}

void ZTGLCamera::RemoveAllLinksToMe(ObjectSprite* sprite)
{
    ZTGLObject::RemoveAllLinksToMe(sprite);
    mAimedLinks.unlinkSprite(sprite);
    mSpriteTime = -1;
}

// ---- Parameters ----

bool ZTGLCamera::hasCameraTables() const
{
    if (!mSprite)
        return false;
    const SpriteValueTables& tables = mSprite->mParametersCode();
    // One empty table is enough to refuse, because the callers of currentLocalFrame read their
    // tables without testing them first.
    for (int p : {17, 18, 19, 20, 21, 22, 23, 68})
        if (tables[p].empty())
            return false;
    return true;
}

// The playback time counted from the sprite's start, with both ends included: for a start of 30
// and a duration of 60, time 45 gives frame 15, time 90 gives 60 and time 95 gives nothing.
std::optional<int> ZTGLCamera::currentLocalFrame() const
{
    if (!hasCameraTables())
        return std::nullopt;
    const int t = static_cast<int>(gPlayBackTime - mSprite->start());
    if (t < 0 || t > static_cast<int>(mSprite->duration()))
        return std::nullopt;
    return t;
}

float ZTGLCamera::GetTimeParameter(int tag) const
{
    switch (tag) {
    case kTagDistance: {
        // An orthographic camera shows its zoom as the distance; CameraSetDistance takes the value
        // the same way.
        if (mCamera.ho)
            return mCamera.zo;
        const auto t = currentLocalFrame();
        if (!t)
            return 0.0f;
        // The eye and target measured stay in the record: an edit of the distance starts from them.
        const SpriteValueTables& tables = mSprite->mParametersCode();
        float* eye = &mCamera.ex;
        float* target = &mCamera.tx;
        for (int i = 0; i < 3; ++i) {
            eye[i] = tables[kEyeX + i].valueAtFrame(*t);
            target[i] = tables[kTargetX + i].valueAtFrame(*t);
        }
        return Vec3Distance(eye, target);
    }
    case kTagOriginX:
        return static_cast<float>(mCamera.ox);
    case kTagOriginY:
        return static_cast<float>(mCamera.oy);
    case kTagWidth:
        return static_cast<float>(mCamera.wi);
    case kTagHeight:
        return static_cast<float>(mCamera.he);
    case kTagBorder:
        return mBorderWidth;
    default:
        return ZTGLObject::GetTimeParameter(tag);
    }
}

// A viewport value is kept twice: as whole stage pixels, which are saved, and as a fraction of the
// stage, which fits views of other sizes. On a stage 1280 wide, 640.7 becomes 640 pixels and 0.5,
// which is 960 pixels in a view 1920 wide.
void ZTGLCamera::SetTimeParameterTo(int tag, float value)
{
    ZTGLObject::SetTimeParameterTo(tag, value);
    const double stageWidth = gCurrDocStageSize.width();
    const double stageHeight = gCurrDocStageSize.height();
    switch (tag) {
    case kTagDistance:
        // During initialisation and while the camera writes to its sprite, the value is only
        // stored by the base class; moving the eye then would start another write.
        if (mWriteBackAllowed)
            CameraSetDistance(value);
        break;
    case kTagOriginX:
        mCamera.ox = truncatedToInt(value);
        pox = fractionOf(mCamera.ox, stageWidth);
        break;
    case kTagOriginY:
        mCamera.oy = truncatedToInt(value);
        poy = fractionOf(mCamera.oy, stageHeight);
        break;
    case kTagWidth:
        mCamera.wi = truncatedToInt(value);
        pwi = fractionOf(mCamera.wi, stageWidth);
        break;
    case kTagHeight:
        mCamera.he = truncatedToInt(value);
        phe = fractionOf(mCamera.he, stageHeight);
        break;
    case kTagBorder:
        mBorderWidth = value;
        break;
    default:
        break;
    }
}

// Brings the record and the time parameters to the curves' values at the current frame, without
// the linked sprites' points. Outside the sprite's span, or with a table missing, both stay as
// they were.
bool ZTGLCamera::updateValuesFromCurves()
{
    const auto t = currentLocalFrame();
    if (!t)
        return false;
    const SpriteValueTables& tables = mSprite->mParametersCode();
    float* eye = &mCamera.ex;
    float* target = &mCamera.tx;
    for (int i = 0; i < 3; ++i) {
        eye[i] = mTimeParameters[kEyeX + i] = tables[kEyeX + i].valueAtFrame(*t);
        target[i] = mTimeParameters[kTargetX + i] = tables[kTargetX + i].valueAtFrame(*t);
    }
    mCamera.updateAnglesFromPoints();
    const float roll = mTimeParameters[kRoll] = tables[kRoll].valueAtFrame(*t);
    // The sine and cosine form the up vector that PlaceObjectAtSpriteTime also uses: a roll of 0
    // gives (0, 1) and a roll of 90 degrees gives (1, 0).
    mCamera.ux = std::sin(roll * CameraRecord::kDegreesToRadians);
    mCamera.uy = std::cos(roll * CameraRecord::kDegreesToRadians);
    mCamera.fo = tables[kLens].valueAtFrame(*t);
    return true;
}

// Beyond what GetTimeParameter does for the distance, this renews the record's angles, up vector
// and lens from the curves, so that a move made next starts from the current frame.
float ZTGLCamera::CameraGetCalculatedDistance()
{
    if (mCamera.ho)
        return mCamera.zo;
    const auto t = currentLocalFrame();
    if (!t)
        return 0.0f;
    const SpriteValueTables& tables = mSprite->mParametersCode();
    for (int i = 0; i < 3; ++i) {
        (&mCamera.ex)[i] = tables[kEyeX + i].valueAtFrame(*t);
        (&mCamera.tx)[i] = tables[kTargetX + i].valueAtFrame(*t);
    }
    mCamera.updateAnglesFromPoints();
    mCamera.setUpFromUpAngle();
    mCamera.fo = tables[kLens].valueAtFrame(*t);
    return mCamera.di;
}

// Answers from the record as it stands; CameraGetCalculatedDistance reads the curves first.
float ZTGLCamera::CameraGetDistance() const
{
    return mCamera.ho ? mCamera.zo : mCamera.di;
}

// In stage pixels, while GetViewPortOyWiHe scales the fractions to the view being drawn.
void ZTGLCamera::GetViewPort(int* viewport) const
{
    viewport[0] = mCamera.ox;
    viewport[1] = mCamera.oy;
    viewport[2] = mCamera.wi;
    viewport[3] = mCamera.he;
}

void ZTGLCamera::GetViewPortOyWiHe(int* ox, int* oy, int* wi, int* he) const
{
    *ox = static_cast<int>(boundedPixels(double(gViewportWidth) * pox));
    *oy = static_cast<int>(boundedPixels(double(gViewportHeight) * poy));
    *wi = static_cast<int>(boundedPixels(double(gViewportWidth) * pwi));
    *he = static_cast<int>(boundedPixels(double(gViewportHeight) * phe));
}

bool ZTGLCamera::IsMouseWithinViewPort(QPointF stagePoint) const
{
    // The pixel at the point must lie wholly inside: with an origin of 100 and a width of 50, x =
    // 149 is accepted and 149.5 is not.
    return stagePoint.x() >= mCamera.ox && stagePoint.y() >= mCamera.oy &&
           stagePoint.x() + 1 <= mCamera.ox + mCamera.wi && stagePoint.y() + 1 <= mCamera.oy + mCamera.he;
}

// ---- Moves ----

void ZTGLCamera::writeBack(int firstParameter, const float* point)
{
    // This one flag keeps writes out during initialisation and stops a nested call when the sprite
    // passes the new value back to this camera. The three floats at point go to three consecutive
    // parameters.
    if (!mWriteBackAllowed || !mSprite)
        return;
    mWriteBackAllowed = false;
    for (int i = 0; i < 3; ++i)
        mSprite->SetTimeParameterTo(firstParameter + i, point[i]);
    mWriteBackAllowed = true;
}

void ZTGLCamera::writeBackEye()
{
    writeBack(kEyeX, &mCamera.ex);
}

void ZTGLCamera::writeBackTarget()
{
    writeBack(kTargetX, &mCamera.tx);
}

void ZTGLCamera::CameraAddDistanceMoveTarget(float delta, bool moveTarget)
{
    if (mCamera.ho) {
        // The change is in proportion to the zoom, so steps feel alike at any scale: a delta of
        // 100 takes 1 to 0.9 and 2 to 1.8. The eye and target are not touched.
        mCamera.zo =
            std::max(mCamera.zo + (delta / 500.0f) * (-0.5f * mCamera.zo), CameraRecord::kMinimumZoom);
        return;
    }
    // Steps grow with the distance: at twice kNewCameraDistance a delta moves the eye twice as
    // far. At distance 0 the delta is used as it is, since a proportional step would be 0 and the
    // eye could not leave the target.
    const float step = mCamera.di == 0.0f ? delta : delta / kNewCameraDistance * mCamera.di;
    if (moveTarget) {
        float d[3];
        mCamera.direction(d);
        // Both points shift by the same vector, so the distance and angles in the record stay
        // valid and need no new calculation.
        for (int i = 0; i < 3; ++i) {
            (&mCamera.ex)[i] += step * d[i];
            (&mCamera.tx)[i] += step * d[i];
        }
        writeBackTarget();
        writeBackEye();
        return;
    }
    mCamera.di += step;
    // Moving closer stops just short of the target instead of passing through it.
    if (mCamera.di <= 0.0f)
        mCamera.di = CameraRecord::kMinimumDistance;
    // The eye follows from the target, distance and angles, so it has to be placed after the
    // distance is final and before it is written back.
    mCamera.placeEyeFromTarget();
    mCamera.setUpFromUpAngle();
    writeBackEye();
}

void ZTGLCamera::CameraTranslateXYZ(float x, float y, float)
{
    // An orthographic view has no distance that sets its scale, so the zoom times
    // kNewCameraDistance stands in. If the result is 0, x and y are used unscaled.
    const float s = mCamera.ho ? kNewCameraDistance * mCamera.zo : mCamera.di;
    if (s != 0.0f) {
        // The distance, in pixels, at which the view's height fills the lens angle. A height of
        // 600 and a lens of 90 degrees give 300, so at a distance of 600 a drag of 30 pixels moves
        // 30 / 300 * 600 = 60 units.
        const float f = gMainStageViewHeight /
                        (2.0f * std::tan(mCamera.perspectiveLens() / 2.0f * CameraRecord::kDegreesToRadians));
        // A view of no height, or a lens of 0, gives no scale: nothing can be panned.
        if (!std::isfinite(f) || f == 0.0f)
            return;
        x = x / f * s;
        y = y / f * s;
    }
    const float th = mCamera.th;
    const float ph = mCamera.ph;
    // Turns the drag from the view's axes into the scene's. With both angles 0, x moves along
    // negative z and y along positive y.
    const float p[3] = {x * std::sin(th) + y * (-std::sin(ph) * std::cos(th)), y * std::cos(ph),
                        x * -std::cos(th) + y * (-std::sin(ph) * std::sin(th))};
    // The up vector turns the shift by the camera's roll; without roll (0, 1) it is added
    // unchanged. Only the target is shifted, and the eye is then placed from it at the same angles
    // and distance.
    mCamera.tx += mCamera.uy * p[0] + mCamera.ux * p[1];
    mCamera.ty += mCamera.uy * p[1] - mCamera.ux * p[0];
    mCamera.tz += p[2];
    mCamera.placeEyeFromTarget();
    mCamera.setUpFromUpAngle();
    writeBackEye();
    writeBackTarget();
}

void ZTGLCamera::rotateAngles(float x, float y)
{
    mCamera.th += x * CameraRecord::kDegreesToRadians;
    mCamera.ph += y * CameraRecord::kDegreesToRadians;
    // Brings ph back to between -180 and 180 degrees: 170 plus 20 is 190 and becomes -170. One
    // correction is enough for steps of up to a full turn.
    if (mCamera.ph > kPi)
        mCamera.ph -= kTwoPiSingle;
    else if (mCamera.ph < -kPi)
        mCamera.ph += kTwoPiSingle;
    // Crossing a quarter turn in ph shifts wh by half a turn. With wh at 90 degrees, going from 80
    // to 100 in ph makes wh 270, and going back makes it 90 again. This must follow the wrap of
    // ph, whose range the test assumes.
    if (mCamera.ph > -kPi / 2 && mCamera.ph < kPi / 2) {
        if (mCamera.wh > kPi)
            mCamera.wh = static_cast<float>(mCamera.wh - kPi);
    } else if (mCamera.wh < kPi) {
        mCamera.wh = static_cast<float>(mCamera.wh + kPi);
    }
    if (mCamera.wh > 2 * kPi)
        mCamera.wh = static_cast<float>(mCamera.wh - 2 * kPi);
    else if (mCamera.wh < 0)
        mCamera.wh = static_cast<float>(mCamera.wh + 2 * kPi);
}

// Orbits the eye round a fixed target, so only the eye is written back.
void ZTGLCamera::CameraRotateEyeXY(float x, float y)
{
    rotateAngles(x, y);
    mCamera.placeEyeFromTarget();
    mCamera.setUpFromUpAngle();
    writeBackEye();
}

// Turns the view about a fixed eye. The angle changes are negated compared with CameraRotateEyeXY,
// and only the target is written back.
void ZTGLCamera::CameraRotateTargetXY(float x, float y)
{
    rotateAngles(-x, -y);
    mCamera.placeTargetFromEye();
    mCamera.setUpFromUpAngle();
    writeBackTarget();
}

// Sets the roll to this value rather than adding to it. The record's up vector changes later, when
// the curves are read or the camera is placed.
void ZTGLCamera::CameraRotateEyeZ(float degrees)
{
    if (!mWriteBackAllowed || !mSprite)
        return;
    mWriteBackAllowed = false;
    mSprite->SetTimeParameterTo(kRoll, degrees);
    mWriteBackAllowed = true;
}

void ZTGLCamera::CameraSetDistance(float distance)
{
    if (distance <= 0.0f)
        distance = CameraRecord::kMinimumDistance;
    // The zoom goes into the record alone; no sprite parameter is written for it.
    if (mCamera.ho) {
        mCamera.zo = distance;
        return;
    }
    mCamera.di = distance;
    mCamera.placeEyeFromTarget();
    mCamera.setUpFromUpAngle();
    if (!mWriteBackAllowed || !mSprite)
        return;
    mWriteBackAllowed = false;
    CameraLightServices& services = CameraLightServices::current();
    for (int i = 0; i < 3; ++i) {
        mSprite->SetTimeParameterTo(kEyeX + i, (&mCamera.ex)[i]);
        services.SetCurrentValueToParameterOutletWithTag(kEyeX + i);
    }
    // The sprite decides how the written values enter its curves, so they are read back to make
    // the record agree with what the curves now give. Writing back stays off until that is done.
    updateValuesFromCurves();
    mWriteBackAllowed = true;
}

// ---- Frame ----

void ZTGLCamera::PlaceObjectWithSpriteCodeAndTime(const SpriteValueTables* tables, int frame)
{
    // The position comes first: placement draws from mEyePoint, mTargetPoint and the parameters
    // stored here.
    CalculatePositionAtSpriteTime(tables, frame);
    PlaceObjectAtSpriteTime(tables, frame);
}

void ZTGLCamera::CalculatePositionAtSpriteTime(const SpriteValueTables* tables, int frame)
{
    // A frame already calculated is not done again; link changes reset mSpriteTime to get past
    // this.
    if (frame == mSpriteTime || !mCanDraw || !tables)
        return;
    mSpriteTime = frame;
    // A parameter without a table keeps the value it had.
    for (int i = 0; i < kParameterCount; ++i)
        if (!(*tables)[i].empty())
            mTimeParameters[i] = (*tables)[i].valueAtFrame(frame);
    // Linked points are asked for by document frame, not by frame within this sprite: frame 5 of a
    // sprite starting at 100 is 105.
    const int globalFrame = static_cast<int>(frame + (mSprite ? mSprite->start() : 0.0f));
    // Copied because the linked sprite's point is added in place; the time parameters keep the
    // camera's own values.
    std::copy_n(&mTimeParameters[kEyeX], 3, mEyePoint);
    const int offset = static_cast<int>(mTimeParameters[kLinkOffset]);
    mAimedLinks.addLinkedPoint(AimedLinkPair::kAimEnd, globalFrame, offset, mEyePoint,
                               mAimedLinks.held(AimedLinkPair::kAimEnd));
    std::copy_n(&mTimeParameters[kTargetX], 3, mTargetPoint);
    mAimedLinks.addLinkedPoint(AimedLinkPair::kTargetEnd, globalFrame, offset, mTargetPoint,
                               mAimedLinks.held(AimedLinkPair::kTargetEnd));
    mCamera.fo = (*tables)[kLens].valueAtFrame(frame);
}

bool ZTGLCamera::isPicking() const
{
    return gPickName >= 0 || gSubObjectPickName >= 0;
}

void ZTGLCamera::loadProjection()
{
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    // The pick matrix has to be on the stack before the projection is multiplied in, so that it
    // narrows the finished view to the marquee or to 5 by 5 pixels round the click. It reads the
    // viewport in force, which the caller must have set.
    if (isPicking()) {
        GLint viewport[4];
        glGetIntegerv(GL_VIEWPORT, viewport);
        if (gCropMarkerSelection)
            gluPickMatrix(gCropMarkerSelection->center().x(), gCropMarkerSelection->center().y(),
                          gCropMarkerSelection->width(), gCropMarkerSelection->height(), viewport);
        else
            gluPickMatrix(gPickPoint.x(), gPickPoint.y(), 5, 5, viewport);
    }
    if (!mCamera.ho) {
        // The division relies on the caller, which comes here only with a width and height above
        // 0.
        gluPerspective(mCamera.perspectiveLens(), static_cast<double>(nWidth) / nHeight, gNearPlane,
                       gFarPlane);
        return;
    }
    const double zoom = std::max(mCamera.zo, CameraRecord::kMinimumZoom);
    const double cameraWidth = mCamera.wi > 0 ? mCamera.wi : gViewportWidth;
    // The half width comes to the camera's width / (2 * zoom * zoom). For a view 800 wide, a
    // camera 400 wide and zoom 1, s is 4 and the half width 200; zoom 2 makes s 16 and the half
    // width 50. The height is divided by the same s, so the view's proportions are kept.
    const double s = 2.0 * zoom * (zoom * gViewportWidth / cameraWidth);
    glOrtho(-gViewportWidth / s, gViewportWidth / s, -gViewportHeight / s, gViewportHeight / s, gNearPlane,
            gFarPlane);
}

void ZTGLCamera::PlaceObjectAtSpriteTime(const SpriteValueTables* tables, int frame)
{
    // A camera faded to 0 does nothing for this frame, and its script does not run either.
    if (!mCanDraw || !tables || (*tables)[kCamFade].valueAtFrame(frame) <= 0.0f)
        return;
    nOriginX = boundedPixels(double(gViewportWidth) * pox);
    nOriginY = boundedPixels(double(gViewportHeight) * poy);
    nWidth = static_cast<int>(boundedPixels(double(gViewportWidth) * pwi));
    nHeight = static_cast<int>(boundedPixels(double(gViewportHeight) * phe));
    // A viewport without area has no aspect ratio and shows nothing: the camera leaves the view as it is,
    // but its script still runs.
    const bool hasArea = nWidth > 0 && nHeight > 0;
    if (hasArea && gCurrentCamera == 8 && QOpenGLContext::currentContext()) {
        // The view replaces that of the level the sprite is drawn at, so it holds for the sprites after it
        // there and below; the frame drawing pushed the modelview for this sprite and keeps the
        // projection of each folder itself.
        glMatrixMode(GL_MODELVIEW);
        // Removes the matrix pushed for this sprite, so that the camera's view is loaded one level
        // lower. The glPushMatrix below restores the depth, and the frame drawing's later pop then
        // uncovers the camera's view.
        glPopMatrix();
        gDrawCameraIndex = 8;
        if (gCurrentCameras)
            gCurrentCameras[8] = mCamera;
        // Must come before loadProjection, which reads this viewport back when picking.
        glViewport(gViewportX + static_cast<int>(nOriginX), gViewportY + static_cast<int>(nOriginY), nWidth,
                   nHeight);
        loadProjection();
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        const float roll = mTimeParameters[kRoll] * CameraRecord::kDegreesToRadians;
        mCamera.ux = std::sin(roll);
        mCamera.uy = std::cos(roll);
        const double up[3] = {mCamera.ux, mCamera.uy, 0.0};
        CameraLookAt::load(mEyePoint, mTargetPoint, up);
        // The grid is drawn by the first camera placed, while no camera is active; once the number
        // is set below, later cameras skip it.
        if (gActiveCameraObjectID == 0 && !isPicking() && gDrawGridOfCurrentView)
            gDrawGridOfCurrentView();
        // OpenGL transforms a light's position by the modelview current when it is set, so the
        // lights follow the loading of the view.
        if (gStaticLightsObj)
            gStaticLightsObj->DisplayLights();
        // Lets what is drawn from here on cover what earlier cameras drew, whatever its depth.
        if (mCamera.cd)
            glClear(GL_DEPTH_BUFFER_BIT);
        // Saved before CalculateABSMatrix, which multiplies by the inverse of the camera's
        // modelview.
        SaveCameraModelView();
        gActiveCameraObjectID = mCameraObjectNumber;
        if (mSprite && !mSprite->mOwners().empty())
            CalculateABSMatrix();
        glMatrixMode(GL_MODELVIEW);
        glPushMatrix();
        if (mBorderWidth != 0.0f && !isPicking())
            DrawBorder();
    }
    if (ZTGLObject* script = GetCastScript())
        script->PlaceObjectWithSpriteCodeAndTime(tables, frame);
}

// The inverse view times the current modelview cancels the camera's part and leaves the object's
// own matrix, through which the eye point is then put.
void ZTGLCamera::CalculateABSMatrix()
{
    glGetDoublev(GL_MODELVIEW_MATRIX, mCurrModelMatrix);
    Mat4dMultiply(mObjectMatrix, GetCameraModelViewInverse(), mCurrModelMatrix);
    Mat4dTransformPoint(mObjectMatrix, mEyePoint, mAbsolutePoint);
}

void ZTGLCamera::GetRotationMatrix(double* matrix) const
{
    float d[3];
    Vec3DirectionNormalized(mEyePoint, mTargetPoint, d);
    // Crossing d with d shifted along z gives the same direction as crossing it with the z axis,
    // so the 5 has no effect on the normalised result. When d itself lies along z that product
    // would be zero, and the shift is made along y.
    float upHint[3] = {d[0], d[1], d[2] - 5.0f};
    if (d[0] == 0.0f && d[1] == 0.0f)
        upHint[1] = d[1] - 5.0f, upHint[2] = d[2];
    float s[3], u[3];
    Vec3Cross(s, d, upHint);
    Vec3Normalize(s);
    Vec3Cross(u, s, d);
    Vec3Normalize(u);
    // The columns are at right angles: d = (0,0,1), from the target towards the eye, gives s =
    // (1,0,0) and u = (0,-1,0). An eye lying on its target gives three zero columns.
    const float* columns[3] = {u, s, d};
    for (int c = 0; c < 3; ++c) {
        for (int r = 0; r < 3; ++r)
            matrix[4 * c + r] = columns[c][r];
        matrix[4 * c + 3] = 0.0;
    }
    matrix[12] = matrix[13] = matrix[14] = 0.0;
    matrix[15] = 1.0;
}

void ZTGLCamera::DrawBorder()
{
    glDisable(GL_LIGHTING);
    glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
    // A negative width counts as 0.
    const float b = boundedPixels(std::max(0.0f, mBorderWidth));
    const int bi = static_cast<int>(b);
    // The viewport grows by the border on every side, since OpenGL clips primitives to it: 400
    // wide with a border of 10 becomes 420. The projection below covers the same range, so one
    // unit is one pixel.
    glViewport(gViewportX + static_cast<int>(nOriginX) - bi, gViewportY + static_cast<int>(nOriginY) - bi,
               nWidth + 2 * bi, nHeight + 2 * bi);
    // The border's own matrices go again afterwards: the camera's view holds for the sprites after it.
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    glOrtho(nOriginX - b, nOriginX + nWidth + b, nOriginY - b, nOriginY + nHeight + b, -10, 10);
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();
    glColor4f(mBorderColor.r, mBorderColor.g, mBorderColor.b, mBorderColor.a);
    const float left = nOriginX, bottom = nOriginY, right = nOriginX + nWidth, top = nOriginY + nHeight;
    glBegin(GL_QUADS);
    // The side strips stop at the viewport's height and the bottom and top strips run the full
    // width. The corners are thus drawn once, which matters for a translucent colour.
    glVertex2f(left - b, bottom), glVertex2f(left, bottom), glVertex2f(left, top), glVertex2f(left - b, top);
    glVertex2f(right, bottom), glVertex2f(right + b, bottom), glVertex2f(right + b, top),
        glVertex2f(right, top);
    glVertex2f(left - b, bottom - b), glVertex2f(right + b, bottom - b), glVertex2f(right + b, bottom),
        glVertex2f(left - b, bottom);
    glVertex2f(left - b, top), glVertex2f(right + b, top), glVertex2f(right + b, top + b),
        glVertex2f(left - b, top + b);
    glEnd();
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
    glPopMatrix();
    glEnable(GL_LIGHTING);
    glPolygonMode(GL_FRONT_AND_BACK, gPolygonMode);
    // Back to the camera's own viewport, which the sprites after it draw into.
    glViewport(gViewportX + static_cast<int>(nOriginX), gViewportY + static_cast<int>(nOriginY), nWidth,
               nHeight);
}

// ---- Icons ----

bool ZTGLCamera::IconsShown() const
{
    // In view 8 the scene is seen through the camera itself. In the other views the icons show
    // during the sprite's span, both ends included.
    if (gCurrentCamera == 8 || !mSprite)
        return false;
    const int start = static_cast<int>(mSprite->start());
    return start <= gPlayBackTime &&
           static_cast<int>(mSprite->start() + mSprite->duration()) >= gPlayBackTime;
}

void ZTGLCamera::drawIcon(const StageIcon& icon, const double* window, float z, int markParameter)
{
    double x = window[0] - icon.width / 2.0;
    double y = window[1] - icon.height / 2.0;
    double depth = z;
    // On a still stage the icon sits on whole pixels, which keeps its image sharp; during playback
    // it may move by fractions.
    if (!gIsPlaying)
        x = std::trunc(x), y = std::trunc(y), depth = std::trunc(depth);
    glPushMatrix();
    glTranslated(x, y, depth);
    glBindTexture(GL_TEXTURE_RECTANGLE, icon.texture);
    glBegin(GL_QUADS);
    // Rectangle textures take coordinates in pixels, not 0 to 1. The largest t goes to the lower
    // edge, so the image's first row ends up on top.
    glTexCoord2f(0, icon.t), glVertex3f(0, 0, 10000);
    glTexCoord2f(icon.s, icon.t), glVertex3f(icon.width, 0, 10000);
    glTexCoord2f(icon.s, 0), glVertex3f(icon.width, icon.height, 10000);
    glTexCoord2f(0, 0), glVertex3f(0, icon.height, 10000);
    glEnd();
    CameraLightServices& services = CameraLightServices::current();
    // The mark appears only when x, y and z all have a key frame now; a key on just one or two of
    // them does not show.
    const bool keyFrameNow = services.IsKeyFrameOnNow(markParameter) &&
                             services.IsKeyFrameOnNow(markParameter + 1) &&
                             services.IsKeyFrameOnNow(markParameter + 2);
    if (!gIsPlaying && keyFrameNow) {
        const StageIcon& mark = gCameraStageIcons[2];
        // Moves to the icon's lower right corner, relative to the translation already made for the
        // icon.
        glTranslatef(icon.width - 3.0f, 2.0f, 0.0f);
        glBindTexture(GL_TEXTURE_RECTANGLE, mark.texture);
        glBegin(GL_QUADS);
        glTexCoord2f(0, mark.t), glVertex3f(0, 0, 10000);
        glTexCoord2f(mark.s, mark.t), glVertex3f(mark.width, 0, 10000);
        glTexCoord2f(mark.s, 0), glVertex3f(mark.width, mark.height, 10000);
        glTexCoord2f(0, 0), glVertex3f(0, mark.height, 10000);
        glEnd();
    }
    glPopMatrix();
}

void ZTGLCamera::DrawIcons()
{
    if (!IconsShown())
        return;
    // Projected before the projection and modelview are replaced by the pixel matrices below.
    ProjectToWindow(mEyePoint, mEyeScreenCoords);
    ProjectToWindow(mTargetPoint, mTarScreenCoords);
    glDisable(GL_LIGHTING);
    glEnable(GL_DEPTH_TEST);
    glLineWidth(1);
    glColor4f(1, 0.5f, 0, 1);
    glBegin(GL_LINES);
    glVertex3fv(mEyePoint);
    glVertex3fv(mTargetPoint);
    glEnd();
    // The line from eye to target is hidden by nearer objects, while the icons are drawn over
    // everything.
    glDisable(GL_DEPTH_TEST);
    glActiveTexture(GL_TEXTURE0);
    glEnable(GL_TEXTURE_RECTANGLE);
    glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_SRC_ALPHA, GL_ONE);
    glMatrixMode(GL_TEXTURE);
    glLoadIdentity();
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    // One unit is one window pixel, to match the projected coordinates. The wide depth range holds
    // the icons, whose vertices lie at 10000 plus the point's own z.
    glOrtho(gViewportX, gViewportX + gViewportWidth, gViewportY, gViewportY + gViewportHeight, -100000,
            100000);
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();
    glColor4f(1, 1, 1, 1);
    glNormal3f(0, 0, 1);
    drawIcon(gCameraStageIcons[0], mEyeScreenCoords, mEyePoint[2], kEyeX);
    drawIcon(gCameraStageIcons[1], mTarScreenCoords, mTargetPoint[2], kTargetX);
    glBindTexture(GL_TEXTURE_RECTANGLE, 0);
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
    glPopMatrix();
    glPolygonMode(GL_FRONT_AND_BACK, gPolygonMode);
    glEnable(GL_LIGHTING);
    glDisable(GL_TEXTURE_RECTANGLE);
}

bool ZTGLCamera::ClickedOnEyeIcon(QPointF point, const double* modelview, const double* projection,
                                  const int* viewport) const
{
    const double eye[3] = {mEyePoint[0], mEyePoint[1], mEyePoint[2]};
    double window[3];
    // Tests the icon's area round the eye as last calculated. The matrices and viewport must be
    // those the view was drawn with, and a point that cannot be projected counts as not clicked.
    return projectPoint(eye, modelview, projection, viewport, window) &&
           gCameraStageIcons[0].coversWindowPoint(point, window);
}

bool ZTGLCamera::ClickedOnTargetIcon(QPointF point, const double* modelview, const double* projection,
                                     const int* viewport) const
{
    const double target[3] = {mTargetPoint[0], mTargetPoint[1], mTargetPoint[2]};
    double window[3];
    return projectPoint(target, modelview, projection, viewport, window) &&
           gCameraStageIcons[1].coversWindowPoint(point, window);
}
