#include "Objects/FaceRecord.h"

#include "Objects/FloatValue.h"
#include "Objects/SharedTextureDicts.h"
#include "Platform/Geometry/GeometryStrings.h"

void FaceRecord::setEmission(float level)
{
    emission = RGBAColor{level, level, level, 1.0f};
    glEmission = RGBAColor{level * colour.r, level * colour.g, level * colour.b, 1.0f};
}

Dict FaceRecord::surfaceDict() const
{
    SharedTextureDicts textureDicts;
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
