#pragma once

#include <cstdint>
#include <functional>

// One axis message of a 3D mouse, as the device's original driver reported it (translation x, y, z, then
// rotation x, y, z; full deflection about ±1024), and the camera moves it makes on the working view.
struct NavigatorMotion
{
    // Full deflection as the original driver reported it, and as spacenavd reports it for the same device
    // (its raw range at the default sensitivity). Readings from spacenavd are scaled by their ratio so
    // that a full deflection moves as far as it did.
    static constexpr float kDriverFullDeflection = 1024.0f;
    static constexpr float kSpacenavdFullDeflection = 350.0f;

    float tx = 0, ty = 0, tz = 0, rx = 0, ry = 0, rz = 0;

    // The six axes of a spacenavd motion event, in its order (x, y, z, rx, ry, rz).
    static NavigatorMotion fromSpacenavd(const int32_t* axes);

    // What the handler moves.
    struct Moves
    {
        std::function<bool()> orthographic;
        std::function<void(float x, float y, float z)> CameraTranslateXYZ;
        std::function<void(float wheelDelta)> CameraIncreaseZoom;
        std::function<void(float x, float y)> CameraRotateEyeXY;
    };

    // A perspective camera pans sideways, zooms and orbits; an orthographic one pans in both directions
    // and zooms. ry and rz move nothing.
    void NavigatorMessageHandler(const Moves& moves) const;
};
