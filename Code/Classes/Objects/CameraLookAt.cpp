/*
 * Calls gluLookAt with a view direction and an up vector that fit together even when the given
 * ones do not. The array overload replaces an unusable distance by a look along -z, then takes the
 * first of four up vectors that gives the view a side; the record overload repacks its fields for
 * it.
 */
#include "Objects/CameraLookAt.h"

#include "Objects/CameraRecord.h"

#include <GL/gl.h>
#include <GL/glu.h>

#include <algorithm>
#include <cmath>

namespace {

double lengthOf(const double* v)
{
    return std::hypot(v[0], v[1], v[2]);
}

// Whether `up` leaves the view a side: neither nothing nor along the view.
bool givesSide(const double* forward, double length, const double* up)
{
    const double side[3] = {forward[1] * up[2] - forward[2] * up[1], forward[2] * up[0] - forward[0] * up[2],
                            forward[0] * up[1] - forward[1] * up[0]};
    // The cross product's length is both lengths times the sine of their angle, so 1e-5 limits the
    // sine at any scale.
    const double sideLength = lengthOf(side);
    return std::isfinite(sideLength) && sideLength >= 1e-5 * length * lengthOf(up) && sideLength > 0.0;
}

} // namespace

void CameraLookAt::load(const float* eye, const float* target, const double* up)
{
    double center[3] = {target[0], target[1], target[2]};
    double forward[3] = {center[0] - eye[0], center[1] - eye[1], center[2] - eye[2]};
    double length = lengthOf(forward);
    if (length == 0.0 || !std::isfinite(length)) {
        // A step the eye's own precision can tell.
        length = std::max(1.0, std::hypot(double(eye[0]), double(eye[1]), double(eye[2])));
        forward[0] = forward[1] = 0.0, forward[2] = -length;
        center[0] = eye[0], center[1] = eye[1], center[2] = eye[2] - length;
    }
    // Looking straight down, forward (0, -5, 0) and up (0, 1, 0) have no cross product; towards is
    // -1 and the second candidate becomes (0, 0, -1).
    const double towards = forward[1] < 0.0 ? -1.0 : 1.0;
    const double candidates[4][3] = {
        {up[0], up[1], up[2]}, {up[0], 0.0, towards * up[1]}, {0.0, 1.0, 0.0}, {0.0, 0.0, towards}};
    const auto* chosen = std::find_if(std::begin(candidates), std::end(candidates),
                                      [&](const double* u) { return givesSide(forward, length, u); });
    const double* u = chosen != std::end(candidates) ? *chosen : candidates[3];
    gluLookAt(eye[0], eye[1], eye[2], center[0], center[1], center[2], u[0], u[1], u[2]);
}

void CameraLookAt::load(const CameraRecord& camera)
{
    const float eye[3] = {camera.ex, camera.ey, camera.ez};
    const float target[3] = {camera.tx, camera.ty, camera.tz};
    const double up[3] = {camera.ux, camera.uy, camera.uz};
    load(eye, target, up);
}
