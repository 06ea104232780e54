#include "Objects/LastSurfaceRead.h"

#include "Objects/MediaTexture.h"
#include "Objects/SameFloatBits.h"

LastSurfaceRead::LastSurfaceRead(const Dict& surface, int face, const FaceRecord& start)
    : mSurface(&surface), mFace(face), mStart(start)
{
}

void LastSurfaceRead::finish(const FaceRecord& result)
{
    mTakeable = showsMediaOfItsPaths(result);
}

// A slot shows the picture its path gives when the read set it, or when it kept the picture and path it
// started with: a read that refuses a path keeps the picture the slot had. Its media are then taken again by
// their paths, with no file looked at and nothing noted missing.
bool LastSurfaceRead::showsMediaOfItsPaths(const FaceRecord& result) const
{
    for (const FaceRecord* face : {&mStart, &result}) {
        for (int unit = 0; unit < face->slots.heldCount(); ++unit)
            if (!face->slots[unit].hrPath.isEmpty())
                return false;
    }
    for (int unit = 0; unit < result.slots.heldCount(); ++unit) {
        const TextureSlot& texSlot = result.slots[unit];
        const TextureSlot& began = mStart.slots[unit];
        if (!texSlot.texture)
            continue;
        if (texSlot.texture->texKind() != MediaTexture::kImage)
            return false;
        if (texSlot.texture == began.texture && texSlot.path != began.path)
            return false;
    }
    return true;
}

// The start is compared whole but for the name, which the read leaves: the slots field for field (the
// faces of one object mostly hold one copy of them), the rest bit for bit.
bool LastSurfaceRead::repeats(const Dict& surface, const FaceRecord& start) const
{
    return mTakeable && &surface == mSurface &&
           (start.slots.sharesWith(mStart.slots) || start.slots.holdsAlike(mStart.slots)) &&
           start.savesAlike(mStart) && sameFloatBits(&start.glEmission.r, &mStart.glEmission.r, 4) &&
           start.mappedUnits == mStart.mappedUnits;
}
