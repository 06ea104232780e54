/*
 * Holds the per-tag numbers of the value controls as pure functions of their arguments. A drag
 * scales its distance by the tag's step and clamps the sum to the tag's limits, all in shown
 * units; keptValue() and shownValue() then convert between those and the stored value.
 */
#include "Animation/TextureOptionsArithmetic.h"

#include "Objects/InspectorTag.h"

#include <algorithm>

namespace Tag = InspectorTag;

namespace TextureOptionsArithmetic {

namespace {

// Serves as a practically unbounded limit, so clamping needs no special case.
constexpr float kTextureOptionHuge = 1e9f;

} // namespace

ValueControlArithmetic::Limits limits(int tag)
{
    switch (tag) {
    case Tag::kSpecular:
    case Tag::kAmbient:
    case Tag::kDiffuse:
    case Tag::kEmission:
        return {0, 1, false};
    case Tag::kShininess:
        return {0, 128, false};
    case Tag::kTexOpacity:
        return {0, 100, false};
    case Tag::kTexMapX:
    case Tag::kTexMapY:
    case Tag::kTexMapWidth:
    case Tag::kTexMapHeight:
    case Tag::kTexAngle:
        return {-kTextureOptionHuge, kTextureOptionHuge, false};
    case Tag::kMovieStart:
        return {0, kTextureOptionHuge, false};
    default:
        return {-kTextureOptionHuge, kTextureOptionHuge, true};
    }
}

float unit(int tag)
{
    switch (tag) {
    case Tag::kTexOpacity:
    case Tag::kTexMapX:
    case Tag::kTexMapY:
    case Tag::kTexMapWidth:
    case Tag::kTexMapHeight:
    case Tag::kTexAngle:
        return 1.0f;
    case Tag::kMovieStart:
        return 0.1f;
    default:
        return 0.01f;
    }
}

float defaultValue(int tag)
{
    // Shown units again: 100 percent is a stored size of 1.
    return tag == Tag::kTexMapWidth || tag == Tag::kTexMapHeight ? 100.0f : 0.0f;
}

float factor(int tag, Qt::KeyboardModifiers modifiers)
{
    return ValueControlArithmetic::modifiedStep(unit(tag), modifiers);
}

float draggedValue(int tag, float base, float d, Qt::KeyboardModifiers modifiers)
{
    const ValueControlArithmetic::Limits range = limits(tag);
    // Opacity at 95 dragged by 10 without modifiers gives 105, which is clamped to 100.
    return std::clamp(base + d * factor(tag, modifiers), range.minValue, range.maxValue);
}

bool isPercent(int tag)
{
    // The range test relies on the tags from kTexMapX to kTexMapHeight being consecutive, with x,
    // y, width and height among them. kTexAngle is converted by neither function.
    return tag == Tag::kTexOpacity || (tag >= Tag::kTexMapX && tag <= Tag::kTexMapHeight);
}

float keptValue(int tag, float shown)
{
    // A shown 50 is kept as 0.5; values of other tags pass unchanged.
    return isPercent(tag) ? float(double(shown) * 0.01) : shown;
}

float shownValue(int tag, float kept)
{
    return isPercent(tag) ? float(double(kept) * 100.0) : kept;
}

QRectF rectangleForFill(int fillMode, const QRectF& current)
{
    // The unit square is the whole face in stored fractions. Other modes keep the rectangle they
    // find.
    return fillMode == 0 ? QRectF(0, 0, 1, 1) : current;
}

} // namespace TextureOptionsArithmetic
