/*
 * Turns sprites into archived dictionaries for files and the pasteboard, and handles the media
 * files they name. Saving goes from the tree node's dictionary through SpriteFileDict to the
 * archive bytes and an atomic write; PasteboardDict does the like for several sprites in memory.
 * Reading a media file's contents and copying it to a folder both pass through isMediaFile first.
 */
#include "Timeline/SpriteArchive.h"

#include "Animation/SpriteLinkOrigins.h"
#include "Animation/ZTSprite.h"
#include "Animation/ZTTreeNode.h"
#include "Objects/DocumentMediaCache.h"
#include "Objects/ObjectServices.h"
#include "Platform/PropertyList/Archive.h"
#include "Platform/System/AtomicSaveFile.h"
#include "Platform/System/FileOperations.h"
#include "Platform/System/RegularFile.h"
#include "Stage/StageViewGlobals.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

const QString kTextAsImagePreference = QStringLiteral("expSave2DTextAsImage");

// 2D texts and counters are written as images while the preference says so; a sprite file with textures
// wants them as images, and the user's own setting comes back afterwards.
class TextAsImageOverride
{
public:
    explicit TextAsImageOverride(bool asImage) : mPreferences(gStagePreferences)
    {
        // Without preferences both the constructor and the destructor do nothing.
        if (!mPreferences)
            return;
        // Whether the key existed is remembered apart from its value, so that a key that was
        // absent is removed again instead of being left behind with an empty value.
        mHadValue = mPreferences->contains(kTextAsImagePreference);
        mRemembered = mPreferences->value(kTextAsImagePreference);
        mPreferences->set(kTextAsImagePreference, asImage);
    }
    ~TextAsImageOverride()
    {
        if (!mPreferences)
            return;
        if (!mHadValue)
            mPreferences->remove(kTextAsImagePreference);
        else
            mPreferences->set(kTextAsImagePreference, mRemembered);
    }
    // A copy would put the setting back a second time, possibly over a later change.
    TextAsImageOverride(const TextAsImageOverride&) = delete;
    TextAsImageOverride& operator=(const TextAsImageOverride&) = delete;

private:
    Dict* mPreferences;
    bool mHadValue = false;
    Value mRemembered;
};

// Paths in archives come from strangers (pasteboard data, sprite files, documents): only media files are
// ever read to be carried along or copied, never a device, a FIFO or a file of any other kind.
bool isMediaFile(const QString& path)
{
    // The regular-file test comes first, so the kind is not even asked for when the path names
    // something else.
    return RegularFile::exists(path) &&
           ObjectServices::current().WhichFileKind(path) != ObjectServices::kUnknownFile;
}

// The source is read whole before the target is touched, so a failed read leaves the old target as
// it was.
bool replaceWithCopy(const QString& source, const QString& target)
{
    const std::unique_ptr<QFile> input = RegularFile::openForReading(source, nullptr);
    if (!input)
        return false;
    const QByteArray contents = input->readAll();
    if (input->error() != QFileDevice::NoError)
        return false;
    return AtomicSaveFile::writeWhole(target, contents);
}

} // namespace

Dict SpriteArchive::SpriteFileDict(const Dict& itemDict, bool includeTextures, const ZTTreeNode* node)
{
    Dict archiveDict{{"itemDict", itemDict}, {"spriteVersion", kSpriteVersion}};
    // Origins can be described only with the node at hand; without it the key is left out.
    if (node) {
        if (std::optional<Dict> origins = SpriteLinkOrigins::Describe({{node, &itemDict}}))
            archiveDict.set(SpriteLinkOrigins::kKey, std::move(*origins));
    }
    QStringList usedCastFiles;
    DocumentMediaCache::GetUsedCastFiles(itemDict, usedCastFiles);
    // A sprite that uses no media gets neither of the two media keys.
    if (usedCastFiles.isEmpty())
        return archiveDict;
    archiveDict.set("usedCastFiles", usedCastFiles);
    if (includeTextures) {
        // Unreadable files are skipped, so this list can be shorter than "usedCastFiles"; entries
        // go by their "fileName", not by position.
        if (std::optional<ValueArray> contents = GetUsedCastFilesContents(usedCastFiles))
            archiveDict.set("usedCastFileContents", std::move(*contents));
    }
    return archiveDict;
}

Dict SpriteArchive::PasteboardDict(const std::vector<ZTSprite*>& sprites)
{
    ValueArray items;
    std::vector<const ZTTreeNode*> nodes;
    QStringList usedCastFiles;
    for (const ZTSprite* sprite : sprites) {
        // Null sprites and those without a node are passed over. Items and nodes grow together, so
        // the same index means the same sprite in both.
        if (const ZTTreeNode* node = sprite ? sprite->mItem() : nullptr) {
            Dict itemDict = node->GetDict();
            // The same list is passed for each sprite and gathers the media of them all.
            DocumentMediaCache::GetUsedCastFiles(itemDict, usedCastFiles);
            items.push_back(std::move(itemDict));
            nodes.push_back(node);
        }
    }
    // The addresses are taken in a second pass, once items has stopped growing, as growth could
    // move the dictionaries.
    std::vector<std::pair<const ZTTreeNode*, const Dict*>> taken;
    for (size_t i = 0; i < items.size(); ++i)
        taken.emplace_back(nodes[i], &items[i].dict());
    // Must run before items is moved into the archive below, because the pairs point into it.
    std::optional<Dict> origins = SpriteLinkOrigins::Describe(taken);
    // Set, not listed in an initializer: a list's entries are copied, and the items are the archive.
    Dict archiveDict;
    archiveDict.set("itemDictArray", Value(std::move(items)));
    if (origins)
        archiveDict.set(SpriteLinkOrigins::kKey, std::move(*origins));
    archiveDict.set("spriteVersion", kSpriteVersion);
    if (!usedCastFiles.isEmpty())
        archiveDict.set("usedCastFiles", usedCastFiles);
    return archiveDict;
}

bool SpriteArchive::SaveSpriteToFileIncludeTextures(const ZTSprite* sprite, const QString& path,
                                                    bool includeTextures, QString* error)
{
    const ZTTreeNode* node = sprite ? sprite->mItem() : nullptr;
    if (!node) {
        if (error)
            *error = QStringLiteral("the sprite is not in the document");
        return false;
    }
    Dict itemDict;
    {
        // The scope holds the override just while the node is turned into a dictionary; the user's
        // setting is back before archiving and writing, which may fail. Without textures the
        // preference is forced to false, not left alone.
        TextAsImageOverride textAsImage(includeTextures);
        itemDict = node->GetDict();
    }
    const QByteArray data = Archive::archive(SpriteFileDict(itemDict, includeTextures, node), error);
    // Empty data counts as failure, and the file is then not written.
    return !data.isEmpty() && AtomicSaveFile::writeWhole(path, data, error);
}

std::optional<ValueArray> SpriteArchive::GetUsedCastFilesContents(const QStringList& paths)
{
    ValueArray contents;
    for (const QString& path : paths) {
        if (!isMediaFile(path))
            continue;
        const std::unique_ptr<QFile> file = RegularFile::openForReading(path, nullptr);
        if (!file)
            continue;
        const QByteArray data = file->readAll();
        // readAll returns whatever it got, so the error state is what tells a cut-off read from a
        // whole one.
        if (file->error() != QFileDevice::NoError)
            continue;
        contents.push_back(Dict{{"fileName", QFileInfo(path).fileName()}, {"contentsData", data}});
    }
    if (contents.empty())
        return std::nullopt;
    return contents;
}

QStringList SpriteArchive::CopyCastFileBeforePasteToFolder(const QStringList& paths, const QString& folder,
                                                           SameNameInFolder sameName)
{
    QStringList answer;
    const QString canonicalFolder = FileOperations::canonicalPath(folder);
    for (const QString& path : paths) {
        const QFileInfo source(path);
        const QString name = source.fileName();
        // A path ending in a slash has an empty name, and "." or ".." would make the target a
        // folder. Such paths are answered unchanged.
        if (name.isEmpty() || name == "." || name == ".." || !isMediaFile(path)) {
            answer.append(path);
            continue;
        }
        const QString target = QDir(folder).filePath(name);
        // Canonical paths are compared, so a folder reached through a symbolic link is still
        // recognized and the file is not copied onto itself.
        if (FileOperations::canonicalPath(source.path()) == canonicalFolder) {
            answer.append(target);
            continue;
        }
        // Say the folder holds a different "a.png": Keep answers the source's path, Replace
        // overwrites the file and answers the folder's. An equal file is reused without copying,
        // and a failed copy falls back to the source.
        bool inPlace = false;
        if (!QFileInfo::exists(target))
            inPlace = FileOperations::copyFile(path, target);
        else if (FileOperations::filesEqual(path, target))
            inPlace = true;
        else if (sameName == SameNameInFolder::Replace && QFileInfo(target).isFile())
            inPlace = replaceWithCopy(path, target);
        answer.append(inPlace ? target : path);
    }
    return answer;
}

std::optional<Dict> SpriteArchive::unarchive(const QByteArray& data)
{
    if (data.isEmpty())
        return std::nullopt;
    std::optional<Value> value = Archive::unarchive(data, nullptr);
    // An archive can hold other types at its top; dict() is reached only for a dictionary.
    if (!value || value->type() != Value::Type::Dictionary)
        return std::nullopt;
    return value->dict();
}

QByteArray SpriteArchive::archive(Dict archiveDict)
{
    return Archive::archive(Value(std::move(archiveDict)));
}
