#include "Objects/FaceSet.h"

#include "Objects/MediaTexture.h"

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
    return isFaceInRange(face) && unit >= 0 && unit < static_cast<int>(mFaces[face].slots.size());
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
    return isSlotInRange(face, unit) ? &mFaces[face].slots[unit] : nullptr;
}

void FaceSet::rebuildMappedUnits(int f)
{
    if (!isFaceInRange(f))
        return;
    FaceRecord& record = mFaces[f];
    record.mappedUnits.clear();
    for (int k = 0; k < static_cast<int>(record.slots.size()); ++k)
        if (record.slots[k].on && record.slots[k].texture)
            record.mappedUnits.push_back(k);
}

void FaceSet::forEachMovieSlot(const std::function<void(TextureSlot&)>& visit)
{
    for (FaceRecord& record : mFaces) {
        if (!record.on)
            continue;
        for (int k : record.mappedUnits) {
            TextureSlot& texSlot = record.slots[k];
            if (texSlot.on && texSlot.textureKind() == MediaTexture::kMovie)
                visit(texSlot);
        }
    }
}

void FaceSet::forEachMovieSlot(const std::function<void(const TextureSlot&)>& visit) const
{
    const_cast<FaceSet*>(this)->forEachMovieSlot([&visit](TextureSlot& texSlot) { visit(texSlot); });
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
    ValueArray surfaces;
    surfaces.reserve(mFaces.size());
    for (const FaceRecord& record : mFaces)
        surfaces.emplace_back(record.surfaceDict());
    return surfaces;
}
