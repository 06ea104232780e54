/*
 * Keeps the cast as a vector whose order is the display order, each member owning a share of its
 * texture. Members enter through AddCastWithFilePath, which makes the texture first and inserts
 * only if that worked; addFiles and SetCastArray call it and look after the identifiers. mMaxId is
 * the next identifier to give out, not the largest in use. Lookups by identifier search the
 * vector, lookups by index check the range, and both answer null when nothing fits.
 */
#include "Browser/CastMembers.h"

#include "Objects/ObjectServices.h"
#include "Objects/ZTGLTexImage.h"
#include "Objects/ZTGLTexMovie.h"

#include <algorithm>
#include <limits>

namespace {

// Kinds as the file-kind test answers them.
constexpr int kImageKind = 1;
constexpr int kMovieKind = 2;
constexpr int kSoundKind = 3;

// Sounds are opened as movie textures too. Null stands both for an unsupported kind and for a file
// that fails to load, so callers need one test only.
std::shared_ptr<ZTGLTexture> textureOf(const QString& path, int kind)
{
    if (kind == kImageKind) {
        auto image = std::make_shared<ZTGLTexImage>();
        return image->initTextureRectWithImagePath(path) ? image : nullptr;
    }
    if (kind == kMovieKind || kind == kSoundKind) {
        auto movie = std::make_shared<ZTGLTexMovie>();
        return movie->initWithMoviePath(path) ? movie : nullptr;
    }
    return nullptr;
}

} // namespace

void CastMembers::InitCastArray()
{
    mMembers.clear();
    for (int id = 0; id < kPlaceholders; ++id)
        mMembers.push_back(Record{id, QString(), 0, 0, nullptr});
    mMaxId = kPlaceholders;
}

void CastMembers::SetCastArray(const ValueArray& records)
{
    mMembers.clear();
    // Starts at -1 so that a cast with no record kept gives 0 as the next identifier. Records with
    // identifiers 4, 9 and 4 keep the first two, if their files load, and make it 10.
    int largest = -1;
    for (const Value& value : records) {
        if (!value.isDict())
            continue;
        const Dict& record = value.dict();
        const QString path = record.getString("filePath");
        const int kind = record.getInt("castKind");
        const int id = record.getInt("castID");
        // Identifiers stay unique, and the largest must leave room for the next one.
        if (id < 0 || id == std::numeric_limits<int>::max() || GetCastDictOfID(id))
            continue;
        // Inserting at count() appends, which keeps the order of the records. Placeholders saved
        // by GetCastArray are dropped here, as kind 0 gets no texture.
        if (kind == ObjectServices::current().WhichFileKind(path) &&
            AddCastWithFilePath(path, kind, id, count()))
            largest = std::max(largest, id);
    }
    mMaxId = largest + 1;
}

ValueArray CastMembers::GetCastArray() const
{
    ValueArray records;
    for (const Record& member : mMembers) {
        Dict record;
        record.set("castID", member.castID);
        record.set("filePath", member.filePath);
        record.set("castKind", member.castKind);
        records.push_back(Value(std::move(record)));
    }
    return records;
}

// Neither checks that castID is free nor advances mMaxId: both are left to the caller.
bool CastMembers::AddCastWithFilePath(const QString& path, int kind, int castID, int index)
{
    std::shared_ptr<ZTGLTexture> texture = textureOf(path, kind);
    if (!texture)
        return false;
    index = std::clamp(index, 0, count());
    mMembers.insert(mMembers.begin() + index, Record{castID, path, kind, std::nullopt, std::move(texture)});
    return true;
}

int CastMembers::addFiles(const QStringList& paths, int index)
{
    int added = 0;
    // Done before the loop: with -3, the sums -3, -2 and -1 would all be clamped to 0 and the
    // files would land in reverse order.
    index = index < 0 ? 0 : index;
    for (const QString& path : paths) {
        if (mMaxId == std::numeric_limits<int>::max())
            break;
        // A file that cannot be added uses up neither an identifier nor a place, so the added ones
        // stay adjacent and in the order given.
        if (AddCastWithFilePath(path, ObjectServices::current().WhichFileKind(path), mMaxId, index + added)) {
            ++mMaxId;
            ++added;
        }
    }
    return added;
}

ZTGLTexture* CastMembers::GetCastWithID(int castID) const
{
    const Record* member = GetCastDictOfID(castID);
    return member ? member->castObj.get() : nullptr;
}

// The pointer leads into the vector: adding, moving or rebuilding members can leave it dangling,
// so it is not to be kept.
const CastMembers::Record* CastMembers::GetCastDictOfID(int castID) const
{
    const auto found = std::find_if(mMembers.begin(), mMembers.end(),
                                    [&](const Record& member) { return member.castID == castID; });
    return found == mMembers.end() ? nullptr : &*found;
}

const CastMembers::Record* CastMembers::GetCastDictAtIndex(int index) const
{
    return index >= 0 && index < count() ? &mMembers[size_t(index)] : nullptr;
}

ZTGLTexture* CastMembers::GetCastObjAtIndex(int index) const
{
    const Record* member = GetCastDictAtIndex(index);
    return member ? member->castObj.get() : nullptr;
}

QImage CastMembers::GetCastThumbnailAtIndex(int index) const
{
    const ZTGLTexture* texture = GetCastObjAtIndex(index);
    return texture ? texture->thumbnail() : QImage();
}

int CastMembers::GetCastKindAtIndex(int index) const
{
    const Record* member = GetCastDictAtIndex(index);
    return member ? member->castKind : -1;
}

// With A B C D E, indexes {3, 1} and destination 2, D and then B are taken out; removing B, which
// stood before the destination, lowers it to 1. The result is A D B C E and the answer 1.
int CastMembers::move(const std::vector<int>& indexes, int destination)
{
    std::vector<int> listed;
    for (int index : indexes)
        if (index >= 0 && index < count() && std::find(listed.begin(), listed.end(), index) == listed.end())
            listed.push_back(index);
    destination = std::clamp(destination, 0, count());
    std::vector<Record> taken(listed.size());
    // Taken out from the last listed to the first, so the indexes still to take stay right.
    std::vector<int> order(listed.size());
    // `order` holds positions in `listed`, not member indexes, so each record can be taken in
    // descending index order yet stored at its listed position.
    for (size_t position = 0; position < listed.size(); ++position)
        order[position] = static_cast<int>(position);
    std::sort(order.begin(), order.end(),
              [&](int a, int b) { return listed[size_t(a)] > listed[size_t(b)]; });
    for (int position : order) {
        const int index = listed[size_t(position)];
        taken[size_t(position)] = std::move(mMembers[size_t(index)]);
        mMembers.erase(mMembers.begin() + index);
        // A member removed from before the destination shifts the target one place to the left.
        if (index < destination)
            --destination;
    }
    mMembers.insert(mMembers.begin() + destination, std::make_move_iterator(taken.begin()),
                    std::make_move_iterator(taken.end()));
    return destination;
}

int CastMembers::columnsForWidth(int width)
{
    return std::max(1, width / 74);
}

// Rounds up, so a partly filled last row counts: 9 members in 4 columns need (9 + 3) / 4 = 3 rows.
int CastMembers::rowsFor(int members, int columns)
{
    return members <= 0 ? 0 : (members + columns - 1) / std::max(1, columns);
}
