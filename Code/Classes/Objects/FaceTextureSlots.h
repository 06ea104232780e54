#pragma once

#include "Objects/TextureSlot.h"

#include <memory>
#include <vector>

// The texture slots of a face, one per texture unit. A face starts with its image, movie and reflection
// units and the rest off and empty, and most faces never change the rest: a slot is held only from the
// first unit to the last one that differs from an unused slot, and every unit past them reads as unused.
// A cube of a thousand sprites so holds 18 slots instead of 48, and reading them builds none.
// Faces that start alike and keep their slots as they started share one copy of them: most faces of a
// document never change their slots, and a document of thousands of objects held 3 KB of equal slots per
// object. A change to a face's slots makes its own copy first; each face still holds its own use of the
// media its slots show.
class FaceTextureSlots
{
public:
    // Units from this one on start unused.
    static constexpr int kFirstSpareUnit = TextureSlot::kReflectionUnit + 1;

    int count() const { return mCount; }
    // `units` slots, all unused and none held.
    void reset(int units);
    void clear() { reset(0); }
    // The slot of a unit in range: held, or the unused one.
    const TextureSlot& operator[](int unit) const;
    // The slot of a unit in range to change, held from now on, as are the units before it.
    TextureSlot& edit(int unit);
    // Held slots: the units before it may differ from an unused slot, the ones after it do not.
    int heldCount() const { return mHeld ? static_cast<int>(mHeld->size()) : 0; }
    // Lets go of the spare units at the end that are exactly unused again, once a change is done.
    void releaseUnusedSpares();
    // Once a face's slots are set up: shares the held slots of one of the last few faces set up on this
    // thread when they are exactly these, down to the bits of what is saved; otherwise these are
    // remembered for the faces to come.
    void shareIfAlike();
    // How many distinct sets of slots are remembered for sharing.
    static constexpr size_t kRememberedForSharing = 4;
    // Whether the two hold one copy of their slots.
    bool sharesWith(const FaceTextureSlots& other) const { return mHeld && mHeld == other.mHeld; }
    // Whether the two hold as many slots, equal in every field and bit for bit in what is saved.
    bool holdsAlike(const FaceTextureSlots& other) const;

    // A spare unit's slot as a face starts with it: off, clamped, decal, whole face, no media.
    static const TextureSlot& unusedSlot();
    static bool isUnused(const TextureSlot& slot);

private:
    using Slots = std::vector<TextureSlot>;
    // The held slots, this face's alone, with room for `room` of them.
    Slots& ownSlots(size_t room);

    std::shared_ptr<Slots> mHeld;
    int mCount = 0;
};
