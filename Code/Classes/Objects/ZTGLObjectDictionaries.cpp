/*
 * Reads an object's settings and faces from its stored dictionary and builds that dictionary again
 * for saving and for undo. SetCastDict takes the settings first, then the faces, either from
 * mSurfacesArray through readSurfaceDict or from the older per-property arrays through
 * SetSurfacesWithOldDict, and last the link and the script. castDictHoldingSurfaces makes the
 * saved form, and GetUndoCastDictWithKeys picks keys from it for SetUndoCastDictWithDict to put
 * back. The readers share mFaces, indexed up to mTotSurfaces, and gCurrentObjectVersion, which
 * must hold the document's version before a read because movie times and frames are converted by
 * it.
 */
#include "Objects/ZTGLObject.h"

#include "Objects/FloatValue.h"
#include "Objects/LastSurfaceRead.h"
#include "Objects/MediaTexture.h"
#include "Objects/ObjectServices.h"
#include "Objects/ObjectSprite.h"
#include "Objects/ObjectVersionScope.h"
#include "Objects/SceneObjectRegistry.h"
#include "Objects/SharedSurfaceReads.h"
#include "Objects/SurfacesArrayWriter.h"
#include "Platform/Geometry/GeometryStrings.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <optional>

// The object's dictionary adds one level around the surfaces array, so a change in the depth
// SurfacesArrayWriter writes has to be matched in kCastDictWrittenLevels.
static_assert(ZTGLObject::kCastDictWrittenLevels == 1 + SurfacesArrayWriter::kWrittenLevels);

namespace {

// Documents below this version hold movie start times in hundredths of a second, which both the
// current and the old face readers divide by 100.
constexpr int kMovieStartInSecondsVersion = 153000;
// Below this version the movie frames stored for rectangles and cubes are used; from it on
// SetMovieFramesArray sets the whole picture instead.
constexpr int kOldMovieFramesVersion = 124000;

RGBAColor colourOf(const Value& value)
{
    return GeometryStrings::colorFromString(value.toString());
}

// Entries of an old per-face array that name an existing face.
int entriesForFaces(const Value& array, int faces)
{
    // An array of 8 entries on 6 faces gives 6, and one of 4 gives 4, so loops bounded by this
    // stay inside both the array and mFaces. Faces past the array's end keep what they have.
    return std::min(static_cast<int>(array.array().size()), faces);
}

// Whether a slot shows the picture its face was made with: the old keys name paths for the image and movie
// units alone, and a slot that holds a texture took it for its path. Movies take the stored movie settings
// when set, and a high-resolution movie path would be dropped by setting it again, so those are set again.
bool showsStartingMedia(const TextureSlot& texSlot, int unit)
{
    // All the conditions must hold: a path in the image or movie unit goes through loading in any
    // case, and so does a slot with a high-resolution path.
    return unit != TextureSlot::kImageUnit && unit != TextureSlot::kMovieUnit &&
           texSlot.textureKind() == MediaTexture::kImage && texSlot.hrPath.isEmpty();
}

// Exactly the TextureDict of an unused slot, reals bit for bit as they are written back.
bool isUnusedSlotDict(const Dict& textureDict)
{
    // Built once from the default slot, so the comparison follows a change in what an unused slot
    // writes.
    static const Dict unused = FaceTextureSlots::unusedSlot().textureDict();
    if (textureDict.size() != unused.size())
        return false;
    // With equal sizes the two can be walked side by side without expected passing its end. This
    // relies on both holding their keys in the same order.
    auto expected = unused.begin();
    for (const auto& [key, value] : textureDict) {
        const auto& [unusedKey, unusedValue] = *expected++;
        if (key != unusedKey || !(value == unusedValue))
            return false;
        // Plain equality takes 0.0 and -0.0 for the same number although their bits differ. A
        // dictionary with such a difference is read in full, so that it is written back as it
        // came.
        if (value.type() == Value::Type::Real &&
            std::bit_cast<uint64_t>(value.toReal()) != std::bit_cast<uint64_t>(unusedValue.toReal()))
            return false;
    }
    return true;
}

} // namespace

// The slices, radius and smoothing go through their setters even when their keys are absent, which
// applies the current values again. A dictionary with mSurfacesArray gives its faces from that
// alone; the old face keys count only without it.
void ZTGLObject::SetCastDict(const Dict& castDict)
{
    readRenderSettings(castDict);
    SetSlices(mSlices);
    SetRadius(mRadius);
    SetSmoothSurface(mSmoothSurface);
    SetFrontFace();
    if (castDict.contains(QStringLiteral("mSurfacesArray")))
        SetSurfacesArray(castDict.getArray(QStringLiteral("mSurfacesArray")));
    else
        SetSurfacesWithOldDict(castDict);
    // Only the index is stored here; the undo path also calls LinkMeToSpritesWithDict after it.
    if (castDict.contains(QStringLiteral("linkedPosSpriteHierarchicalIndex")))
        readLinkIndex(castDict.value(QStringLiteral("linkedPosSpriteHierarchicalIndex")));
    if (castDict.contains(QStringLiteral("scriptCastDict")))
        attachScriptFromDict(castDict.getDict(QStringLiteral("scriptCastDict")));
}

// An absent key leaves its setting alone, so a partial dictionary is accepted. mSlices, mRadius
// and mSmoothSurface are only noted in their fields here; SetCastDict hands them to their setters
// afterwards.
void ZTGLObject::readRenderSettings(const Dict& dict)
{
    if (dict.contains(QStringLiteral("mDepth")))
        mDepth = dict.getBool(QStringLiteral("mDepth"));
    if (dict.contains(QStringLiteral("mShowInternalFaces")))
        mShowInternalFaces = dict.getBool(QStringLiteral("mShowInternalFaces"));
    if (dict.contains(QStringLiteral("mReceiveLights")))
        mReceiveLights = dict.getBool(QStringLiteral("mReceiveLights"));
    if (dict.contains(QStringLiteral("mWireFrame")))
        SetWireFrame(dict.getBool(QStringLiteral("mWireFrame")));
    if (dict.contains(QStringLiteral("mInvertNormals")))
        mInvertNormals = dict.getBool(QStringLiteral("mInvertNormals"));
    if (dict.contains(QStringLiteral("mSmoothSurface")))
        mSmoothSurface = dict.getBool(QStringLiteral("mSmoothSurface"));
    if (dict.contains(QStringLiteral("mSlices")))
        mSlices = dict.getInt(QStringLiteral("mSlices"), kDefaultSlices);
    if (dict.contains(QStringLiteral("mRadius")))
        mRadius = dict.getFloat(QStringLiteral("mRadius"));
    if (dict.contains(QStringLiteral("mLookAhead")))
        mPositionLink.setLookAhead(dict.getInt(QStringLiteral("mLookAhead"), -1));
    if (dict.contains(QStringLiteral("mLinkedSpriteLoopMode")))
        SetLinkedSpriteLoopMode(dict.getInt(QStringLiteral("mLinkedSpriteLoopMode")));
}

void ZTGLObject::readLinkIndex(const Value& value)
{
    mPositionLink.setStoredIndex(HierarchicalIndex::fromValue(value));
}

// The script is held in one of two ways: as a live object, or as its raw dictionary when no
// ZTGLScript class is registered. Both are cleared first, so that a former script cannot remain
// beside the new one.
void ZTGLObject::attachScriptFromDict(const Dict& scriptDict)
{
    static const QString scriptClass = QStringLiteral("ZTGLScript");
    mCastScript.reset();
    mUnbuiltScriptDict.reset();
    if (!SceneObjectRegistry::find(scriptClass)) {
        // Kept as it came, so that scriptDictValue can hand it back and saving does not lose the
        // script.
        mUnbuiltScriptDict = scriptDict;
        return;
    }
    mCastScript = SceneObjectRegistry::CreateCastOfClass(scriptClass, mSprite, scriptDict);
}

// A live script describes itself, so its present state is what gets saved. A null value means
// there is no script: the saved dictionary then leaves the key out, while the undo dictionary
// records the null.
Value ZTGLObject::scriptDictValue() const
{
    if (mCastScript)
        return Value(mCastScript->GetCastDict());
    if (mUnbuiltScriptDict)
        return Value(*mUnbuiltScriptDict);
    return Value();
}

Value ZTGLObject::linkIndexValue() const
{
    return mPositionLink.indexValue();
}

Dict ZTGLObject::GetCastDict() const
{
    return castDictHoldingSurfaces(Value(GetSurfacesArray()));
}

BinaryPropertyListWriter::Ref ZTGLObject::WriteCastDict(BinaryPropertyListWriter& writer) const
{
    return writer.writeValue(Value(GetCastDict()));
}

// Without faces the surfaces passed in are dropped, together with the radius, slices and smoothing
// keys. A new key has to be added at its sorted position among the others.
Dict ZTGLObject::castDictHoldingSurfaces(Value surfaces) const
{
    // Made in one piece, in the keys' sorted order: a document makes one per object when saved.
    const Value link = linkIndexValue();
    const Value script = scriptDictValue();
    Dict::Entries entries;
    // Fourteen is the full set: up to ten keys for an object without faces, and the four face keys
    // on top.
    entries.reserve(14);
    if (!link.isNull())
        entries.emplace_back(QStringLiteral("linkedPosSpriteHierarchicalIndex"), link);
    entries.emplace_back(QStringLiteral("mDepth"), mDepth);
    entries.emplace_back(QStringLiteral("mInvertNormals"), mInvertNormals);
    entries.emplace_back(QStringLiteral("mLinkedSpriteLoopMode"), mPositionLink.loopMode());
    entries.emplace_back(QStringLiteral("mLookAhead"), mPositionLink.lookAhead());
    if (mTotSurfaces > 0)
        entries.emplace_back(QStringLiteral("mRadius"), FloatValue::of(mRadius));
    entries.emplace_back(QStringLiteral("mReceiveLights"), mReceiveLights);
    entries.emplace_back(QStringLiteral("mShowInternalFaces"), mShowInternalFaces);
    if (mTotSurfaces > 0) {
        entries.emplace_back(QStringLiteral("mSlices"), mSlices);
        entries.emplace_back(QStringLiteral("mSmoothSurface"), mSmoothSurface);
        entries.emplace_back(QStringLiteral("mSurfacesArray"), std::move(surfaces));
    }
    entries.emplace_back(QStringLiteral("mWireFrame"), wireFrame());
    entries.emplace_back(QStringLiteral("newObject"), false);
    if (!script.isNull())
        entries.emplace_back(QStringLiteral("scriptCastDict"), script);
    return Dict(std::move(entries));
}

// Writes castDict but takes the faces straight from mFaces, so the surfaces array need not be
// built in memory first. castDict still has to contain the mSurfacesArray key, as the faces are
// written in its place; the value it holds there is not used.
BinaryPropertyListWriter::Ref ZTGLObject::writeCastDictHoldingSurfaces(BinaryPropertyListWriter& writer,
                                                                       const Dict& castDict) const
{
    static const QString surfacesKey = QStringLiteral("mSurfacesArray");
    const bool withSurfaces = mTotSurfaces > 0;
    return writer.writeDict(castDict,
                            [&](const QString& key) -> std::optional<BinaryPropertyListWriter::Ref> {
                                // For an object without faces, and for the other keys, nullopt
                                // leaves the value to the writer.
                                if (withSurfaces && key == surfacesKey)
                                    return SurfacesArrayWriter(mFaces).write(writer);
                                return std::nullopt;
                            });
}

// Values are copied from the saved form, so undo and save agree on how a setting is stored. Keys
// not listed here are passed over, and so are the face keys when the object has no faces.
Dict ZTGLObject::GetUndoCastDictWithKeys(const QStringList& keys) const
{
    Dict dict;
    if (keys.isEmpty())
        return dict;
    // This builds the surfaces of every face too, whichever keys are wanted, hence the early
    // return for an empty list.
    const Dict full = GetCastDict();
    static const QStringList settingKeys = {
        "mDepth",         "mShowInternalFaces", "mReceiveLights",       "mWireFrame",
        "mInvertNormals", "mLookAhead",         "mLinkedSpriteLoopMode"};
    static const QStringList faceKeys = {"mSurfacesArray", "mSmoothSurface", "mSlices", "mRadius"};
    for (const QString& key : settingKeys)
        if (keys.contains(key))
            dict.set(key, full.value(key));
    if (mTotSurfaces > 0)
        for (const QString& key : faceKeys)
            if (keys.contains(key))
                dict.set(key, full.value(key));
    // Asked for directly, because the full dictionary omits a null link. Recorded as null, the
    // absence of a link can be restored as well.
    if (keys.contains("linkedPosSpriteHierarchicalIndex"))
        dict.set("linkedPosSpriteHierarchicalIndex", linkIndexValue());
    if (keys.contains("scriptCastDict"))
        dict.set("scriptCastDict", scriptDictValue());
    return dict;
}

// Applies what GetUndoCastDictWithKeys recorded and leaves settings without a key alone. The
// object is already in use here, so inverted normals and look-ahead go through its own setters,
// where readRenderSettings writes them more directly.
void ZTGLObject::SetUndoCastDictWithDict(const Dict& undoDict)
{
    if (undoDict.contains("mDepth"))
        mDepth = undoDict.getBool("mDepth");
    if (undoDict.contains("mShowInternalFaces"))
        mShowInternalFaces = undoDict.getBool("mShowInternalFaces");
    if (undoDict.contains("mReceiveLights"))
        mReceiveLights = undoDict.getBool("mReceiveLights");
    if (undoDict.contains("mWireFrame"))
        SetWireFrame(undoDict.getBool("mWireFrame"));
    if (undoDict.contains("mInvertNormals"))
        SetInvertNormals(undoDict.getBool("mInvertNormals"));
    if (undoDict.contains("mLookAhead"))
        SetLookAhead(undoDict.getInt("mLookAhead", -1));
    if (undoDict.contains("mLinkedSpriteLoopMode"))
        SetLinkedSpriteLoopMode(undoDict.getInt("mLinkedSpriteLoopMode"));
    // The same condition as when recording: face keys are taken only while the object has faces.
    if (mTotSurfaces > 0) {
        if (undoDict.contains("mSurfacesArray"))
            SetSurfacesArray(undoDict.getArray("mSurfacesArray"));
        if (undoDict.contains("mSmoothSurface"))
            SetSmoothSurface(undoDict.getBool("mSmoothSurface"));
        if (undoDict.contains("mSlices"))
            SetSlices(undoDict.getInt("mSlices", kDefaultSlices));
        if (undoDict.contains("mRadius"))
            SetRadius(undoDict.getFloat("mRadius"));
    }
    if (undoDict.contains("linkedPosSpriteHierarchicalIndex")) {
        // Stored before the call below, so that linking meets the new index and not the old one.
        readLinkIndex(undoDict.value("linkedPosSpriteHierarchicalIndex"));
        LinkMeToSpritesWithDict(nullptr);
    }
    if (undoDict.contains("scriptCastDict")) {
        // Cleared before the value is looked at: a null value stands for an object that had no
        // script, and undoing to that state must remove the present one.
        mCastScript.reset();
        mUnbuiltScriptDict.reset();
        if (undoDict.value("scriptCastDict").isDict())
            attachScriptFromDict(undoDict.getDict("scriptCastDict"));
        // attachScriptFromDict may have kept only the raw dictionary, and then there is nothing to
        // link.
        if (mCastScript)
            mCastScript->LinkMeToSpritesWithDict(nullptr);
    }
}

ValueArray ZTGLObject::GetSurfacesArray() const
{
    return mFaces.surfacesArray();
}

// Each face takes its own entry, or entry 0 when the array is shorter: with 2 entries and 6 faces,
// faces 2 to 5 read entry 0. A face first tries to repeat the last read of this object, then one
// remembered from another object, and only then reads its dictionary in full. An empty array
// leaves the faces untouched and still returns true.
bool ZTGLObject::SetSurfacesArray(const ValueArray& surfaces)
{
    if (surfaces.empty())
        return true;
    std::optional<LastSurfaceRead> last;
    for (int f = 0; f < mTotSurfaces; ++f) {
        const Value& entry = f < static_cast<int>(surfaces.size()) ? surfaces[f] : surfaces[0];
        const Dict& surface = entry.dict();
        // On a repeat, last stays as it is, so a run of alike faces is compared with the face at
        // its start.
        if (last && repeatSurfaceRead(*last, surface, f))
            continue;
        // A read another object made is the last read too: the faces after it take it from this object.
        last.emplace(surface, f, mFaces[f]);
        const bool readBefore = repeatSharedSurfaceRead(surface, f);
        if (!readBefore)
            readSurfaceDict(surface, f);
        // The record was begun with the face as it stood before the read and is finished with the
        // face after it, so the two calls have to enclose the read.
        last->finish(mFaces[f]);
        // Only a full read is handed on; a repeated one came from there.
        if (!readBefore)
            SharedSurfaceReads::remember(entry, *last, mFaces[f]);
    }
    return true;
}

// Each key is looked up once and made without allocating: a document reads thousands of faces.
void ZTGLObject::readSurfaceDict(const Dict& surface, int f)
{
    // Keys absent from the dictionary leave the face's present values, so the result can depend on
    // what the face held before.
    FaceRecord& record = mFaces[f];
    if (const Value* on = surface.find(QStringLiteral("gFaceOn")))
        record.on = on->toBool();
    if (const Value* colour = surface.find(QStringLiteral("gFaceColor")))
        record.colour = colourOf(*colour);
    if (const Value* ambient = surface.find(QStringLiteral("gFaceMatAmbient")))
        record.ambient = colourOf(*ambient);
    if (const Value* diffuse = surface.find(QStringLiteral("gFaceMatDiffuse")))
        record.diffuse = colourOf(*diffuse);
    if (const Value* specular = surface.find(QStringLiteral("gFaceMatSpecular")))
        record.specular = colourOf(*specular);
    if (const Value* shininess = surface.find(QStringLiteral("gFaceMatShininess")))
        record.shininess = shininess->toFloat();
    if (const Value* emission = surface.find(QStringLiteral("gFaceMatEmission")))
        record.emission = colourOf(*emission);
    // Runs whether or not an emission colour was stored, with the level taken from the record as
    // it now stands.
    SetEmissionToFace(record.emissionLevel(), f);
    if (const Value* projection = surface.find(QStringLiteral("mFaceProjection")))
        record.projection = static_cast<unsigned>(projection->toInt());
    if (const Value* drawPrimitive = surface.find(QStringLiteral("mDrawPrimitive")))
        record.drawPrimitive = static_cast<unsigned>(drawPrimitive->toInt(4));
    // Without a textures array the slots and their mapped units stay as they are. An empty array
    // is different: it empties the held slots in the second loop below.
    const Value* texturesValue = surface.find(QStringLiteral("gFaceTexturesArray"));
    if (!texturesValue)
        return;
    const ValueArray& textures = texturesValue->array();
    const int units = record.slots.count();
    const int read = std::min(static_cast<int>(textures.size()), units);
    // Emptied before the units are read, or units mapped by the former textures would stay listed.
    record.mappedUnits.clear();
    for (int k = 0; k < read; ++k) {
        const Dict& textureDict = textures[k].dict();
        // What a spare unit already reads as: most of a saved face's units.
        if (k >= record.slots.heldCount() && isUnusedSlotDict(textureDict))
            continue;
        // The dictionary is only lent, so the converted time goes into a copy: a stored 250
        // becomes 2.5. Later versions hold seconds and are passed on unchanged.
        if (gCurrentObjectVersion < kMovieStartInSecondsVersion && textureDict.contains("movieStartAt")) {
            Dict inSeconds = textureDict;
            inSeconds.set("movieStartAt", textureDict.getReal("movieStartAt") / 100.0);
            SetTexDictFaceIndexTexIndex(inSeconds, f, k);
        } else {
            SetTexDictFaceIndexTexIndex(textureDict, f, k);
        }
    }
    // Units the array does not reach are emptied, but only those the face holds: with 2 textures
    // read, 8 units and 4 held, units 2 and 3 are cleared and 4 to 7 need nothing.
    for (int k = read; k < std::min(units, record.slots.heldCount()); ++k) {
        mFaces[f].slots.edit(k).path.clear();
        SetTexPathFaceIndexTexIndex(QString(), f, k);
    }
    // Comes last, because both loops above compare unit numbers with heldCount().
    record.slots.releaseUnusedSpares();
}

// Old documents keep one array per property, so the faces are filled property by property. The
// order counts: plastic flags override the plastic values, and paths, frames and movie settings
// must all be in place before loadStoredMedia acts on them.
void ZTGLObject::SetSurfacesWithOldDict(const Dict& castDict)
{
    SetMapOnArray(castDict.value(QStringLiteral("gMapOnArray")));
    SetColorFaceArray(castDict.value(QStringLiteral("gColorFaceArray")));
    SetPlasticValueArray(castDict.value(QStringLiteral("gPlasticValuesArray")));
    SetPlasticFlagArray(castDict.value(QStringLiteral("gPlasticFlagsArray")));
    SetSpecularArray(castDict.value(QStringLiteral("gMatSpecular")));
    SetShininessArray(castDict.value(QStringLiteral("gMatShininess")));
    // One colour for every face, where the older dictionary has it.
    const auto setOnEveryFace = [&](const QString& key, RGBAColor FaceRecord::*colour) {
        // An absent key leaves the faces their own colours. The text is converted once and not
        // again for each face.
        if (const Value* value = castDict.find(key)) {
            const RGBAColor shared = colourOf(*value);
            for (FaceRecord& record : mFaces)
                record.*colour = shared;
        }
    };
    setOnEveryFace(QStringLiteral("gMatAmbient"), &FaceRecord::ambient);
    setOnEveryFace(QStringLiteral("gMatDiffuse"), &FaceRecord::diffuse);
    // readRenderSettings has only put this value in the field; here it goes through the setter as
    // well.
    if (castDict.contains(QStringLiteral("mReceiveLights")))
        SetReceiveLights(castDict.getBool(QStringLiteral("mReceiveLights")));
    SetImagePathsArray(castDict.value(QStringLiteral("gImagePaths")));
    SetImageFramesArray(castDict.value(QStringLiteral("gImageFrames")));
    SetMoviePathsArray(castDict.value(QStringLiteral("gMoviePaths")));
    SetMovieFramesArray(castDict.value(QStringLiteral("gMovieFrames")));
    SetMoviePathsHRArray(castDict.value(QStringLiteral("gMoviePathsHR")));
    SetMovieStartArray(castDict.value(QStringLiteral("gMovieStartArray")));
    SetMovieAutorepeatArray(castDict.value(QStringLiteral("gMovieAutorepeatArray")));
    SetMovieDontRestartWhenLoopArray(castDict.value(QStringLiteral("gMovieDontRestartWhenLoopArray")));
    SetDefaultFillMode();
    loadStoredMedia();
    // Done after loading, since loadStoredMedia can still change slots and make them differ
    // between faces.
    mFaces.shareSlotsIfAlike();
}

// The media named by the old keys are loaded once all keys are read. A slot that shows what its face started
// with (the reflection map) keeps it: taking the same picture again would change nothing.
void ZTGLObject::loadStoredMedia()
{
    for (int f = 0; f < mTotSurfaces; ++f) {
        for (int k = 0; k < mFaces[f].slots.heldCount(); ++k) {
            // Read through the const overload, so that merely looking at a slot does not ask for a
            // writable one; faces may share their slots.
            const TextureSlot& texSlot = std::as_const(mFaces[f].slots)[k];
            if (texSlot.path.isEmpty() || showsStartingMedia(texSlot, k))
                continue;
            // Copied out, because texSlot refers into the very slot the next call changes.
            const QString path = texSlot.path;
            SetTexPathFaceIndexTexIndex(path, f, k);
            applyStoredMovieSettings(f, k);
        }
        // Done once per face, after the last of its slots has settled.
        MakeTexUnitMappedIndexesOfFace(f);
    }
}

void ZTGLObject::SetMapOnArray(const Value& array)
{
    for (int f = 0; f < entriesForFaces(array, mTotSurfaces); ++f)
        mFaces[f].on = array.array()[f].toBool();
}

void ZTGLObject::SetColorFaceArray(const Value& array)
{
    for (int f = 0; f < entriesForFaces(array, mTotSurfaces); ++f)
        SetColorToFace(colourOf(array.array()[f]), f);
}

// The plastic value is the opacity of the reflection unit. A face for which mutableSlot gives no
// slot is passed over.
void ZTGLObject::SetPlasticValueArray(const Value& array)
{
    for (int f = 0; f < entriesForFaces(array, mTotSurfaces); ++f)
        if (TextureSlot* reflection = mutableSlot(f, TextureSlot::kReflectionUnit))
            reflection->opacity = array.array()[f].toFloat();
}

// A false flag turns the reflection off by zeroing its opacity, while a true one leaves what
// SetPlasticValueArray stored, so this must run after it. A value of 0.4 stays 0.4 with a true
// flag and becomes 0 with a false one.
void ZTGLObject::SetPlasticFlagArray(const Value& array)
{
    for (int f = 0; f < entriesForFaces(array, mTotSurfaces); ++f)
        if (!array.array()[f].toBool())
            if (TextureSlot* reflection = mutableSlot(f, TextureSlot::kReflectionUnit))
                reflection->opacity = 0.0f;
}

// Null changes nothing, a single colour goes to every face, and an array gives one colour per
// face. Unlike the arrays read through entriesForFaces, a short one does not leave the remaining
// faces alone: they become opaque black.
void ZTGLObject::SetSpecularArray(const Value& specular)
{
    if (specular.isNull())
        return;
    if (!specular.isArray()) {
        const RGBAColor colour = colourOf(specular);
        for (FaceRecord& record : mFaces)
            record.specular = colour;
        return;
    }
    for (int f = 0; f < mTotSurfaces; ++f)
        mFaces[f].specular = f < static_cast<int>(specular.array().size())
                                 ? colourOf(specular.array()[f])
                                 : RGBAColor{0.0f, 0.0f, 0.0f, 1.0f};
}

// Takes the same three forms as SetSpecularArray; faces past the end of a short array get 1.0.
void ZTGLObject::SetShininessArray(const Value& shininess)
{
    if (shininess.isNull())
        return;
    if (!shininess.isArray()) {
        for (FaceRecord& record : mFaces)
            record.shininess = shininess.toFloat();
        return;
    }
    for (int f = 0; f < mTotSurfaces; ++f)
        mFaces[f].shininess =
            f < static_cast<int>(shininess.array().size()) ? shininess.array()[f].toFloat() : 1.0f;
}

// Only notes the path in the slot; loadStoredMedia loads the picture later.
void ZTGLObject::SetImagePathsArray(const Value& array)
{
    for (int f = 0; f < entriesForFaces(array, mTotSurfaces); ++f)
        if (TextureSlot* image = mutableSlot(f, TextureSlot::kImageUnit))
            image->path = array.array()[f].toString();
}

void ZTGLObject::SetImageFramesArray(const Value& array)
{
    for (int f = 0; f < entriesForFaces(array, mTotSurfaces); ++f)
        SetMapRectToTextureOfFace(GeometryStrings::rectFromString(array.array()[f].toString()),
                                  TextureSlot::kImageUnit, f);
}

void ZTGLObject::SetMoviePathsArray(const Value& array)
{
    for (int f = 0; f < entriesForFaces(array, mTotSurfaces); ++f)
        if (TextureSlot* movie = mutableSlot(f, TextureSlot::kMovieUnit))
            movie->path = array.array()[f].toString();
}

// The array's length decides how many faces are set, but its rectangles count only for rectangles
// and cubes of old documents. Other objects and later versions get the full 0, 0, 1, 1.
void ZTGLObject::SetMovieFramesArray(const Value& array)
{
    const int kind = mSprite ? mSprite->spriteKind() : -1;
    const bool keepsFrames = gCurrentObjectVersion < kOldMovieFramesVersion &&
                             (kind == kCastKindRectangle || kind == kCastKindCube);
    for (int f = 0; f < entriesForFaces(array, mTotSurfaces); ++f) {
        QRectF rect(0.0, 0.0, 1.0, 1.0);
        if (keepsFrames) {
            rect = GeometryStrings::rectFromString(array.array()[f].toString());
            // A zero origin stays at zero and any other moves by half a picture: an x of -0.25
            // becomes 0.25. moveLeft keeps the width, so the size tests below still see the stored
            // size.
            if (rect.x() != 0.0)
                rect.moveLeft(rect.x() + 0.5);
            if (rect.y() != 0.0)
                rect.moveTop(rect.y() + 0.5);
            // A zero width would map nothing, so it is taken as the full extent; a stored 0.5
            // stays. The height is treated alike.
            if (rect.width() == 0.0)
                rect.setWidth(1.0);
            if (rect.height() == 0.0)
                rect.setHeight(1.0);
        }
        SetMapRectToTextureOfFace(rect, TextureSlot::kMovieUnit, f);
    }
}

// Runs before loadStoredMedia, so that both paths of a movie are in place when it is loaded.
void ZTGLObject::SetMoviePathsHRArray(const Value& array)
{
    for (int f = 0; f < entriesForFaces(array, mTotSurfaces); ++f)
        SetHRMoviePathNameToFaceToTexture(array.array()[f].toString(), f, TextureSlot::kMovieUnit);
}

// The movie settings of the oldest documents are stored on every face's movie slot: the movies are only
// loaded after all keys are read, and they then take the stored settings.
void ZTGLObject::SetMovieStartArray(const Value& array)
{
    // The same conversion as in readSurfaceDict: below version 153000 a stored 250 gives 2.5
    // seconds, and from that version on the number is kept.
    const float divisor = gCurrentObjectVersion < kMovieStartInSecondsVersion ? 100.0f : 1.0f;
    for (int f = 0; f < entriesForFaces(array, mTotSurfaces); ++f)
        if (TextureSlot* movie = mutableSlot(f, TextureSlot::kMovieUnit))
            movie->movieStart = array.array()[f].toFloat() / divisor;
}

void ZTGLObject::SetMovieAutorepeatArray(const Value& array)
{
    for (int f = 0; f < entriesForFaces(array, mTotSurfaces); ++f)
        if (TextureSlot* movie = mutableSlot(f, TextureSlot::kMovieUnit))
            movie->loop = array.array()[f].toBool();
}

// The old key says the opposite of the slot's flag, hence the negation: a stored true makes
// restart false.
void ZTGLObject::SetMovieDontRestartWhenLoopArray(const Value& array)
{
    for (int f = 0; f < entriesForFaces(array, mTotSurfaces); ++f)
        if (TextureSlot* movie = mutableSlot(f, TextureSlot::kMovieUnit))
            movie->restart = !array.array()[f].toBool();
}
