#pragma once

#include "Objects/HierarchicalIndex.h"
#include "Platform/PropertyList/Value.h"

#include <QString>

#include <map>
#include <optional>
#include <utility>
#include <vector>

class ZTSprite;
class ZTTreeNode;

// Items taken into a sprite archive (the sprite pasteboard's data, a sprite file) name the sprites their
// links follow by addresses in the tree they were taken from; wherever they are pasted, those addresses name
// whatever sits there then. An archive whose items hold links therefore also says where they came from, under
// "spriteLinkOrigins": "itemIndexes", the address each item had (one per item, in order), and
// "linkedSprites", for each address linked outside the items, {"index": the address, "sprite": the identity
// of the sprite that was there}. A paste then makes links within the items follow the pasted copies, keeps a
// link outside them only while it names the very same sprite of the running program, still in the document
// pasted into (wherever it is now), and drops every other. An archive without the key (one holding no link,
// or written before links travelled with their origins) is read as it always was.
class SpriteLinkOrigins
{
public:
    static inline const QString kKey = QStringLiteral("spriteLinkOrigins");
    static constexpr int kMaxLinkedSprites = 100000;

    // The key's value for items, each the GetDict of the node beside it; none when the items hold no link.
    static std::optional<Dict> Describe(const std::vector<std::pair<const ZTTreeNode*, const Dict*>>& items);

    // Taken from an archive's key before its items go in; none when the value is not the key's form. The
    // sprites linked outside the items are looked up in the tree under `root` now, before the paste moves
    // any row.
    static std::optional<SpriteLinkOrigins> Read(const Value& origins, size_t itemCount,
                                                 const ZTTreeNode* root);

    // The sprite a link of the pasted items means, given the node built of each item (null for an item
    // that could not be built); null when it means none.
    ZTSprite* SpriteOf(const HierarchicalIndex& address, const std::vector<ZTTreeNode*>& arrived) const;

    // The item (its index) whose origin holds the address, the deepest when several do, and the length of
    // that origin; by prefixes, so a lookup costs the address's depth whatever the number of items.
    using Origins = std::map<std::vector<int>, size_t>;
    struct Holder
    {
        size_t item = 0;
        size_t originLength = 0;
    };
    static std::optional<Holder> itemHolding(const HierarchicalIndex& address, const Origins& origins);

private:
    Origins mItemOrigins;
    std::map<std::vector<int>, ZTSprite*> mOutside;
};
