#pragma once

#include "Objects/TextureSlot.h"
#include "Platform/PropertyList/Value.h"

#include <utility>
#include <vector>

// The TextureDicts of an object's slots, each distinct one built once. A face has a slot for every texture
// unit and most of them are empty and alike, and the faces of an object mostly show the same media; one
// shared value for equal slots keeps saving from building dozens of equal dictionaries per face.
class SharedTextureDicts
{
public:
    Value valueOf(const TextureSlot& slot);

    // Whether the two slots' TextureDicts hold exactly the same, floats bit for bit.
    static bool savesAlike(const TextureSlot& a, const TextureSlot& b);

private:
    // An object rarely mixes more slot forms than this; past it, slots get values of their own.
    static constexpr size_t kMaxKept = 8;
    std::vector<std::pair<const TextureSlot*, Value>> mKept;
};
