#pragma once

#include "Objects/HierarchicalIndex.h"
#include "Platform/PropertyList/Value.h"

// Links between sprites travel in item dictionaries as the addresses of the followed sprites in the tree the
// items were taken from (every cast key ending in "HierarchicalIndex", a script's included). A copy of a
// node put back into that same tree elsewhere must still name what its source meant: a sprite inside the
// copied node becomes the copy's own, and one outside stays the same sprite at the address it has once the
// copy and its siblings are in.
class SpriteLinkAddresses
{
public:
    struct Copy
    {
        // The copied node's address when the item was taken.
        HierarchicalIndex source;
        // The copy's address once inserted; its parent is the source's.
        HierarchicalIndex copy;
        // Rows of that parent taken at this position or later (the source's own subtree aside) have moved
        // down by this many by then.
        int firstMovedPosition = 0;
        int movedBy = 0;
    };

    static void RewriteForCopy(Dict& itemDict, const Copy& copy);
    // Every address a link of the item or the items below it names, in the order met (once per link).
    static std::vector<HierarchicalIndex> LinkAddressesOf(const Dict& itemDict);
};
