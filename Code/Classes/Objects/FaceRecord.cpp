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

bool faceSlotsSaveAlike(const FaceTextureSlots& a, const FaceTextureSlots& b)
{
    if (a.count() != b.count())
        return false;
    // Faces set up alike hold one copy of their slots, and the units past it are all the one unused slot:
    // a slot is compared only where the two may differ.
    if (a.sharesWith(b))
        return true;
    for (int unit = 0; unit < a.count(); ++unit)
        if (&a[unit] != &b[unit] && !SharedTextureDicts::savesAlike(a[unit], b[unit]))
            return false;
    return true;
}

} // namespace

void FaceRecord::setEmission(float level)
{
    emission = RGBAColor{level, level, level, 1.0f};
    glEmission = RGBAColor{level * colour.r, level * colour.g, level * colour.b, 1.0f};
}

const std::array<QString, 10>& FaceRecord::surfaceDictKeys()
{
    static const std::array<QString, 10> keys{
        QStringLiteral("gFaceColor"),        QStringLiteral("gFaceMatAmbient"),
        QStringLiteral("gFaceMatDiffuse"),   QStringLiteral("gFaceMatEmission"),
        QStringLiteral("gFaceMatShininess"), QStringLiteral("gFaceMatSpecular"),
        QStringLiteral("gFaceOn"),           QStringLiteral("gFaceTexturesArray"),
        QStringLiteral("mDrawPrimitive"),    QStringLiteral("mFaceProjection")};
    return keys;
}

Dict FaceRecord::surfaceDict(SharedTextureDicts& textureDicts) const
{
    ValueArray textures;
    textures.reserve(static_cast<size_t>(slots.count()));
    for (int unit = 0; unit < slots.count(); ++unit)
        textures.push_back(textureDicts.valueOf(slots[unit]));
    // Made in one piece, in the keys' sorted order: a document makes thousands of these when saved.
    const std::array<QString, 10>& keys = surfaceDictKeys();
    Dict::Entries entries;
    entries.reserve(keys.size());
    entries.emplace_back(keys[0], GeometryStrings::colorString(colour));
    entries.emplace_back(keys[1], GeometryStrings::colorString(ambient));
    entries.emplace_back(keys[2], GeometryStrings::colorString(diffuse));
    entries.emplace_back(keys[3], GeometryStrings::colorString(emission));
    entries.emplace_back(keys[4], FloatValue::of(shininess));
    entries.emplace_back(keys[5], GeometryStrings::colorString(specular));
    entries.emplace_back(keys[6], on ? 1 : 0);
    entries.emplace_back(keys[7], Value(std::move(textures)));
    entries.emplace_back(keys[8], static_cast<int>(drawPrimitive));
    entries.emplace_back(keys[9], static_cast<int>(projection));
    return Dict(std::move(entries));
}

// Field for field what surfaceDict() writes: a field added there is added here.
bool FaceRecord::savesAlike(const FaceRecord& other) const
{
    return on == other.on && sameBits(colour, other.colour) && sameBits(ambient, other.ambient) &&
           sameBits(diffuse, other.diffuse) && sameBits(specular, other.specular) &&
           sameBits(shininess, other.shininess) && sameBits(emission, other.emission) &&
           projection == other.projection && drawPrimitive == other.drawPrimitive &&
           faceSlotsSaveAlike(slots, other.slots);
}
