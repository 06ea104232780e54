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

Dict FaceRecord::surfaceDict(SharedTextureDicts& textureDicts) const
{
    ValueArray textures;
    textures.reserve(static_cast<size_t>(slots.count()));
    for (int unit = 0; unit < slots.count(); ++unit)
        textures.push_back(textureDicts.valueOf(slots[unit]));
    // Made in one piece, in the keys' sorted order: a document makes thousands of these when saved.
    // SurfacesArrayWriter writes the same entries straight into an archive.
    Dict::Entries entries;
    entries.reserve(10);
    entries.emplace_back(QStringLiteral("gFaceColor"), GeometryStrings::colorString(colour));
    entries.emplace_back(QStringLiteral("gFaceMatAmbient"), GeometryStrings::colorString(ambient));
    entries.emplace_back(QStringLiteral("gFaceMatDiffuse"), GeometryStrings::colorString(diffuse));
    entries.emplace_back(QStringLiteral("gFaceMatEmission"), GeometryStrings::colorString(emission));
    entries.emplace_back(QStringLiteral("gFaceMatShininess"), FloatValue::of(shininess));
    entries.emplace_back(QStringLiteral("gFaceMatSpecular"), GeometryStrings::colorString(specular));
    entries.emplace_back(QStringLiteral("gFaceOn"), on ? 1 : 0);
    entries.emplace_back(QStringLiteral("gFaceTexturesArray"), Value(std::move(textures)));
    entries.emplace_back(QStringLiteral("mDrawPrimitive"), static_cast<int>(drawPrimitive));
    entries.emplace_back(QStringLiteral("mFaceProjection"), static_cast<int>(projection));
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
