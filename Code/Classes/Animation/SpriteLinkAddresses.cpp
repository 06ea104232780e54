#include "Animation/SpriteLinkAddresses.h"

#include <algorithm>

namespace {

// Item and cast dictionaries nest no deeper than the tree takes them.
constexpr int kMaxDepth = 64;

bool startsWith(const std::vector<int>& positions, const std::vector<int>& prefix)
{
    return positions.size() >= prefix.size() && std::equal(prefix.begin(), prefix.end(), positions.begin());
}

std::vector<int> addressAfterCopy(std::vector<int> positions, const SpriteLinkAddresses::Copy& copy)
{
    const std::vector<int>& source = copy.source.positions();
    if (startsWith(positions, source)) {
        std::vector<int> inCopy = copy.copy.positions();
        inCopy.insert(inCopy.end(), positions.begin() + std::ptrdiff_t(source.size()), positions.end());
        return inCopy;
    }
    const std::vector<int> parent(source.begin(), source.end() - 1);
    const size_t level = parent.size();
    if (positions.size() > level && startsWith(positions, parent) &&
        positions[level] >= copy.firstMovedPosition)
        positions[level] += copy.movedBy;
    return positions;
}

void rewriteLinks(Dict& dict, const SpriteLinkAddresses::Copy& copy, int depth)
{
    if (depth > kMaxDepth)
        return;
    for (auto& [key, value] : dict) {
        if (value.isDict()) {
            rewriteLinks(value.dict(), copy, depth + 1);
            continue;
        }
        if (!key.endsWith(QLatin1String("HierarchicalIndex")))
            continue;
        const std::optional<HierarchicalIndex> address = HierarchicalIndex::fromValue(value);
        if (!address || address->isEmpty())
            continue;
        const std::vector<int> moved = addressAfterCopy(address->positions(), copy);
        if (moved != address->positions())
            value = HierarchicalIndex(moved).toValue();
    }
}

void rewriteItem(Dict& itemDict, const SpriteLinkAddresses::Copy& copy, int depth)
{
    if (depth > kMaxDepth)
        return;
    if (Value* sprite = itemDict.find("spriteDict"); sprite && sprite->isDict()) {
        if (Value* cast = sprite->dict().find("castDict"); cast && cast->isDict())
            rewriteLinks(cast->dict(), copy, 0);
    }
    if (Value* children = itemDict.find("subItems"); children && children->isArray()) {
        for (Value& child : children->array()) {
            if (child.isDict())
                rewriteItem(child.dict(), copy, depth + 1);
        }
    }
}

} // namespace

void SpriteLinkAddresses::RewriteForCopy(Dict& itemDict, const Copy& copy)
{
    if (copy.source.isEmpty() || copy.copy.isEmpty())
        return;
    rewriteItem(itemDict, copy, 0);
}
