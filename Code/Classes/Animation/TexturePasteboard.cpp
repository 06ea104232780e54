/*
 * Packs one texture slot into clipboard bytes and turns such bytes back into a checked slot.
 * Encoding takes the slot's whole dictionary and adds its origin and the absolute paths of its
 * media; decoding treats the bytes as foreign and rebuilds a slot from listed keys alone. A paste
 * decodes first, then runs the path step, which compares the absolute paths with what the stored
 * paths resolve to now.
 */
#include "Animation/TexturePasteboard.h"

#include "Objects/ObjectServices.h"
#include "Objects/TextureSlot.h"
#include "Objects/ZTGLObject.h"
#include "Platform/PropertyList/Archive.h"

#include <cmath>

namespace {

constexpr const char* kFaceKey = "mFaceIndex";
constexpr const char* kUnitKey = "mTexIndex";

// Decoding copies just the keys listed here and in kNumberKeys, while encoding writes the whole
// dictionary, so a new slot key must be listed to survive a paste.
constexpr const char* kStringKeys[] = {"mapPath", "mapRect", "movieHRPath"};
constexpr const char* kPathKeys[] = {"mapPath", "movieHRPath"};
constexpr const char* kFilesKey = "mediaFiles";
constexpr const char* kNumberKeys[] = {
    "mapOn",        "mapFillMode",     "mapAngle",     "mapProjMode", "mapSourceChannels",
    "mapBlendMode", "mapBlendOpacity", "movieStartAt", "movieLoop",   "movieRestart"};

// A non-finite real would reach the texture matrix and the movie clock.
bool isNumber(const Value& value)
{
    return value.isInteger() || value.isBool() || (value.isReal() && std::isfinite(value.toFloat()));
}

} // namespace

QByteArray TexturePasteboard::encode(const ZTGLObject& object, int face, int unit)
{
    const Value slot = object.GetTexFromFaceTexIndex(face, unit);
    if (!slot.isDict())
        return QByteArray();
    Dict dict = slot.dict();
    Dict files;
    for (const char* key : kPathKeys) {
        const QString path = dict.getString(key);
        const QString file = path.isEmpty() ? QString() : ObjectServices::current().GetAbsolutePathName(path);
        if (!file.isEmpty())
            files.set(key, file);
    }
    // Without a resolved path the entry is left out, and the decoded slot then keeps its stored
    // paths as they are.
    if (!files.empty())
        dict.set(kFilesKey, std::move(files));
    dict.set(kFaceKey, face);
    dict.set(kUnitKey, unit);
    return Archive::archive(Value(std::move(dict)));
}

std::optional<TexturePasteboard::Slot> TexturePasteboard::decode(const QByteArray& data)
{
    if (data.isEmpty() || data.size() > kMaxBytes)
        return std::nullopt;
    QString error;
    const std::optional<Value> value = Archive::unarchive(data, &error);
    if (!value || !value->isDict())
        return std::nullopt;
    const Dict& dict = value->dict();
    const Value* face = dict.find(kFaceKey);
    const Value* unit = dict.find(kUnitKey);
    if (!face || !unit || !face->isInteger() || !unit->isInteger())
        return std::nullopt;
    // The range is tested on the 64-bit values, before narrowing: 4294967296 cast to int first
    // would typically become 0 and pass as a valid face.
    if (face->toInt64() < 0 || face->toInt64() >= ZTGLObject::kMaxSurfaces || unit->toInt64() < 0 ||
        unit->toInt64() >= TextureSlot::kMaxTextureUnits)
        return std::nullopt;
    Slot slot;
    slot.face = int(face->toInt64());
    slot.unit = int(unit->toInt64());
    // A missing key is skipped, but one of the wrong type or too long rejects the whole slot
    // rather than just that entry.
    for (const char* key : kStringKeys) {
        const Value* entry = dict.find(key);
        if (!entry)
            continue;
        if (!entry->isString() || entry->toString().size() > kMaxPathLength)
            return std::nullopt;
        slot.textureDict.set(key, *entry);
    }
    if (const Value* files = dict.find(kFilesKey)) {
        if (!files->isDict())
            return std::nullopt;
        for (const char* key : kPathKeys) {
            const Value* file = files->dict().find(key);
            if (!file)
                continue;
            if (!file->isString() || file->toString().size() > kMaxPathLength)
                return std::nullopt;
            slot.files.set(key, *file);
        }
    }
    for (const char* key : kNumberKeys) {
        if (const Value* entry = dict.find(key)) {
            if (!isNumber(*entry))
                return std::nullopt;
            slot.textureDict.set(key, *entry);
        }
    }
    return slot;
}

// Works through the paths in kPathKeys order and stops at the first refusal, so when movieHRPath
// is refused, mapPath may already hold its new name.
QString TexturePasteboard::NameMediaInDocument(Slot& slot,
                                               const std::function<QString(const QString&)>& bringIn)
{
    for (const char* key : kPathKeys) {
        const QString path = slot.textureDict.getString(key);
        const QString file = slot.files.getString(key);
        if (path.isEmpty() || file.isEmpty() || ObjectServices::current().GetAbsolutePathName(path) == file)
            continue;
        const QString stored = bringIn(file);
        if (stored.isEmpty())
            return file;
        slot.textureDict.set(key, stored);
    }
    return QString();
}
