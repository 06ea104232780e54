#pragma once

#include "Platform/PropertyList/Value.h"

#include <QRectF>
#include <QString>

#include <array>

class MediaTexture;

// Texture units per face, from the renderer; set by the scene manager before any face is made.
extern int gMaxTextureUnits;

// One texture unit of a face, or the stage background's texture (which adds its own settings). The texture
// itself is shared through the media cache; the slot holds one use of it. A document of thousands of
// objects holds several slots per face, so a slot keeps only what faces use. Fill modes and blend modes map
// to the OpenGL wrap and texture environment the face drawing applies.
struct TextureSlot
{
    // Renderers offer at most this many units; a larger count from anywhere is cut to it.
    static constexpr int kMaxTextureUnits = 32;
    static constexpr int kImageUnit = 0;
    static constexpr int kMovieUnit = 1;
    static constexpr int kReflectionUnit = 2;

    MediaTexture* texture = nullptr;
    QString path;
    int on = 1;
    int fillMode = 0;
    QRectF mapRect{0.0, 0.0, 1.0, 1.0};
    float angle = 0.0f;
    unsigned projection = 0;
    unsigned sourceChannels = 0;
    unsigned blendMode = 0;
    float opacity = 1.0f;
    float movieStart = 0.0f;
    bool loop = true;
    bool restart = false;
    QString hrPath;
    float textureOffset[2] = {0.0f, 0.0f};
    float textureScale[2] = {1.0f, 1.0f};
    int wrap;
    int environment;

    // A slot as a unit starts before a face sets it up: on, clamped, decal, whole face, looping.
    TextureSlot();

    bool operator==(const TextureSlot&) const = default;

    // Fill modes 0-3 choose the wrap; another value keeps the previous wrap.
    void setFillMode(int mode);
    // Blend modes 0-4 choose the environment; another value keeps the previous one.
    void setBlendMode(unsigned mode);
    // TextureKind of the slot: 0 without texture, else the texture's kind.
    int textureKind() const;
    // Texture offset, scale and wrap from the map rect and the texture (nothing without a texture).
    // A composition's frames stand upright, so its y axis is not flipped.
    void computeTextureCoordinates();
    // The start a TextureDict records: the texture's own when the slot holds one.
    float effectiveMovieStart() const;
    // The keys of a TextureDict in their sorted order, the order its values are written in (textureDict(),
    // and SurfacesArrayWriter straight into an archive).
    static const std::array<QString, 13>& textureDictKeys();
    // TextureDict of the slot.
    Dict textureDict() const;

    static int wrapOfFillMode(int mode, int previous);
    static int environmentOfBlendMode(unsigned mode, int previous);
};
