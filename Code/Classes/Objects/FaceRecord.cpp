#include "Objects/FaceRecord.h"

#include "Objects/FloatValue.h"
#include "Platform/Geometry/GeometryStrings.h"

void FaceRecord::setEmission(float level)
{
    emission = RGBAColor{level, level, level, 1.0f};
    glEmission = RGBAColor{level * colour.r, level * colour.g, level * colour.b, 1.0f};
}

Dict FaceRecord::surfaceDict() const
{
    ValueArray textures;
    textures.reserve(slots.size());
    for (const TextureSlot& slot : slots)
        textures.emplace_back(slot.textureDict());
    Dict dict;
    dict.set("gFaceOn", on ? 1 : 0);
    dict.set("gFaceColor", GeometryStrings::colorString(colour));
    dict.set("gFaceMatAmbient", GeometryStrings::colorString(ambient));
    dict.set("gFaceMatDiffuse", GeometryStrings::colorString(diffuse));
    dict.set("gFaceMatSpecular", GeometryStrings::colorString(specular));
    dict.set("gFaceMatShininess", FloatValue::of(shininess));
    dict.set("gFaceMatEmission", GeometryStrings::colorString(emission));
    dict.set("mFaceProjection", static_cast<int>(projection));
    dict.set("mDrawPrimitive", static_cast<int>(drawPrimitive));
    dict.set("gFaceTexturesArray", Value(std::move(textures)));
    return dict;
}
