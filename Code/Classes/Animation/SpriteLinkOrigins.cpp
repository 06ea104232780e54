#include "Animation/SpriteLinkOrigins.h"

#include "Animation/SpriteLinkAddresses.h"
#include "Animation/ZTSprite.h"
#include "Animation/ZTTreeNode.h"

#include <QHash>
#include <QRandomGenerator>

#include <algorithm>
#include <set>

namespace {

// A sprite of this process: a token drawn once per run (so that no other run, whose sprites count from 1
// again, can name one of ours) and the sprite's serial.
QString identityOf(const ZTSprite& sprite)
{
    static const quint64 process = QRandomGenerator::system()->generate64();
    return QStringLiteral("%1-%2").arg(process, 16, 16, QLatin1Char('0')).arg(sprite.serial());
}

HierarchicalIndex addressOf(const ZTTreeNode* node)
{
    std::vector<int> positions;
    for (; node && node->parent(); node = node->parent())
        positions.insert(positions.begin(), node->parent()->indexOfChild(node));
    return HierarchicalIndex(std::move(positions));
}

const ZTTreeNode* rootOf(const ZTTreeNode* node)
{
    while (node && node->parent())
        node = node->parent();
    return node;
}

// The node reached from `from` by the positions from `first` on; null when one is missing.
const ZTTreeNode* nodeAt(const ZTTreeNode* from, const std::vector<int>& positions, size_t first)
{
    for (size_t i = first; from && i < positions.size(); ++i)
        from = positions[i] < from->numberOfChildren() ? from->childAtIndex(positions[i]) : nullptr;
    return from;
}

bool lies(const HierarchicalIndex& address, const HierarchicalIndex& within)
{
    const std::vector<int>& positions = address.positions();
    const std::vector<int>& prefix = within.positions();
    return !prefix.empty() && positions.size() >= prefix.size() &&
           std::equal(prefix.begin(), prefix.end(), positions.begin());
}

bool liesInAny(const HierarchicalIndex& address, const std::vector<HierarchicalIndex>& origins)
{
    return std::any_of(origins.begin(), origins.end(),
                       [&address](const HierarchicalIndex& origin) { return lies(address, origin); });
}

} // namespace

std::optional<Dict>
SpriteLinkOrigins::Describe(const std::vector<std::pair<const ZTTreeNode*, const Dict*>>& items)
{
    std::vector<HierarchicalIndex> origins;
    ValueArray itemIndexes;
    for (const auto& [node, item] : items) {
        origins.push_back(addressOf(node));
        itemIndexes.push_back(origins.back().toValue());
    }
    bool linked = false;
    std::set<std::vector<int>> described;
    ValueArray linkedSprites;
    for (const auto& [node, item] : items) {
        for (const HierarchicalIndex& address : SpriteLinkAddresses::LinkAddressesOf(*item)) {
            linked = true;
            if (liesInAny(address, origins) || !described.insert(address.positions()).second)
                continue;
            const ZTTreeNode* target = nodeAt(rootOf(node), address.positions(), 0);
            if (target && target->sprite())
                linkedSprites.push_back(
                    Dict{{"index", address.toValue()}, {"sprite", identityOf(*target->sprite())}});
        }
    }
    if (!linked)
        return std::nullopt;
    Dict origin;
    origin.set("itemIndexes", Value(std::move(itemIndexes)));
    origin.set("linkedSprites", Value(std::move(linkedSprites)));
    return origin;
}

std::optional<SpriteLinkOrigins> SpriteLinkOrigins::Read(const Value& value, size_t itemCount,
                                                         const ZTTreeNode* root)
{
    if (!value.isDict())
        return std::nullopt;
    SpriteLinkOrigins origins;
    // An item without a readable address of its own has no links within it: they are all dropped.
    const ValueArray& indexes = value.dict().getArray("itemIndexes");
    for (size_t i = 0; i < itemCount; ++i) {
        const std::optional<HierarchicalIndex> index =
            i < indexes.size() ? HierarchicalIndex::fromValue(indexes[i]) : std::nullopt;
        origins.mItemIndexes.push_back(index.value_or(HierarchicalIndex()));
    }
    const ValueArray& linked = value.dict().getArray("linkedSprites");
    if (linked.empty() || linked.size() > size_t(kMaxLinkedSprites) || !root)
        return origins;
    QHash<QString, ZTSprite*> sprites;
    for (ZTSprite* sprite : root->SpritesDescendentOfItem())
        sprites.insert(identityOf(*sprite), sprite);
    for (const Value& entry : linked) {
        if (!entry.isDict())
            continue;
        const std::optional<HierarchicalIndex> index =
            HierarchicalIndex::fromValue(entry.dict().value("index"));
        const Value& identity = entry.dict().value("sprite");
        ZTSprite* sprite = identity.isString() ? sprites.value(identity.toString()) : nullptr;
        if (index && sprite)
            origins.mOutside.emplace_back(*index, sprite);
    }
    return origins;
}

ZTSprite* SpriteLinkOrigins::SpriteOf(const HierarchicalIndex& address,
                                      const std::vector<ZTTreeNode*>& arrived) const
{
    // The deepest origin holding the address: copied items never hold one another, but an archive may say so.
    int item = -1;
    for (size_t i = 0; i < mItemIndexes.size(); ++i) {
        if (lies(address, mItemIndexes[i]) &&
            (item < 0 || mItemIndexes[i].positions().size() > mItemIndexes[size_t(item)].positions().size()))
            item = int(i);
    }
    if (item >= 0) {
        const ZTTreeNode* copy = size_t(item) < arrived.size() ? arrived[size_t(item)] : nullptr;
        const ZTTreeNode* node =
            nodeAt(copy, address.positions(), mItemIndexes[size_t(item)].positions().size());
        return node ? node->sprite() : nullptr;
    }
    for (const auto& [index, sprite] : mOutside) {
        if (index == address)
            return sprite;
    }
    return nullptr;
}
