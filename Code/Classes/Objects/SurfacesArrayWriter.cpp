/*
 * Serialises a set of faces as a property-list array in two passes. The constructor counts the
 * places in which each face dictionary and each distinct texture slot will stand. write() then
 * walks the faces, nesting face dictionary, slot array and texture dictionaries, and uses those
 * counts to choose between writing a dictionary directly and going through a shared place. The
 * counts are taken once, so the FaceSet, held by reference, has to stay alive and unchanged until
 * write() returns.
 */
#include "Objects/SurfacesArrayWriter.h"

#include "Objects/FaceSet.h"
#include "Objects/FloatValue.h"
#include "Platform/Geometry/GeometryStrings.h"

#include <array>

namespace {

using Ref = BinaryPropertyListWriter::Ref;

// The numbers are taken as x, y, width and height. A colour uses the same layout, with red and
// green as the origin and blue and alpha as the size.
QString rectangleText(const std::array<double, 4>& numbers)
{
    return GeometryStrings::stringFromRect(QRectF(numbers[0], numbers[1], numbers[2], numbers[3]));
}

// As GeometryStrings::colorString() writes it.
Ref writeColour(BinaryPropertyListWriter& writer, const RGBAColor& colour)
{
    return writer.writeStringOf(rectangleText, {colour.r, colour.g, colour.b, colour.a});
}

Ref writeRectangle(BinaryPropertyListWriter& writer, const QRectF& rect)
{
    return writer.writeStringOf(rectangleText, {rect.x(), rect.y(), rect.width(), rect.height()});
}

Ref writeFloat(BinaryPropertyListWriter& writer, float value)
{
    return writer.writeReal(FloatValue::of(value).toReal());
}

// A dictionary of constant keys, in their sorted order, whose values are written in that order.
template <size_t N, typename Values>
Ref writeConstantKeysDict(BinaryPropertyListWriter& writer, const std::array<QString, N>& keys, Values values)
{
    // All keys go in before the first value, so the callback must add exactly N values in the
    // order of the keys; a skipped or swapped one would pair values with the wrong keys.
    BinaryPropertyListWriter::Container dict = writer.beginDict(N);
    for (const QString& key : keys)
        writer.add(dict, writer.writeString(key));
    values(dict);
    return writer.end(dict);
}

} // namespace

SurfacesArrayWriter::SurfacesArrayWriter(const FaceSet& faces)
    : mFaces(faces), mDictFaces(faces.savedDictFaces()), mDictPlaces(mDictFaces.size(), 0),
      mFacePlaces(mDictFaces.size()), mFirstSlotForm(mDictFaces.size(), 0)
{
    // With mDictFaces {0, 0, 2}, face 1 saves the dictionary of face 0: the places become {2, 0,
    // 1} and only the slots of faces 0 and 2 are planned. Slots of a shared face dictionary are
    // thus counted once, however many faces use it.
    for (size_t f = 0; f < mDictFaces.size(); ++f) {
        ++mDictPlaces[static_cast<size_t>(mDictFaces[f])];
        if (mDictFaces[f] == static_cast<int>(f))
            planSlotsOf(static_cast<int>(f));
    }
    // Waits until all slots are planned, because only then is the number of distinct forms known;
    // each form gets one shared place.
    mFormSharedPlaces.resize(mFormPlaces.size());
}

void SurfacesArrayWriter::planSlotsOf(int face)
{
    const FaceTextureSlots& slots = mFaces[face].slots;
    // Remembers where this face's run begins in the flat list, which writeSlot() needs to find a
    // slot again by unit.
    mFirstSlotForm[static_cast<size_t>(face)] = mSlotForms.size();
    for (int unit = 0; unit < slots.count(); ++unit) {
        const std::optional<size_t> form = mTextureDicts.formOf(slots[unit]);
        // Pushed even when the slot has no form, so that the list keeps one entry per unit and
        // later units stay at their index.
        mSlotForms.push_back(form);
        if (!form)
            continue;
        // Relies on new forms being numbered consecutively from 0: a number equal to the current
        // size is a form met for the first time. Forms 0, 1, 0 leave the counts {2, 1}.
        if (*form == mFormPlaces.size())
            mFormPlaces.push_back(0);
        ++mFormPlaces[*form];
    }
}

Ref SurfacesArrayWriter::write(BinaryPropertyListWriter& writer)
{
    BinaryPropertyListWriter::Container array = writer.beginArray(mDictFaces.size());
    for (const int face : mDictFaces) {
        const auto at = static_cast<size_t>(face);
        // The place belongs to the face that owns the dictionary, so all faces naming that owner
        // pass the same one. An owner named once is written directly.
        if (mDictPlaces[at] > 1)
            writer.add(array, writer.writeShared(mFacePlaces[at], [&] { return writeFace(writer, face); }));
        else
            writer.add(array, writeFace(writer, face));
    }
    return writer.end(array);
}

Ref SurfacesArrayWriter::writeFace(BinaryPropertyListWriter& writer, int face)
{
    const std::array<QString, 10>& keys = FaceRecord::surfaceDictKeys();
    const FaceRecord& record = mFaces[face];
    // The values follow the order of surfaceDictKeys(), not of the record's fields; a new key
    // needs its value at the matching position.
    return writeConstantKeysDict(writer, keys, [&](BinaryPropertyListWriter::Container& dict) {
        writer.add(dict, writeColour(writer, record.colour));
        writer.add(dict, writeColour(writer, record.ambient));
        writer.add(dict, writeColour(writer, record.diffuse));
        writer.add(dict, writeColour(writer, record.emission));
        writer.add(dict, writeFloat(writer, record.shininess));
        writer.add(dict, writeColour(writer, record.specular));
        writer.add(dict, writer.writeInteger(record.on ? 1 : 0));
        writer.add(dict, writeSlots(writer, face));
        writer.add(dict, writer.writeInteger(static_cast<int>(record.drawPrimitive)));
        writer.add(dict, writer.writeInteger(static_cast<int>(record.projection)));
    });
}

Ref SurfacesArrayWriter::writeSlots(BinaryPropertyListWriter& writer, int face)
{
    const int units = mFaces[face].slots.count();
    BinaryPropertyListWriter::Container array = writer.beginArray(static_cast<size_t>(units));
    for (int unit = 0; unit < units; ++unit)
        writer.add(array, writeSlot(writer, face, unit));
    return writer.end(array);
}

Ref SurfacesArrayWriter::writeSlot(BinaryPropertyListWriter& writer, int face, int unit)
{
    // Start of the face's run plus the unit: if face 0 has two slots and face 2 is planned next,
    // unit 1 of face 2 is entry 2 + 1 = 3.
    const std::optional<size_t> form =
        mSlotForms[mFirstSlotForm[static_cast<size_t>(face)] + static_cast<size_t>(unit)];
    // A slot without a form takes no part in sharing and is written from the face's own record.
    if (!form)
        return writeTextureDict(writer, mFaces[face].slots[unit]);
    const TextureSlot& slot = mTextureDicts.slotOfForm(*form);
    // Mirrors the choice made for faces in write(): a form counted once is written directly, and
    // only repeated ones use a shared place.
    if (mFormPlaces[*form] == 1)
        return writeTextureDict(writer, slot);
    return writer.writeShared(mFormSharedPlaces[*form], [&] { return writeTextureDict(writer, slot); });
}

Ref SurfacesArrayWriter::writeTextureDict(BinaryPropertyListWriter& writer, const TextureSlot& slot)
{
    const std::array<QString, 13>& keys = TextureSlot::textureDictKeys();
    // Thirteen values in the order of textureDictKeys(). Here the on flag is written as a boolean,
    // whereas a face's is an integer.
    return writeConstantKeysDict(writer, keys, [&](BinaryPropertyListWriter::Container& dict) {
        writer.add(dict, writeFloat(writer, slot.angle));
        writer.add(dict, writer.writeInteger(static_cast<int>(slot.blendMode)));
        writer.add(dict, writeFloat(writer, slot.opacity));
        writer.add(dict, writer.writeInteger(slot.fillMode));
        writer.add(dict, writer.writeBool(slot.on != 0));
        writer.add(dict, writer.writeString(slot.path));
        writer.add(dict, writer.writeInteger(static_cast<int>(slot.projection)));
        writer.add(dict, writeRectangle(writer, slot.mapRect));
        writer.add(dict, writer.writeInteger(static_cast<int>(slot.sourceChannels)));
        writer.add(dict, writer.writeString(slot.hrPath));
        writer.add(dict, writer.writeBool(slot.loop));
        writer.add(dict, writer.writeBool(slot.restart));
        writer.add(dict, writeFloat(writer, slot.effectiveMovieStart()));
    });
}
