#include "Animation/SpriteAlignment.h"

#include "Animation/ZTSprite.h"
#include "Animation/ZTTreeNode.h"
#include "Objects/AnimationGlobals.h"
#include "Objects/CastKind.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

constexpr int kPosition = 0;
constexpr int kSize = 6;
constexpr int kAnchor = 12;

struct Span
{
    float position;
    float size;
    float anchor;

    // The object is drawn size wide about its centre; a negative size mirrors it there, so its sides are
    // half its width either way from the centre.
    float halfWidth() const { return std::abs(size) * 0.5f; }
    float minimum() const { return centre() - halfWidth(); }
    float maximum() const { return centre() + halfWidth(); }
    float centre() const { return position - size * (anchor - 50.0f) * 0.01f; }
};

Span spanOf(const ZTSprite& sprite, int axis)
{
    return {sprite.GetTimeParameter(kPosition + axis), sprite.GetTimeParameter(kSize + axis),
            sprite.GetTimeParameter(kAnchor + axis)};
}

// Cameras and lights have no position, size or anchor of their own; a sprite away from the current frame
// reads them all as 0, and a write there would shift its whole curve by the new position.
bool alignable(const ZTSprite& sprite)
{
    const int kind = sprite.mSpriteKind();
    return !sprite.GetLocked() && kind != kCastKindCamera && kind != kCastKindLight &&
           sprite.ShouldPlayFrame(gPlayBackTime);
}

// The position that puts the sprite's centre at `centre`.
float positionForCentre(const Span& span, float centre)
{
    return span.size * (span.anchor - 50.0f) * 0.01f + centre;
}

} // namespace

std::vector<ZTSprite*> SpriteAlignment::spritesToAlign(const std::vector<ZTSprite*>& selection)
{
    std::vector<ZTSprite*> sprites = selection;
    if (selection.size() == 1 && selection.front()->mItem() && selection.front()->mItem()->isGroup()) {
        sprites = selection.front()->mItem()->SpritesDescendentOfItem();
        // The folder's own sprite comes first; only the sprites below it are lined up.
        if (!sprites.empty() && sprites.front() == selection.front())
            sprites.erase(sprites.begin());
    }
    // A sprite inside a folder of the list moves with it, in the folder's own coordinates: lined up as well,
    // it would be moved twice and measured against sprites it does not share an origin with.
    const std::vector<ZTSprite*> listed = sprites;
    std::erase_if(sprites, [&listed](const ZTSprite* sprite) {
        for (const ObjectSprite* folder : sprite->ancestorSprites()) {
            if (std::find(listed.begin(), listed.end(), folder) != listed.end())
                return true;
        }
        return false;
    });
    std::erase_if(sprites, [](const ZTSprite* sprite) { return !alignable(*sprite); });
    if (sprites.size() < 2)
        sprites.clear();
    return sprites;
}

void SpriteAlignment::AlignPositions(const std::vector<ZTSprite*>& sprites, int tag)
{
    if (tag < 0 || tag > 11 || sprites.size() < 2)
        return;
    const int axis = tag / 4;
    const int operation = tag % 4;
    // The sprites' own sides are the extremes, however far along the axis they lie.
    constexpr float kUnbounded = std::numeric_limits<float>::infinity();
    float lowest = kUnbounded;
    float highest = -kUnbounded;
    float lowestCentre = kUnbounded;
    float highestCentre = -kUnbounded;
    for (const ZTSprite* sprite : sprites) {
        const Span span = spanOf(*sprite, axis);
        lowest = std::min(lowest, span.minimum());
        highest = std::max(highest, span.maximum());
        lowestCentre = std::min(lowestCentre, span.centre());
        highestCentre = std::max(highestCentre, span.centre());
    }
    const float step = (highestCentre - lowestCentre) / float(sprites.size() - 1);
    for (size_t i = 0; i < sprites.size(); ++i) {
        const Span span = spanOf(*sprites[i], axis);
        float position = span.position;
        switch (operation) {
        case 0:
            position = positionForCentre(span, lowest + span.halfWidth());
            break;
        case 1:
            position = positionForCentre(span, (highest + lowest) * 0.5f);
            break;
        case 2:
            position = positionForCentre(span, highest - span.halfWidth());
            break;
        default:
            // In the list's order, not along the axis.
            position = positionForCentre(span, lowestCentre + float(i) * step);
            break;
        }
        sprites[i]->SetTimeParameterTo(kPosition + axis, position);
    }
}

void SpriteAlignment::AlignAnchors(const std::vector<ZTSprite*>& sprites, int tag)
{
    if (tag < 0 || tag > 11 || tag % 4 == 3)
        return;
    const float anchor = float(tag % 4) * 50.0f;
    for (ZTSprite* sprite : sprites)
        sprite->SetTimeParameterTo(kAnchor + tag / 4, anchor);
}
