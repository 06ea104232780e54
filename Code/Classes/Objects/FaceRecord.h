#pragma once

#include "Objects/FaceTextureSlots.h"
#include "Platform/Geometry/RGBAColor.h"
#include "Platform/PropertyList/Value.h"

#include <QString>

#include <array>

#include <vector>

class SharedTextureDicts;

// One face of a scene object: whether it is drawn, its colour and material, its projection and draw
// primitive, and one texture slot per texture unit.
struct FaceRecord
{
    bool on = true;
    RGBAColor colour{1.0f, 1.0f, 1.0f, 1.0f};
    RGBAColor ambient{1.0f, 1.0f, 1.0f, 1.0f};
    RGBAColor diffuse{1.0f, 1.0f, 1.0f, 1.0f};
    RGBAColor specular{0.0f, 0.0f, 0.0f, 1.0f};
    float shininess = 0.0f;
    // (e, e, e, 1) for the emission level e.
    RGBAColor emission{0.0f, 0.0f, 0.0f, 1.0f};
    // The emission given to OpenGL: e times the colour.
    RGBAColor glEmission{0.0f, 0.0f, 0.0f, 1.0f};
    unsigned projection = 0;
    QString name;
    unsigned drawPrimitive = 4; // GL_TRIANGLES
    // Units whose slot is on and holds a texture, ascending.
    std::vector<int> mappedUnits;
    FaceTextureSlots slots;

    float emissionLevel() const { return emission.r; }
    // Emission level and the OpenGL emission that follows from it and the colour.
    void setEmission(float level);
    // The keys of a SurfaceDict in their sorted order, the order its values are written in (surfaceDict(),
    // and SurfacesArrayWriter straight into an archive).
    static const std::array<QString, 10>& surfaceDictKeys();
    // The face's SurfaceDict, its slots included, with the TextureDicts of equal slots shared.
    Dict surfaceDict(SharedTextureDicts& textureDicts) const;
    // Whether the two faces' SurfaceDicts hold exactly the same, floats bit for bit.
    bool savesAlike(const FaceRecord& other) const;
};
