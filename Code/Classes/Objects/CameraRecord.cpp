/*
 * Converts a camera between points (eye, target) and distance with angles. Neither form follows
 * the other by itself: after changing one, the caller runs the method that derives the other.
 */
#include "Objects/CameraRecord.h"

#include <algorithm>
#include <cmath>

void CameraRecord::direction(float* out) const
{
    out[0] = std::cos(ph) * std::cos(th);
    out[1] = std::sin(ph);
    out[2] = std::cos(ph) * std::sin(th);
}

void CameraRecord::placeEyeFromTarget()
{
    float d[3];
    direction(d);
    ex = tx + di * d[0];
    ey = ty + di * d[1];
    ez = tz + di * d[2];
}

void CameraRecord::placeTargetFromEye()
{
    float d[3];
    direction(d);
    tx = ex - di * d[0];
    ty = ey - di * d[1];
    tz = ez - di * d[2];
}

void CameraRecord::setUpFromUpAngle()
{
    ux = std::sin(wh);
    uy = std::cos(wh);
}

void CameraRecord::updateAnglesFromPoints()
{
    const float dx = ex - tx;
    const float dy = ey - ty;
    const float dz = ez - tz;
    di = std::sqrt(dx * dx + dy * dy + dz * dz);
    th = std::atan2(dz, dx);
    ph = std::atan2(dy, std::sqrt(dx * dx + dz * dz));
}

float CameraRecord::perspectiveLens() const
{
    // Clamping would let a NaN through, so non-finite values take the default of 45; 190 becomes
    // 179.
    return std::isfinite(fo) ? std::clamp(fo, kMinimumLens, kMaximumLens) : CameraRecord().fo;
}
