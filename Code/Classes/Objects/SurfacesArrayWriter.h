#pragma once

#include "Objects/SharedTextureDicts.h"
#include "Platform/PropertyList/BinaryPropertyListWriter.h"

#include <optional>
#include <vector>

class FaceSet;
struct FaceRecord;

// Writes the faces' SurfaceDicts straight into the list being written, with no value made for the array: the
// bytes of FaceSet::surfacesArray(), whose faces saved alike share one dictionary and whose equal slots
// share one TextureDict. Those that stand in several places are written as a value's shared containers are.
class SurfacesArrayWriter
{
public:
    // The array, a face's dictionary, the array of its slots and a slot's dictionary.
    static constexpr int kWrittenLevels = 4;

    explicit SurfacesArrayWriter(const FaceSet& faces);
    BinaryPropertyListWriter::Ref write(BinaryPropertyListWriter& writer);

private:
    // The form of a face's slots (SharedTextureDicts), in the order surfacesArray() meets them.
    void planSlotsOf(int face);
    // FaceRecord::surfaceDict(), entry for entry: a key added there is added here.
    BinaryPropertyListWriter::Ref writeFace(BinaryPropertyListWriter& writer, int face);
    BinaryPropertyListWriter::Ref writeSlots(BinaryPropertyListWriter& writer, int face);
    BinaryPropertyListWriter::Ref writeSlot(BinaryPropertyListWriter& writer, int face, int unit);
    // TextureSlot::textureDict(), entry for entry: a key added there is added here.
    static BinaryPropertyListWriter::Ref writeTextureDict(BinaryPropertyListWriter& writer,
                                                          const TextureSlot& slot);

    const FaceSet& mFaces;
    // The face whose dictionary each face saves, and how many places each face's dictionary stands in.
    std::vector<int> mDictFaces;
    std::vector<int> mDictPlaces;
    std::vector<BinaryPropertyListWriter::SharedPlace> mFacePlaces;
    SharedTextureDicts mTextureDicts;
    // Of each face that saves its own dictionary, where the forms of its slots start in mSlotForms.
    std::vector<size_t> mFirstSlotForm;
    std::vector<std::optional<size_t>> mSlotForms;
    std::vector<int> mFormPlaces;
    std::vector<BinaryPropertyListWriter::SharedPlace> mFormSharedPlaces;
};
