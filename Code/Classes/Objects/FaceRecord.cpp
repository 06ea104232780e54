#include "Objects/FaceRecord.h"

#include "Objects/FloatValue.h"
#include "Objects/SharedTextureDicts.h"
#include "Platform/Geometry/GeometryStrings.h"

#include <algorithm>
#include <bit>
#include <cstdint>

namespace {

// Bit for bit, so that 0 and -0 differ as their written forms may.
bool sameBits(float a, float b)
{
    return std::bit_cast<uint32_t>(a) == std::bit_cast<uint32_t>(b);
}

bool sameBits(const RGBAColor& a, const RGBAColor& b)
{
    return sameBits(a.r, b.r) && sameBits(a.g, b.g) && sameBits(a.b, b.b) && sameBits(a.a, b.a);
}

} // namespace

void FaceRecord::setEmission(float level)
{
    emission = RGBAColor{level, level, level, 1.0f};
    glEmission = RGBAColor{level * colour.r, level * colour.g, level * colour.b, 1.0f};
}

Dict FaceRecord::surfaceDict(SharedTextureDicts& textureDicts) const
{
    ValueArray textures;
    textures.reserve(slots.size());
    for (const TextureSlot& slot : slots)
        textures.push_back(textureDicts.valueOf(slot));
    Dict dict;
    dict.set(QStringLiteral("gFaceOn"), on ? 1 : 0);
    dict.set(QStringLiteral("gFaceColor"), GeometryStrings::colorString(colour));
    dict.set(QStringLiteral("gFaceMatAmbient"), GeometryStrings::colorString(ambient));
    dict.set(QStringLiteral("gFaceMatDiffuse"), GeometryStrings::colorString(diffuse));
    dict.set(QStringLiteral("gFaceMatSpecular"), GeometryStrings::colorString(specular));
    dict.set(QStringLiteral("gFaceMatShininess"), FloatValue::of(shininess));
    dict.set(QStringLiteral("gFaceMatEmission"), GeometryStrings::colorString(emission));
    dict.set(QStringLiteral("mFaceProjection"), static_cast<int>(projection));
    dict.set(QStringLiteral("mDrawPrimitive"), static_cast<int>(drawPrimitive));
    dict.set(QStringLiteral("gFaceTexturesArray"), Value(std::move(textures)));
    return dict;
}

// Field for field what surfaceDict() writes: a field added there is added here.
bool FaceRecord::savesAlike(const FaceRecord& other) const
{
    return on == other.on && sameBits(colour, other.colour) && sameBits(ambient, other.ambient) &&
           sameBits(diffuse, other.diffuse) && sameBits(specular, other.specular) &&
           sameBits(shininess, other.shininess) && sameBits(emission, other.emission) &&
           projection == other.projection && drawPrimitive == other.drawPrimitive &&
           std::equal(slots.begin(), slots.end(), other.slots.begin(), other.slots.end(),
                      &SharedTextureDicts::savesAlike);
}
