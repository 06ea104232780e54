#include "Objects/SharedTextureDicts.h"

#include <bit>
#include <cstdint>

namespace {

// Bit for bit, so that 0 and -0 differ as their written forms do.
bool sameFloatBits(float a, float b)
{
    return std::bit_cast<uint32_t>(a) == std::bit_cast<uint32_t>(b);
}

bool sameFloatBits(const QRectF& a, const QRectF& b)
{
    auto bits = [](double d) { return std::bit_cast<uint64_t>(d); };
    return bits(a.x()) == bits(b.x()) && bits(a.y()) == bits(b.y()) && bits(a.width()) == bits(b.width()) &&
           bits(a.height()) == bits(b.height());
}

} // namespace

Value SharedTextureDicts::valueOf(const TextureSlot& slot)
{
    const std::optional<size_t> form = formOf(slot);
    if (!form)
        return Value(slot.textureDict());
    Value& value = mKept[*form].second;
    if (value.isNull())
        value = Value(mKept[*form].first->textureDict());
    return value;
}

std::optional<size_t> SharedTextureDicts::formOf(const TextureSlot& slot)
{
    // The faces of an object mostly hold the very same slots (the unused one, or slots shared when set up).
    for (size_t form = 0; form < mKept.size(); ++form) {
        const TextureSlot* kept = mKept[form].first;
        if (kept == &slot || savesAlike(*kept, slot))
            return form;
    }
    if (mKept.size() == kMaxKept)
        return std::nullopt;
    mKept.emplace_back(&slot, Value());
    return mKept.size() - 1;
}

// Field for field what TextureSlot::textureDict() writes: a field added there is added here.
bool SharedTextureDicts::savesAlike(const TextureSlot& a, const TextureSlot& b)
{
    return a.path == b.path && (a.on != 0) == (b.on != 0) && a.fillMode == b.fillMode &&
           sameFloatBits(a.mapRect, b.mapRect) && sameFloatBits(a.angle, b.angle) && a.projection == b.projection &&
           a.sourceChannels == b.sourceChannels && a.blendMode == b.blendMode &&
           sameFloatBits(a.opacity, b.opacity) && sameFloatBits(a.effectiveMovieStart(), b.effectiveMovieStart()) &&
           a.loop == b.loop && a.restart == b.restart && a.hrPath == b.hrPath;
}
