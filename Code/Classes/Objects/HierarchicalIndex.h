#pragma once

#include "Platform/PropertyList/Value.h"

#include <optional>
#include <vector>

// A tree node's address: the child positions from the root down, outermost first. Links between objects
// and undo records name sprites by it, so they survive the destruction and re-creation of nodes.
class HierarchicalIndex
{
public:
    // Deeper addresses cannot name a node: the sprite tree refuses deeper nesting.
    static constexpr int kMaxLength = 64;

    HierarchicalIndex() = default;
    explicit HierarchicalIndex(std::vector<int> positions) : mPositions(std::move(positions)) {}

    // The array of integers documents store; none for anything else, a negative position or an address
    // deeper than any tree can be.
    static std::optional<HierarchicalIndex> fromValue(const Value& value);
    Value toValue() const;

    const std::vector<int>& positions() const { return mPositions; }
    bool isEmpty() const { return mPositions.empty(); }

    bool operator==(const HierarchicalIndex&) const = default;

private:
    std::vector<int> mPositions;
};
