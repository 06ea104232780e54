#pragma once

#include <cstdint>

// The state of one camera: a camera object's, and each of the nine view cameras of a stage view (a camera
// object that takes over a view copies its record into the view's slot 8). The direction from the target to
// the eye is D(th, ph) = (cos ph cos th, sin ph, cos ph sin th), and the eye lies at target + di D(th, ph).
struct CameraRecord
{
    // Degrees to radians at single precision, as every camera move converts its angles.
    static constexpr float kDegreesToRadians = 0.017453292f;
    // The orthographic zoom never reaches 0: 0 would be absorbing and divides the projection by zero.
    static constexpr float kMinimumZoom = 0.0001f;
    // The largest zoom a document may set: far beyond any picture worth seeing; a larger stored number is
    // taken as this.
    static constexpr float kMaximumZoom = 1.0e6f;
    static constexpr float kMinimumDistance = 0.0001f;
    // The widest and narrowest lenses a perspective projection can use: gluPerspective shows nothing at 0 and
    // 180 degrees and mirrors the picture beyond them.
    static constexpr float kMinimumLens = 0.1f;
    static constexpr float kMaximumLens = 179.0f;

    float ex = 0, ey = 0, ez = 0;
    float tx = 0, ty = 0, tz = 0;
    float ux = 0, uy = 1, uz = 0;
    uint8_t ho = 0; // orthographic
    uint8_t de = 1; // depth test while drawing through this camera
    uint8_t cd = 0; // clear the depth buffer when taking over the view
    float zo = 1;   // orthographic zoom
    float di = 0;   // eye-target distance
    float th = 0;   // horizontal angle, radians
    float ph = 0;   // elevation, radians
    float wh = 0;   // up angle, radians
    float fo = 45;  // vertical field of view, degrees
    int32_t ox = 0, oy = 0, wi = 0, he = 0;
    int32_t sp = 0; // 1 in camera objects' records and in a view's sprite-camera slot

    bool operator==(const CameraRecord&) const = default;

    // D(th, ph) into out.
    void direction(float* out) const;
    void placeEyeFromTarget();
    void placeTargetFromEye();
    // up = (sin wh, cos wh), uz kept.
    void setUpFromUpAngle();
    // di, th and ph from the eye and target.
    void updateAnglesFromPoints();
    // fo as a perspective projection can take it: a lens curve may pass 0 or 180 degrees between its keys.
    float perspectiveLens() const;
};
