#pragma once

#include "Objects/FaceRecord.h"
#include "Platform/PropertyList/Value.h"

#include <QList>

#include <functional>
#include <vector>

class MediaTexture;

// The faces of a scene object with their materials and texture slots. Face index f and texture unit k are
// range-checked by the lookups that answer null; indexing with [] is for indexes already checked.
class FaceSet
{
public:
    int count() const { return static_cast<int>(mFaces.size()); }
    bool empty() const { return mFaces.empty(); }
    void resize(int count) { mFaces.resize(static_cast<size_t>(count)); }
    void clear() { mFaces.clear(); }
    // Drops the listed faces; the others keep their order.
    void removeFaces(const QList<int>& faces);

    bool isFaceInRange(int face) const;
    bool isSlotInRange(int face, int unit) const;
    const FaceRecord* face(int face) const;
    const TextureSlot* slot(int face, int unit) const;
    TextureSlot* mutableSlot(int face, int unit);
    FaceRecord& operator[](int face) { return mFaces[static_cast<size_t>(face)]; }
    const FaceRecord& operator[](int face) const { return mFaces[static_cast<size_t>(face)]; }
    std::vector<FaceRecord>::iterator begin() { return mFaces.begin(); }
    std::vector<FaceRecord>::iterator end() { return mFaces.end(); }
    std::vector<FaceRecord>::const_iterator begin() const { return mFaces.begin(); }
    std::vector<FaceRecord>::const_iterator end() const { return mFaces.end(); }

    // Once the faces are set up: each face shares its slots with an alike face set up before it
    // (FaceTextureSlots::shareIfAlike); faces that held one copy of their slots go on holding one,
    // uncompared.
    void shareSlotsIfAlike();
    // Lists the units of a face whose slot is on and holds a texture.
    void rebuildMappedUnits(int face);
    // The slots that show a movie on a face that is on.
    void forEachMovieSlot(const std::function<void(TextureSlot&)>& visit);
    void forEachMovieSlot(const std::function<void(const TextureSlot&)>& visit) const;
    // The distinct bound movie textures the faces show.
    std::vector<MediaTexture*> movieTextures() const;
    // The SurfaceDict of every face.
    ValueArray surfacesArray() const;
    // For each face, the face whose SurfaceDict it saves: itself, or an earlier face saved alike, whose
    // dictionary it shares.
    std::vector<int> savedDictFaces() const;

private:
    std::vector<FaceRecord> mFaces;
};
