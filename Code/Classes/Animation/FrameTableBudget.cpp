/*
 * Adds up, from dictionaries alone, how many per-frame floats a sprite tree will need. The walk
 * goes down from an item through its subItems, and each sprite met adds its frame count times its
 * number of animated axes. Nothing is built or changed, and malformed or absent entries simply add
 * nothing.
 */
#include "Animation/FrameTableBudget.h"

#include "Animation/ZTSprite.h"
#include "Animation/ZTTreeNode.h"
#include "Objects/CastKind.h"

#include <algorithm>

namespace {

bool isCurveOfSeveralKeys(const Value& value)
{
    if (!value.isDict())
        return false;
    const Value* elements = value.dict().find(QStringLiteral("elements"));
    return elements && elements->isArray() && elements->array().size() >= 2;
}

} // namespace

std::int64_t FrameTableBudget::entriesOfSpriteTree(const Dict& itemDict)
{
    return entriesOfItem(itemDict, 0);
}

std::int64_t FrameTableBudget::entriesOfItem(const Dict& itemDict, int depth)
{
    std::int64_t entries = 0;
    const Value* spriteDict = itemDict.find(QStringLiteral("spriteDict"));
    // An item without a kind counts as a root: its own sprite adds nothing, but its subItems are
    // still walked.
    if (itemDict.getInt(QStringLiteral("kind"), kCastKindRoot) != kCastKindRoot && spriteDict &&
        spriteDict->isDict())
        entries += entriesOfSprite(spriteDict->dict());
    // The tree leaves out what is nested deeper than it can draw; so does the count.
    const Value* subItems = itemDict.find(QStringLiteral("subItems"));
    if (!subItems || !subItems->isArray() || depth + 1 > ZTTreeNode::kMaxNestingLevels)
        return entries;
    for (const Value& child : subItems->array()) {
        if (child.isDict())
            entries += entriesOfItem(child.dict(), depth + 1);
    }
    return entries;
}

std::int64_t FrameTableBudget::entriesOfSprite(const Dict& spriteDict)
{
    // Widened before the addition and the product, so neither is done in int. A duration of 600
    // with three animated axes gives 601 * 3 = 1803 entries.
    const std::int64_t frames = static_cast<std::int64_t>(ZTSprite::durationOfSpriteDict(spriteDict)) + 1;
    return frames * animatedAxesOf(spriteDict);
}

int FrameTableBudget::animatedAxesOf(const Dict& spriteDict)
{
    int axes = 0;
    if (const Value* timeDict = spriteDict.find(QStringLiteral("gTimeDict"));
        timeDict && timeDict->isDict()) {
        // The gBezierArray branch is read only when gTimeDict is missing or is not a dictionary,
        // so curves are never counted from both.
        for (const auto& entry : timeDict->dict())
            axes += isCurveOfSeveralKeys(entry.second);
    } else if (const Value* curves = spriteDict.find(QStringLiteral("gBezierArray"));
               curves && curves->isArray()) {
        for (const Value& curve : curves->array())
            axes += isCurveOfSeveralKeys(curve);
    }
    // A path of an older version gains its travel curve while it is read.
    if (spriteDict.getDict(QStringLiteral("castDict")).getString(QStringLiteral("className")) == "ZTGLPath")
        ++axes;
    return std::min(axes, ZTSprite::kAxisCount);
}
