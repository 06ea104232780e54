#include "Objects/FaceTextureSlots.h"

#include "Objects/SharedTextureDicts.h"

#include <algorithm>
#include <array>

void FaceTextureSlots::reset(int units)
{
    mHeld.reset();
    mCount = std::max(units, 0);
}

const TextureSlot& FaceTextureSlots::operator[](int unit) const
{
    return unit < heldCount() ? (*mHeld)[static_cast<size_t>(unit)] : unusedSlot();
}

FaceTextureSlots::Slots& FaceTextureSlots::ownSlots(size_t room)
{
    if (!mHeld) {
        mHeld = std::make_shared<Slots>();
    } else if (mHeld.use_count() > 1) {
        auto own = std::make_shared<Slots>();
        own->reserve(std::max(room, mHeld->size()));
        own->assign(mHeld->begin(), mHeld->end());
        mHeld = std::move(own);
    }
    return *mHeld;
}

TextureSlot& FaceTextureSlots::edit(int unit)
{
    // Room for the units a face starts with, and for all of them once a spare one is changed: the slots
    // move at most once.
    const int room = unit < kFirstSpareUnit ? kFirstSpareUnit : std::max(mCount, unit + 1);
    Slots& held = ownSlots(static_cast<size_t>(room));
    if (unit >= static_cast<int>(held.size())) {
        held.reserve(static_cast<size_t>(room));
        held.resize(static_cast<size_t>(unit + 1), unusedSlot());
    }
    return held[static_cast<size_t>(unit)];
}

void FaceTextureSlots::releaseUnusedSpares()
{
    size_t held = static_cast<size_t>(heldCount());
    while (held > static_cast<size_t>(kFirstSpareUnit) && isUnused((*mHeld)[held - 1]))
        --held;
    if (held == static_cast<size_t>(heldCount()))
        return;
    Slots& own = ownSlots(held);
    own.resize(held, unusedSlot());
    own.shrink_to_fit();
}

bool FaceTextureSlots::holdsAlike(const FaceTextureSlots& other) const
{
    if (mCount != other.mCount || heldCount() != other.heldCount())
        return false;
    for (int unit = 0; unit < heldCount(); ++unit) {
        const TextureSlot& mine = (*this)[unit];
        const TextureSlot& theirs = other[unit];
        if (!(mine == theirs) || !SharedTextureDicts::savesAlike(mine, theirs))
            return false;
    }
    return true;
}

void FaceTextureSlots::shareIfAlike()
{
    // A document's objects mostly repeat a few forms of faces: an object's first face shows its own
    // picture, the others keep their starting slots.
    thread_local std::array<FaceTextureSlots, kRememberedForSharing> remembered;
    thread_local size_t next = 0;
    if (!mHeld)
        return;
    for (const FaceTextureSlots& slots : remembered) {
        if (sharesWith(slots))
            return;
        if (slots.mHeld && holdsAlike(slots)) {
            mHeld = slots.mHeld;
            return;
        }
    }
    remembered[next] = *this;
    next = (next + 1) % remembered.size();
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
