#pragma once

#include "Objects/TextureSlot.h"

#include <vector>

// The texture slots of a face, one per texture unit. A face starts with its image, movie and reflection
// units and the rest off and empty, and most faces never change the rest: a slot is held only from the
// first unit to the last one that differs from an unused slot, and every unit past them reads as unused.
// A cube of a thousand sprites so holds 18 slots instead of 48, and reading them builds none.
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
    int heldCount() const { return static_cast<int>(mHeld.size()); }
    // Lets go of the spare units at the end that are exactly unused again, once a change is done.
    void releaseUnusedSpares();

    // A spare unit's slot as a face starts with it: off, clamped, decal, whole face, no media.
    static const TextureSlot& unusedSlot();
    static bool isUnused(const TextureSlot& slot);

private:
    std::vector<TextureSlot> mHeld;
    int mCount = 0;
};
