/*
 * Keeps a stage view's camera records, moves them and converts them to and from dictionaries. A
 * camera is held twice over, as eye and target points and as distance di with angles th and ph, so
 * a move that changes one form has to bring the other along through placeEye() or placeTarget(),
 * or shift eye and target by the same amount. The public moves pass the current record to static
 * functions that work on any record. The stored forms cover cameras 0 to 7 and share one table of
 * float fields.
 */
#include "Stage/ViewCameras.h"

#include "Stage/ViewCameraDefaults.h"

#include <cmath>

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr float kTwoPiSingle = 6.2831855f;
constexpr float kDegreesToRadians = CameraRecord::kDegreesToRadians;

constexpr int kEyeXId = 17;
constexpr int kTargetZId = 22;

struct FloatField
{
    const char* key;
    float CameraRecord::*field;
};

// Reading, updating and writing all walk this table, so a new entry takes effect in the three
// together. The fields "de" and "ho" are flags and are handled separately.
constexpr FloatField kFloatFields[] = {
    {"ex", &CameraRecord::ex}, {"ey", &CameraRecord::ey}, {"ez", &CameraRecord::ez},
    {"tx", &CameraRecord::tx}, {"ty", &CameraRecord::ty}, {"tz", &CameraRecord::tz},
    {"ux", &CameraRecord::ux}, {"uy", &CameraRecord::uy}, {"uz", &CameraRecord::uz},
    {"zo", &CameraRecord::zo}, {"di", &CameraRecord::di}, {"th", &CameraRecord::th},
    {"ph", &CameraRecord::ph}, {"wh", &CameraRecord::wh}, {"fo", &CameraRecord::fo},
};

// Brings ph back into -pi..pi, so 190 degrees becomes -170. It corrects by one turn at most, which
// is enough as long as a single move stays below a full turn.
void wrapElevation(CameraRecord& camera)
{
    if (camera.ph > kPi)
        camera.ph -= kTwoPiSingle;
    else if (camera.ph < -kPi)
        camera.ph += kTwoPiSingle;
}

// Keeps wh within 0..2 pi, again by one turn at most: -10 degrees becomes 350.
void wrapUpAngle(CameraRecord& camera)
{
    if (camera.wh > 2 * kPi)
        camera.wh = float(camera.wh - 2 * kPi);
    else if (camera.wh < 0)
        camera.wh = float(camera.wh + 2 * kPi);
}

// The eye at target + di D(th, ph), computed in double precision.
void placeEye(CameraRecord& camera)
{
    const double th = camera.th;
    const double ph = camera.ph;
    const double di = camera.di;
    camera.ex = float(camera.tx + di * std::cos(ph) * std::cos(th));
    camera.ey = float(camera.ty + di * std::sin(ph));
    camera.ez = float(camera.tz + di * std::cos(ph) * std::sin(th));
}

// The inverse of placeEye(): the eye stays and the target is put at distance di along the view
// line.
void placeTarget(CameraRecord& camera)
{
    const double th = camera.th;
    const double ph = camera.ph;
    const double di = camera.di;
    camera.tx = float(camera.ex - di * std::cos(ph) * std::cos(th));
    camera.ty = float(camera.ey - di * std::sin(ph));
    camera.tz = float(camera.ez - di * std::cos(ph) * std::sin(th));
}

// Loads a complete camera: whatever the entry lacks is overwritten with a default, not kept. The
// loop has already set a missing "fo" to 0, so the later line must follow it to give 45.
void readStoredCamera(CameraRecord& camera, const Dict& entry)
{
    for (const FloatField& f : kFloatFields)
        camera.*f.field = entry.getFloat(f.key, 0.0f);
    camera.de = entry.contains("de") ? entry.getBool("de") : 1;
    camera.fo = entry.contains("fo") ? entry.getFloat("fo") : 45.0f;
    camera.ho = entry.getBool("ho");
}

// Unlike readStoredCamera(), leaves a field as it is when the entry has no key for it.
void updateStoredCamera(CameraRecord& camera, const Dict& entry)
{
    for (const FloatField& f : kFloatFields)
        if (entry.contains(f.key))
            camera.*f.field = entry.getFloat(f.key);
    if (entry.contains("de"))
        camera.de = entry.getBool("de");
    if (entry.contains("ho"))
        camera.ho = entry.getBool("ho");
}

} // namespace

ViewCameras::ViewCameras()
{
    // Camera 7 has a 0 by 0 viewport until it is initialized again with the view's real size.
    InitCameras(0, 0);
}

// ---- Cameras and access ----

void ViewCameras::InitCameras(int viewWidth, int viewHeight)
{
    for (int index = 0; index < kCount; ++index)
        InitCamera(index, viewWidth, viewHeight);
}

void ViewCameras::InitCamera(int index, int viewWidth, int viewHeight)
{
    if (!isValidIndex(index))
        return;
    mCurrent = index;
    // The old record goes in as the previous one, so the fields that the defaults leave alone
    // carry over.
    mRecords[index] = ViewCameraDefaults::camera(index, viewWidth, viewHeight, mRecords[index]);
}

void ViewCameras::ResetCurrentCamera(int viewWidth, int viewHeight)
{
    const int index = mCurrent;
    InitCamera(index == kSpriteCamera ? kDefaultCamera : index, viewWidth, viewHeight);
    // InitCamera() has made the camera it reset current, so a reset from slot 8 would otherwise
    // end on camera 7.
    mCurrent = index;
}

bool ViewCameras::CameraSetView(int index)
{
    if (!isValidIndex(index))
        return false;
    mCurrent = index;
    return true;
}

void ViewCameras::GetViewCameras(CameraRecord* out) const
{
    // The caller's array needs room for kCount records, and SetViewCameras() reads as many.
    // Neither touches the current index.
    std::copy(mRecords.begin(), mRecords.end(), out);
}

void ViewCameras::SetViewCameras(const CameraRecord* in)
{
    std::copy(in, in + kCount, mRecords.begin());
}

void ViewCameras::CameraToggleOrthogonal()
{
    if (mCurrent == kWorkCamera)
        current().ho = !current().ho;
}

float ViewCameras::GetTimeParameter(int id) const
{
    if (id < kEyeXId || id > kTargetZId)
        return 0.0f;
    const CameraRecord& camera = current();
    const float values[] = {camera.ex, camera.ey, camera.ez, camera.tx, camera.ty, camera.tz};
    // The ids follow the order of the array: 17 gives ex, and 20 gives element 3, tx.
    return values[id - kEyeXId];
}

// ---- Moves ----

void ViewCameras::CameraAddDistanceMoveTarget(float d, bool moveTarget)
{
    addDistance(current(), d, moveTarget);
}

void ViewCameras::CameraTranslateXYZ(float x, float y, float z, int viewHeight)
{
    translate(current(), mCurrent, x, y, z, viewHeight);
}

void ViewCameras::CameraRotateEyeXY(float x, float y)
{
    rotateEye(current(), x, y);
}

void ViewCameras::CameraRotateTargetXY(float x, float y)
{
    rotateTarget(current(), x, y);
}

void ViewCameras::CameraRotateEyeZ(float degrees)
{
    roll(current(), degrees);
}

void ViewCameras::addDistance(CameraRecord& camera, float d, bool moveTarget)
{
    if (camera.ho) {
        // A positive d shrinks the zoom value: from 1.0, a d of 100 gives 1.0 + 0.2 * -0.5 = 0.9.
        // A d of 1000 would reach 0 and is held at the minimum.
        const double zoom = camera.zo + d / 500.0 * (-0.5 * camera.zo);
        camera.zo = std::max(float(zoom), CameraRecord::kMinimumZoom);
        return;
    }
    // The step is proportional to the distance, so moves get finer close to the target: at
    // distance 464 a d of 100 moves 50. At distance 0 the product would be 0 and the camera could
    // not leave, so d is taken as it is.
    const float step = camera.di == 0.0f ? d : d / kDefaultDistance * camera.di;
    if (moveTarget) {
        float direction[3];
        camera.direction(direction);
        // Eye and target shift by the same vector, so di, th and ph stay valid. The indexing
        // relies on the x, y and z members of each point being adjacent floats in that order.
        for (int i = 0; i < 3; ++i) {
            (&camera.ex)[i] += step * direction[i];
            (&camera.tx)[i] += step * direction[i];
        }
        return;
    }
    camera.di += step;
    // A large negative step would carry the eye onto or through the target, so it stops just
    // short.
    if (camera.di <= 0.0f)
        camera.di = CameraRecord::kMinimumDistance;
    placeEye(camera);
}

void ViewCameras::translate(CameraRecord& camera, int index, float x, float y, float z, int viewHeight)
{
    const float scale = camera.ho ? kDefaultDistance * camera.zo : camera.di;
    if (scale != 0.0f) {
        if (camera.ho) {
            x /= camera.zo;
            y /= camera.zo;
            z /= camera.zo;
        } else {
            // k is the distance in pixels at which the lens spans the view's height, so dividing
            // by it and multiplying by di gives the movement at the target's depth. With height
            // 600 and a lens of 45 degrees k is about 724, and at distance 928 one pixel moves
            // about 1.28 units.
            const float k = float(viewHeight) / (2.0f * std::tan(camera.fo / 2.0f * kDegreesToRadians));
            // A view without height or a lens of 0 gives no scale: a pan would only spread infinities.
            if (!std::isfinite(k) || k == 0.0f)
                return;
            x = x / k * scale;
            y = y / k * scale;
            z = z / k * scale;
        }
    }
    // Top and bottom pan along the world axes. Their up direction is -z, so a positive y lowers z,
    // and x is mirrored when looking from below. Eye and target move alike, so no angle needs
    // recomputing.
    if (index == kTopCamera || index == kBottomCamera) {
        const float dx = index == kTopCamera ? x : -x;
        camera.ex += dx;
        camera.tx += dx;
        camera.ey -= z;
        camera.ty -= z;
        camera.ez -= y;
        camera.tz -= y;
        return;
    }
    const double th = camera.th;
    const double ph = camera.ph;
    // Splits the pan into a part across the view and a part upwards, which the up vector then
    // mixes to follow a roll. For the front camera (th 90, ph 0, up 0, 1, 0) a pan of x 10, y 5
    // moves the target by 10 in x and 5 in y. The z amount has no effect here.
    const double u = x * std::sin(th) - y * std::sin(ph) * std::cos(th);
    const double v = y * std::cos(ph);
    const double c = std::cos(double(camera.uz));
    camera.tx = float(camera.tx + (camera.uy * u + camera.ux * v) * c);
    camera.ty = float(camera.ty + (camera.uy * v - camera.ux * u) * c);
    camera.tz = float(camera.tz - x * std::cos(th) - y * std::sin(ph) * std::sin(th));
    placeEye(camera);
}

void ViewCameras::rotateEye(CameraRecord& camera, float x, float y)
{
    camera.th += x * kDegreesToRadians;
    camera.ph += y * kDegreesToRadians;
    wrapElevation(camera);
    wrapUpAngle(camera);
    placeEye(camera);
}

void ViewCameras::rotateTarget(CameraRecord& camera, float x, float y)
{
    camera.th += x * -kDegreesToRadians;
    camera.ph += y * -kDegreesToRadians;
    wrapElevation(camera);
    // Past a pole the picture would stand on its head: the up angle turns by half a circle.
    if (camera.ph > -kPi / 2 && camera.ph < kPi / 2) {
        // Half a turn added to 0 and stored as a float lies slightly above kPi. It therefore
        // passes this test on the way back over the pole, and fails the test below while the
        // camera stays beyond it, so the turn is not added twice.
        if (camera.wh > kPi)
            camera.wh = float(camera.wh - kPi);
    } else if (camera.wh < kPi) {
        camera.wh = float(camera.wh + kPi);
    }
    wrapUpAngle(camera);
    placeTarget(camera);
}

void ViewCameras::roll(CameraRecord& camera, float degrees)
{
    // The angle is absolute, not added to the last one: two calls with 30 degrees leave a roll of
    // 30. The wh and uz fields are untouched.
    camera.ux = std::sin(degrees * kDegreesToRadians);
    camera.uy = std::cos(degrees * kDegreesToRadians);
}

// ---- Stored forms ----

Dict ViewCameras::cameraDict(const CameraRecord& camera)
{
    Dict dict;
    for (const FloatField& f : kFloatFields)
        dict.set(f.key, camera.*f.field);
    dict.set("ho", camera.ho ? 1 : 0);
    dict.set("de", camera.de ? 1 : 0);
    return dict;
}

ValueArray ViewCameras::CameraGetArray() const
{
    ValueArray cameras;
    for (int index = 0; index < kStoredCount; ++index)
        cameras.push_back(cameraDict(mRecords[index]));
    return cameras;
}

void ViewCameras::CameraSetArray(const ValueArray& cameras)
{
    // Surplus entries are ignored, and with fewer entries the remaining cameras keep their
    // records.
    const size_t count = std::min(cameras.size(), size_t(kStoredCount));
    for (size_t index = 0; index < count; ++index)
        readStoredCamera(mRecords[index], cameras[index].dict());
}

void ViewCameras::writeViewSettings(Dict& dict) const
{
    dict.set("mCurrentCamera", mCurrent);
    dict.set("cameras", CameraGetArray());
}

void ViewCameras::readViewSettings(const Dict& dict)
{
    if (dict.contains("mCurrentCamera"))
        CameraSetView(dict.getInt("mCurrentCamera", mCurrent));
    const ValueArray& cameras = dict.getArray("cameras");
    const size_t count = std::min(cameras.size(), size_t(kStoredCount));
    for (size_t index = 0; index < count; ++index) {
        CameraRecord& camera = mRecords[index];
        updateStoredCamera(camera, cameras[index].dict());
        // Set after the update, so that a stored "ho" cannot win for these views; cameras 6 and 7
        // keep what was read.
        if (isOrthographicView(int(index)))
            camera.ho = 1;
    }
}
