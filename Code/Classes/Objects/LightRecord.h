#pragma once

#include <cstdint>

// The OpenGL form of a light object. The parameters give colours in percent; the record holds fractions.
struct LightRecord
{
    uint8_t on = 0; // not used by light objects (their switch is mLightOn)
    float position[4] = {};
    float target[3] = {};
    float direction[4] = {};
    float ambient[4] = {};
    float diffuse[4] = {};
    float specular[4] = {};
    float spotAngle = 0; // full opening of the cone, degrees
    float focus = 0;
    float decay = 0;  // constant attenuation
    int32_t kind = 0; // LightKind: 0 directional, 1 point, 2 spot

    // The kind a light with this stored kind is lit and shown as: OpenGL gets a spot for every kind but the
    // first two, so the light is a spot everywhere else too. A light object and a static light alike.
    static int32_t litKindOf(int storedKind) { return storedKind == 0 || storedKind == 1 ? storedKind : 2; }
};
