#pragma once

#include "Objects/TextureSlot.h"
#include "Platform/PropertyList/Value.h"

#include <optional>
#include <utility>
#include <vector>

// The TextureDicts of an object's slots, each distinct one built once. A face has a slot for every texture
// unit and most of them are empty and alike, and the faces of an object mostly show the same media; one
// shared value for equal slots keeps saving from building dozens of equal dictionaries per face.
class SharedTextureDicts
{
public:
    Value valueOf(const TextureSlot& slot);
    // The index of the distinct TextureDict the slot saves, the slot kept as the first of its form while
    // there is room; none past them, where the slot's dictionary is its own. Builds no dictionary.
    std::optional<size_t> formOf(const TextureSlot& slot);
    const TextureSlot& slotOfForm(size_t form) const { return *mKept[form].first; }

    // Whether the two slots' TextureDicts hold exactly the same, floats bit for bit.
    static bool savesAlike(const TextureSlot& a, const TextureSlot& b);

private:
    // An object rarely mixes more slot forms than this; past it, slots get values of their own.
    static constexpr size_t kMaxKept = 8;
    // The first slot of each form, and its dictionary once a value of it was asked for.
    std::vector<std::pair<const TextureSlot*, Value>> mKept;
};
