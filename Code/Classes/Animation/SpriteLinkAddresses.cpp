/*
 * Collects or rewrites the link addresses stored in an item dictionary. One recursive walk passes
 * through the item's cast and then its sub-items, handing each link value to a visitor, so both
 * public methods meet the same links in the same order. Rewriting is arithmetic on positions and
 * does not consult the tree.
 */
#include "Animation/SpriteLinkAddresses.h"

#include <algorithm>

namespace {

// Item and cast dictionaries nest no deeper than the tree takes them.
constexpr int kMaxDepth = 64;

// Equal lists count as a match, so a link to the copied node itself is caught. The size test comes
// first because std::equal reads as many positions as the prefix has.
bool startsWith(const std::vector<int>& positions, const std::vector<int>& prefix)
{
    return positions.size() >= prefix.size() && std::equal(prefix.begin(), prefix.end(), positions.begin());
}

std::vector<int> addressAfterCopy(std::vector<int> positions, const SpriteLinkAddresses::Copy& copy)
{
    const std::vector<int>& source = copy.source.positions();
    if (startsWith(positions, source)) {
        // Just the leading part is swapped: with source 0,2 and copy 0,3, the address 0,2,5
        // becomes 0,3,5.
        std::vector<int> inCopy = copy.copy.positions();
        inCopy.insert(inCopy.end(), positions.begin() + std::ptrdiff_t(source.size()), positions.end());
        return inCopy;
    }
    // Needs a non-empty source, which RewriteForCopy checks before it walks.
    const std::vector<int> parent(source.begin(), source.end() - 1);
    const size_t level = parent.size();
    // Outside the source, a shift can occur only at the level of its siblings. With parent 0,
    // firstMovedPosition 3 and movedBy 1, the address 0,4,1 becomes 0,5,1, while 0,1 and 1,4 stay.
    if (positions.size() > level && startsWith(positions, parent) &&
        positions[level] >= copy.firstMovedPosition)
        positions[level] += copy.movedBy;
    return positions;
}

// Calls `visit` with each link value of a cast dictionary (nested ones too, as a script's); DictT is Dict or
// const Dict.
template <typename DictT, typename Visit> void visitCastLinks(DictT& dict, const Visit& visit, int depth)
{
    if (depth > kMaxDepth)
        return;
    for (auto& [key, value] : dict) {
        // A nested dictionary is entered whatever its key, and is not itself offered as a link.
        if (value.isDict()) {
            visitCastLinks(value.dict(), visit, depth + 1);
            continue;
        }
        if (key.endsWith(QLatin1String("HierarchicalIndex")))
            visit(value);
    }
}

template <typename DictT, typename Visit> void visitItemLinks(DictT& itemDict, const Visit& visit, int depth)
{
    if (depth > kMaxDepth)
        return;
    if (auto* sprite = itemDict.find("spriteDict"); sprite && sprite->isDict()) {
        // The cast's depth starts again at 0, independent of how deep the item lies.
        if (auto* cast = sprite->dict().find("castDict"); cast && cast->isDict())
            visitCastLinks(cast->dict(), visit, 0);
    }
    if (auto* children = itemDict.find("subItems"); children && children->isArray()) {
        for (auto& child : children->array()) {
            if (child.isDict())
                visitItemLinks(child.dict(), visit, depth + 1);
        }
    }
}

} // namespace

void SpriteLinkAddresses::RewriteForCopy(Dict& itemDict, const Copy& copy)
{
    if (copy.source.isEmpty() || copy.copy.isEmpty())
        return;
    visitItemLinks(
        itemDict,
        [&copy](Value& value) {
            const std::optional<HierarchicalIndex> address = HierarchicalIndex::fromValue(value);
            if (!address || address->isEmpty())
                return;
            const std::vector<int> moved = addressAfterCopy(address->positions(), copy);
            // Written back only when the address moved, so other links keep their stored value as
            // it was.
            if (moved != address->positions())
                value = HierarchicalIndex(moved).toValue();
        },
        0);
}

std::vector<HierarchicalIndex> SpriteLinkAddresses::LinkAddressesOf(const Dict& itemDict)
{
    std::vector<HierarchicalIndex> addresses;
    visitItemLinks(
        itemDict,
        [&addresses](const Value& value) {
            std::optional<HierarchicalIndex> address = HierarchicalIndex::fromValue(value);
            if (address && !address->isEmpty())
                addresses.push_back(std::move(*address));
        },
        0);
    return addresses;
}
