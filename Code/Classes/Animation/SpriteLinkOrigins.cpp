/*
 * Records where archived items came from and later turns their link addresses into live sprites.
 * Describe stores the address of each item and an identity for each linked sprite outside them.
 * Read looks those identities up among the sprites below the root and keeps raw pointers to the
 * ones found. SpriteOf then answers for a single link, first from the pasted items and then from
 * those pointers, so the sprites must still exist when it is called.
 */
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
    // The token is padded to 16 hexadecimal digits and the serial follows in decimal, so serial 12
    // ends in "-12".
    return QStringLiteral("%1-%2").arg(process, 16, 16, QLatin1Char('0')).arg(sprite.serial());
}

HierarchicalIndex addressOf(const ZTTreeNode* node)
{
    std::vector<int> positions;
    // Climbs towards the root, putting each row index in front, so the result reads from the root
    // down: row 2 of a folder at row 0 gives 0,2. The root gets an empty address.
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
    // `first` skips the positions already used to reach `from`; when none are left, `from` itself
    // is the answer.
    for (size_t i = first; from && i < positions.size(); ++i)
        from = positions[i] < from->numberOfChildren() ? from->childAtIndex(positions[i]) : nullptr;
    return from;
}

} // namespace

std::optional<SpriteLinkOrigins::Holder> SpriteLinkOrigins::itemHolding(const HierarchicalIndex& address,
                                                                        const Origins& origins)
{
    // Shortening from the full address makes the first hit the longest origin: with origins 0 and
    // 0,2, the address 0,2,5 is held by 0,2 with length 2. The empty prefix is not tried.
    for (std::vector<int> prefix = address.positions(); !prefix.empty(); prefix.pop_back()) {
        if (const auto found = origins.find(prefix); found != origins.end())
            return Holder{found->second, prefix.size()};
    }
    return std::nullopt;
}

std::optional<Dict>
SpriteLinkOrigins::Describe(const std::vector<std::pair<const ZTTreeNode*, const Dict*>>& items)
{
    Origins origins;
    ValueArray itemIndexes;
    for (const auto& [node, item] : items) {
        const HierarchicalIndex origin = addressOf(node);
        // The size before the push is this item's index. emplace keeps the first item when two
        // have the same address.
        origins.emplace(origin.positions(), itemIndexes.size());
        itemIndexes.push_back(origin.toValue());
    }
    bool linked = false;
    std::set<std::vector<int>> described;
    ValueArray linkedSprites;
    // A second pass, because all origins must be known before a link can be judged inside or
    // outside; it may point into an item listed later.
    for (const auto& [node, item] : items) {
        for (const HierarchicalIndex& address : SpriteLinkAddresses::LinkAddressesOf(*item)) {
            // Set for inner links as well, since resolving those needs the item addresses.
            linked = true;
            if (itemHolding(address, origins) || !described.insert(address.positions()).second)
                continue;
            const ZTTreeNode* target = nodeAt(rootOf(node), address.positions(), 0);
            // An address that leads to no node, or to one without a sprite, gets no entry, so it
            // later resolves to nothing.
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
    // An item without a readable address of its own has no links within it: they are all dropped. Copied
    // items never hold one another; when an archive says two had one address, the first is taken.
    const ValueArray& indexes = value.dict().getArray("itemIndexes");
    // The array comes from the archive and may be shorter or longer than the item list, so the
    // smaller count bounds the loop.
    for (size_t i = 0; i < std::min(itemCount, indexes.size()); ++i) {
        const std::optional<HierarchicalIndex> index = HierarchicalIndex::fromValue(indexes[i]);
        if (index && !index->isEmpty())
            origins.mItemOrigins.emplace(index->positions(), i);
    }
    const ValueArray& linked = value.dict().getArray("linkedSprites");
    // In these cases the item origins already read are still returned, so links within the items
    // keep working and those outside resolve to null.
    if (linked.empty() || linked.size() > size_t(kMaxLinkedSprites) || !root)
        return origins;
    // Built in one walk of the tree, so that each entry below costs a hash lookup instead of
    // another walk.
    QHash<QString, ZTSprite*> sprites;
    for (ZTSprite* sprite : root->SpritesDescendentOfItem())
        sprites.insert(identityOf(*sprite), sprite);
    for (const Value& entry : linked) {
        if (!entry.isDict())
            continue;
        const std::optional<HierarchicalIndex> index =
            HierarchicalIndex::fromValue(entry.dict().value("index"));
        const Value& identity = entry.dict().value("sprite");
        // An identity from another run carries another token and is not found here, even if its
        // serial is in use.
        ZTSprite* sprite = identity.isString() ? sprites.value(identity.toString()) : nullptr;
        if (index && sprite)
            origins.mOutside.emplace(index->positions(), sprite);
    }
    return origins;
}

ZTSprite* SpriteLinkOrigins::SpriteOf(const HierarchicalIndex& address,
                                      const std::vector<ZTTreeNode*>& arrived) const
{
    // An address held by an item is settled here: when the copy was not built or lacks the node,
    // the result is null and the outside sprites are not tried.
    if (const std::optional<Holder> holder = itemHolding(address, mItemOrigins)) {
        const ZTTreeNode* copy = holder->item < arrived.size() ? arrived[holder->item] : nullptr;
        // The rest of the address past the item's origin leads inside the copy.
        const ZTTreeNode* node = nodeAt(copy, address.positions(), holder->originLength);
        return node ? node->sprite() : nullptr;
    }
    const auto outside = mOutside.find(address.positions());
    return outside == mOutside.end() ? nullptr : outside->second;
}
