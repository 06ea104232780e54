#include "Objects/FaceSet.h"

#include "Objects/MediaTexture.h"
#include "Objects/SharedTextureDicts.h"

#include <algorithm>

void FaceSet::removeFaces(const QList<int>& faces)
{
    std::vector<FaceRecord> kept;
    for (int f = 0; f < count(); ++f)
        if (!faces.contains(f))
            kept.push_back(std::move(mFaces[f]));
    mFaces = std::move(kept);
}

bool FaceSet::isFaceInRange(int face) const
{
    return face >= 0 && face < count();
}

bool FaceSet::isSlotInRange(int face, int unit) const
{
    return isFaceInRange(face) && unit >= 0 && unit < mFaces[face].slots.count();
}

const FaceRecord* FaceSet::face(int f) const
{
    return isFaceInRange(f) ? &mFaces[f] : nullptr;
}

const TextureSlot* FaceSet::slot(int face, int unit) const
{
    return isSlotInRange(face, unit) ? &mFaces[face].slots[unit] : nullptr;
}

TextureSlot* FaceSet::mutableSlot(int face, int unit)
{
    return isSlotInRange(face, unit) ? &mFaces[face].slots.edit(unit) : nullptr;
}

void FaceSet::shareSlotsIfAlike()
{
    // The faces copied from one starting face hold one copy of its slots: comparing them again with the faces
    // remembered for sharing would find the same. The first few distinct copies are looked for, so that a
    // model of thousands of different faces stays linear.
    struct Shared
    {
        FaceTextureSlots before;
        const FaceTextureSlots* after;
    };
    std::vector<Shared> distinct;
    for (FaceRecord& record : mFaces) {
        FaceTextureSlots& slots = record.slots;
        const auto same = std::find_if(distinct.begin(), distinct.end(), [&slots](const Shared& earlier) {
            return earlier.before.sharesWith(slots) && earlier.before.count() == slots.count();
        });
        if (same != distinct.end()) {
            slots = *same->after;
            continue;
        }
        if (distinct.size() < FaceTextureSlots::kRememberedForSharing)
            distinct.push_back({slots, &slots});
        slots.shareIfAlike();
    }
}

void FaceSet::rebuildMappedUnits(int f)
{
    if (!isFaceInRange(f))
        return;
    FaceRecord& record = mFaces[f];
    record.mappedUnits.clear();
    // Units past the held slots are unused and hold no texture.
    for (int k = 0; k < record.slots.heldCount(); ++k)
        if (record.slots[k].on && record.slots[k].texture)
            record.mappedUnits.push_back(k);
}

namespace {

bool isShownMovieSlot(const TextureSlot& texSlot)
{
    return texSlot.on && texSlot.textureKind() == MediaTexture::kMovie;
}

} // namespace

// Only a movie's slot is taken to change: taking a slot to change gives its face its own copy of slots it
// may share with other faces.
void FaceSet::forEachMovieSlot(const std::function<void(TextureSlot&)>& visit)
{
    for (FaceRecord& record : mFaces) {
        if (!record.on)
            continue;
        for (int k : record.mappedUnits) {
            if (isShownMovieSlot(record.slots[k]))
                visit(record.slots.edit(k));
        }
    }
}

void FaceSet::forEachMovieSlot(const std::function<void(const TextureSlot&)>& visit) const
{
    for (const FaceRecord& record : mFaces) {
        if (!record.on)
            continue;
        for (int k : record.mappedUnits) {
            if (isShownMovieSlot(record.slots[k]))
                visit(record.slots[k]);
        }
    }
}

std::vector<MediaTexture*> FaceSet::movieTextures() const
{
    std::vector<MediaTexture*> movies;
    forEachMovieSlot([&movies](const TextureSlot& texSlot) {
        if (texSlot.texture->hasPicture() &&
            std::find(movies.begin(), movies.end(), texSlot.texture) == movies.end())
            movies.push_back(texSlot.texture);
    });
    return movies;
}

ValueArray FaceSet::surfacesArray() const
{
    SharedTextureDicts textureDicts;
    const std::vector<int> dictFaces = savedDictFaces();
    ValueArray surfaces;
    surfaces.reserve(mFaces.size());
    for (int f = 0; f < count(); ++f) {
        if (dictFaces[f] == f)
            surfaces.emplace_back(mFaces[f].surfaceDict(textureDicts));
        else
            surfaces.push_back(surfaces[dictFaces[f]]);
    }
    return surfaces;
}

// Faces of one object are mostly alike (a cube showing one image on every side): a face saved like one of
// the first few distinct faces shares that face's dictionary, and equal slots share theirs across all the
// faces. Only a few are compared, so that a model of thousands of different faces stays linear.
std::vector<int> FaceSet::savedDictFaces() const
{
    constexpr size_t kMaxCompared = 8;
    std::vector<int> distinct;
    std::vector<int> dictFaces;
    dictFaces.reserve(mFaces.size());
    for (int f = 0; f < count(); ++f) {
        const auto alike = std::find_if(distinct.begin(), distinct.end(),
                                        [&](int earlier) { return mFaces[earlier].savesAlike(mFaces[f]); });
        if (alike != distinct.end()) {
            dictFaces.push_back(*alike);
            continue;
        }
        if (distinct.size() < kMaxCompared)
            distinct.push_back(f);
        dictFaces.push_back(f);
    }
    return dictFaces;
}
