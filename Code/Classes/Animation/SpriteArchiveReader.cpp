/*
 * Unpacks a sprite archive into its parts, or refuses it whole at the first check that fails. The
 * checks run in order: property list, version, presence of items, counts, then the frame-table
 * entries of all sprite trees added up. List entries of the wrong type are dropped without a
 * refusal. The reason is written only on refusal, and the contents are moved out of the unarchived
 * value where they are large.
 */
#include "Animation/SpriteArchiveReader.h"

#include "Animation/FrameTableBudget.h"
#include "Animation/SpriteLinkOrigins.h"
#include "Platform/PropertyList/Archive.h"
#include "Platform/System/Log.h"

#include <QCoreApplication>

namespace {

QString spriteArchiveReaderText(const char* text)
{
    return QCoreApplication::translate("SpriteArchiveReader", text);
}

void setReason(QString* reason, const QString& text)
{
    if (reason)
        *reason = text;
}

// The items are moved out of the archive: they are most of it.
std::vector<Dict> takeItems(Dict& archive)
{
    // A present "itemDict" decides alone: if it is not a dictionary the result is empty and read
    // refuses the archive, without trying "itemDictArray".
    if (Value* item = archive.find("itemDict"))
        return item->isDict() ? std::vector<Dict>{std::move(item->dict())} : std::vector<Dict>{};
    std::vector<Dict> items;
    Value* array = archive.find("itemDictArray");
    if (!array || !array->isArray())
        return items;
    for (Value& item : array->array()) {
        if (item.isDict())
            items.push_back(std::move(item.dict()));
    }
    return items;
}

std::vector<SpriteArchiveContents::CarriedFile> carriedFilesOf(const Dict& archive)
{
    std::vector<SpriteArchiveContents::CarriedFile> files;
    for (const Value& entry : archive.getArray("usedCastFileContents")) {
        if (!entry.isDict())
            continue;
        const Value& name = entry.dict().value("fileName");
        const Value& contents = entry.dict().value("contentsData");
        if (name.isString() && contents.isData())
            files.push_back({name.toString(), contents.toData()});
    }
    return files;
}

QStringList usedCastFilesOf(const Dict& archive)
{
    QStringList paths;
    for (const Value& path : archive.getArray("usedCastFiles")) {
        // A relative path would depend on the working directory, and a NUL would cut the path
        // short in system calls.
        if (path.isString() && path.toString().startsWith('/') && !path.toString().contains(QChar(0)))
            paths.push_back(path.toString());
    }
    return paths;
}

} // namespace

bool SpriteArchiveReader::isPlainFileName(const QString& name)
{
    return !name.isEmpty() && name != "." && name != ".." && !name.contains('/') && !name.contains(QChar(0));
}

std::optional<SpriteArchiveContents> SpriteArchiveReader::read(const QByteArray& data, QString* reason)
{
    std::optional<Value> value = data.isEmpty() ? std::nullopt : Archive::unarchive(data, nullptr);
    if (!value || !value->isDict()) {
        setReason(reason, spriteArchiveReaderText("It holds no sprites of this program."));
        return std::nullopt;
    }
    Dict& archive = value->dict();
    const Value& version = archive.value("spriteVersion");
    if (!version.isNumber()) {
        setReason(reason, spriteArchiveReaderText("It has no sprite version."));
        return std::nullopt;
    }
    // Compared in 64 bits before the narrowing below: 4294967297 is refused here, where an int
    // could have turned it into 1.
    if (version.toInt64() > kSpriteVersion) {
        Log::write(QString("Cannot import this sprite because its version is %1").arg(version.toInt64()));
        setReason(reason, spriteArchiveReaderText("It was made by a newer version of the program (sprite version %1).")
                              .arg(version.toInt64()));
        return std::nullopt;
    }
    SpriteArchiveContents contents;
    contents.version = version.toInt();
    // This empties the item dictionaries inside the archive; the calls after it read other keys.
    contents.items = takeItems(archive);
    contents.carriedFiles = carriedFilesOf(archive);
    contents.usedCastFiles = usedCastFilesOf(archive);
    if (Value* origins = archive.find(SpriteLinkOrigins::kKey))
        contents.linkOrigins = std::move(*origins);
    // Also reached when items were stored but none was a dictionary.
    if (contents.items.empty()) {
        setReason(reason, spriteArchiveReaderText("It holds no sprites."));
        return std::nullopt;
    }
    if (contents.items.size() > size_t(kMaxItems) || contents.carriedFiles.size() > size_t(kMaxMediaFiles) ||
        contents.usedCastFiles.size() > kMaxMediaFiles) {
        setReason(reason, spriteArchiveReaderText("It holds more sprites or media files than the program takes at once."));
        return std::nullopt;
    }
    std::int64_t tableEntries = 0;
    for (const Dict& item : contents.items) {
        // The total runs across items, so two trees that each fit can be refused together, and
        // counting stops at the first item that passes the limit.
        tableEntries += FrameTableBudget::entriesOfSpriteTree(item);
        if (tableEntries > FrameTableBudget::kMaxDocumentEntries) {
            setReason(reason, spriteArchiveReaderText("Its sprites would take more memory than a whole document may."));
            return std::nullopt;
        }
    }
    return contents;
}
