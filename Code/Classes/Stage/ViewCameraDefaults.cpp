/*
 * Computes a view camera's default record from a table of orbit angles around the origin. The
 * record starts as a copy of the previous one, so fields not assigned here survive a reset.
 */
#include "Stage/ViewCameraDefaults.h"

namespace {

struct Orbit
{
    float horizontal;
    float elevation;
};

constexpr Orbit kOrbits[ViewCameraDefaults::kCameraCount] = {
    {90, 0}, {-90, 0}, {180, 0}, {0, 0}, {90, 90}, {90, -90}, {45, 45}, {90, 0}, {90, 0},
};

bool isOrthographicView(int index)
{
    return index >= 0 && index <= 5;
}

} // namespace

namespace ViewCameraDefaults {

CameraRecord camera(int index, int viewWidth, int viewHeight, const CameraRecord& previous)
{
    CameraRecord record = previous;
    record.ex = record.ey = record.ez = 0;
    record.tx = record.ty = record.tz = 0;
    record.ux = 0;
    record.uy = 1;
    record.uz = 0;
    // Cameras 4 and 5 look along the y axis, where an up vector of (0, 1, 0) would be parallel to
    // the view line, so -z is up instead.
    if (index == 4 || index == 5) {
        record.uy = 0;
        record.uz = -1;
    }
    record.zo = isOrthographicView(index) ? 0.12f : 1.0f;
    record.wh = 0;
    record.sp = index == kSpriteCamera ? 1 : 0;
    record.de = 1;
    if (index == kDefaultCamera) {
        record.ox = 0;
        record.oy = 0;
        record.wi = viewWidth;
        record.he = viewHeight;
    }
    const Orbit orbit = kOrbits[index >= 0 && index < kCameraCount ? index : kDefaultCamera];
    record.di = kDistance;
    record.th = orbit.horizontal * CameraRecord::kDegreesToRadians;
    record.ph = orbit.elevation * CameraRecord::kDegreesToRadians;
    // The eye depends on the target, distance and angles, so this comes after they are set.
    record.placeEyeFromTarget();
    record.fo = 45;
    record.ho = isOrthographicView(index) ? 1 : 0;
    return record;
}

} // namespace ViewCameraDefaults
