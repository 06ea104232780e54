#pragma once

#include "Objects/TextureSlot.h"
#include "Platform/PropertyList/Value.h"

#include <utility>
#include <vector>

// The TextureDicts of a face's slots, each distinct one built once. A face has a slot for every texture
// unit and most of them are empty and alike; one shared value for them keeps saving from building and
// writing dozens of equal dictionaries per face.
class SharedTextureDicts
{
public:
    Value valueOf(const TextureSlot& slot);

private:
    // Whether the two slots' TextureDicts hold exactly the same, floats bit for bit.
    static bool savesAlike(const TextureSlot& a, const TextureSlot& b);

    // A face rarely mixes more slot forms than this; past it, slots get values of their own.
    static constexpr size_t kMaxKept = 8;
    std::vector<std::pair<const TextureSlot*, Value>> mKept;
};
