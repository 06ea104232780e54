/*
 * Converts a node address to and from the integer array documents store, refusing a bad array
 * whole rather than keeping part of it.
 */
#include "Objects/HierarchicalIndex.h"

std::optional<HierarchicalIndex> HierarchicalIndex::fromValue(const Value& value)
{
    if (!value.isArray() || value.array().size() > static_cast<size_t>(kMaxLength))
        return std::nullopt;
    std::vector<int> positions;
    positions.reserve(value.array().size());
    for (const Value& entry : value.array()) {
        if (!entry.isNumber() && !entry.isString())
            return std::nullopt;
        // An entry for which toInt falls back to -1 is refused along with negative positions.
        const int position = entry.toInt(-1);
        if (position < 0)
            return std::nullopt;
        positions.push_back(position);
    }
    return HierarchicalIndex(std::move(positions));
}

Value HierarchicalIndex::toValue() const
{
    ValueArray array;
    array.reserve(mPositions.size());
    for (int position : mPositions)
        array.emplace_back(position);
    return Value(std::move(array));
}
