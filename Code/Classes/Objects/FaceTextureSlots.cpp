#include "Objects/FaceTextureSlots.h"

#include "Objects/SharedTextureDicts.h"

#include <algorithm>

void FaceTextureSlots::reset(int units)
{
    mHeld.clear();
    mCount = std::max(units, 0);
}

const TextureSlot& FaceTextureSlots::operator[](int unit) const
{
    return unit < heldCount() ? mHeld[static_cast<size_t>(unit)] : unusedSlot();
}

TextureSlot& FaceTextureSlots::edit(int unit)
{
    if (unit >= heldCount()) {
        // Room for the units a face starts with, and for all of them once a spare one is changed: the
        // slots move at most once.
        const int room = unit < kFirstSpareUnit ? kFirstSpareUnit : std::max(mCount, unit + 1);
        mHeld.reserve(static_cast<size_t>(room));
        mHeld.resize(static_cast<size_t>(unit + 1), unusedSlot());
    }
    return mHeld[static_cast<size_t>(unit)];
}

void FaceTextureSlots::releaseUnusedSpares()
{
    size_t held = mHeld.size();
    while (held > static_cast<size_t>(kFirstSpareUnit) && isUnused(mHeld[held - 1]))
        --held;
    if (held == mHeld.size())
        return;
    mHeld.resize(held, unusedSlot());
    mHeld.shrink_to_fit();
}

const TextureSlot& FaceTextureSlots::unusedSlot()
{
    static const TextureSlot unused = [] {
        TextureSlot slot;
        slot.on = 0;
        return slot;
    }();
    return unused;
}

// Equal in every field, and bit for bit in what is saved, so that letting go of it changes nothing.
bool FaceTextureSlots::isUnused(const TextureSlot& slot)
{
    return slot == unusedSlot() && SharedTextureDicts::savesAlike(slot, unusedSlot());
}
