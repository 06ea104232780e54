#include "Objects/TextureSlot.h"

#include "Objects/FloatValue.h"
#include "Objects/MediaTexture.h"
#include "Platform/Geometry/GeometryStrings.h"

#include <GL/gl.h>

#include <cmath>

int gMaxTextureUnits = 8;

TextureSlot::TextureSlot() : wrap(GL_CLAMP_TO_EDGE), environment(GL_DECAL) {}

int TextureSlot::wrapOfFillMode(int mode, int previous)
{
    switch (mode) {
    case 0:
        return GL_CLAMP_TO_EDGE;
    case 1:
        return GL_CLAMP_TO_BORDER;
    case 2:
        return GL_REPEAT;
    case 3:
        return GL_MIRRORED_REPEAT;
    default:
        return previous;
    }
}

int TextureSlot::environmentOfBlendMode(unsigned mode, int previous)
{
    switch (mode) {
    case 0:
        return GL_DECAL;
    case 1:
        return GL_MODULATE;
    case 2:
        return GL_COMBINE;
    case 3:
        return GL_BLEND;
    case 4:
        return GL_REPLACE;
    default:
        return previous;
    }
}

void TextureSlot::setFillMode(int mode)
{
    fillMode = mode;
    wrap = wrapOfFillMode(mode, wrap);
}

void TextureSlot::setBlendMode(unsigned mode)
{
    blendMode = mode;
    environment = environmentOfBlendMode(mode, environment);
}

int TextureSlot::textureKind() const
{
    return texture ? texture->texKind() : 0;
}

namespace {

// A map of no extent would scale the texture without bound: it is drawn with an extent of 1, as the empty
// maps of old documents were always given. Only the drawing takes it; the stored map stays as it was.
float drawnExtent(double extent, float numerator)
{
    const float drawn = static_cast<float>(extent);
    return std::isfinite(numerator / drawn) ? drawn : 1.0f;
}

} // namespace

void TextureSlot::computeTextureCoordinates()
{
    if (!texture)
        return;
    const bool quartzComposition = texture->isComposition();
    const QRectF wholeFace(0.0, 0.0, 1.0, 1.0);
    // Outside a partial map the face colour shows, which is the border colour.
    if (fillMode != 2 && mapRect != wholeFace && wrap == GL_CLAMP_TO_EDGE)
        wrap = GL_CLAMP_TO_BORDER;
    const float x = static_cast<float>(mapRect.x());
    const float y = static_cast<float>(mapRect.y());
    const bool rectangle = texture->texTarget() == GL_TEXTURE_RECTANGLE;
    const float width =
        drawnExtent(mapRect.width(), rectangle ? float(texture->texWidth()) : texture->texRatioWidth());
    const float height =
        drawnExtent(mapRect.height(), rectangle ? float(texture->texHeight()) : texture->texRatioHeight());
    if (rectangle) {
        textureScale[0] = static_cast<float>(texture->texWidth()) / width;
        textureScale[1] = -static_cast<float>(texture->texHeight()) / height;
        textureOffset[0] = -x;
        textureOffset[1] = -y - height;
        return;
    }
    textureScale[0] = texture->texRatioWidth() / width;
    textureScale[1] = -texture->texRatioHeight() / height;
    if (quartzComposition)
        textureScale[1] = -textureScale[1];
    textureOffset[0] = -x;
    textureOffset[1] = quartzComposition ? -y : -y - height;
}

float TextureSlot::effectiveMovieStart() const
{
    return texture ? texture->mStartAt() : movieStart;
}

// SharedTextureDicts compares slots by the fields written here, and SurfacesArrayWriter writes them straight.
const std::array<QString, 13>& TextureSlot::textureDictKeys()
{
    static const std::array<QString, 13> keys{
        QStringLiteral("mapAngle"),    QStringLiteral("mapBlendMode"), QStringLiteral("mapBlendOpacity"),
        QStringLiteral("mapFillMode"), QStringLiteral("mapOn"),        QStringLiteral("mapPath"),
        QStringLiteral("mapProjMode"), QStringLiteral("mapRect"),      QStringLiteral("mapSourceChannels"),
        QStringLiteral("movieHRPath"), QStringLiteral("movieLoop"),    QStringLiteral("movieRestart"),
        QStringLiteral("movieStartAt")};
    return keys;
}

Dict TextureSlot::textureDict() const
{
    // Made in one piece, in the keys' sorted order: a document makes thousands of these when saved.
    const std::array<QString, 13>& keys = textureDictKeys();
    return Dict(Dict::Entries{
        {keys[0], FloatValue::of(angle)},
        {keys[1], static_cast<int>(blendMode)},
        {keys[2], FloatValue::of(opacity)},
        {keys[3], fillMode},
        {keys[4], on != 0},
        {keys[5], path},
        {keys[6], static_cast<int>(projection)},
        {keys[7], GeometryStrings::stringFromRect(mapRect)},
        {keys[8], static_cast<int>(sourceChannels)},
        {keys[9], hrPath},
        {keys[10], loop},
        {keys[11], restart},
        {keys[12], FloatValue::of(effectiveMovieStart())},
    });
}
