#pragma once

#include "Platform/PropertyList/Value.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

class ZTSprite;
class ZTTreeNode;

// The one form in which sprites leave and enter the program: an archived dictionary that is the content of
// a sprite file (".ovxobj") and the data of the sprite pasteboard type. A sprite file holds "itemDict" (the
// saved node with its subtree); pasteboard data holds "itemDictArray". Both may list the media the sprites
// use ("usedCastFiles", absolute paths), a sprite file may carry those files themselves
// ("usedCastFileContents"), and both carry "spriteVersion".
class SpriteArchive
{
public:
    static constexpr int kSpriteVersion = 160000;
    static inline const QString kPasteboardType = QStringLiteral("ZTSpritePboardType");
    static inline const QString kExtension = QStringLiteral("ovxobj");

    // What a copy into a folder does with a different file of the same name that is there already.
    enum class SameNameInFolder
    {
        // The file stays; the path answered is the source's own, so nobody is handed the wrong file.
        Keep,
        // The file is replaced (for a folder that holds nothing but copies made for the pasteboard).
        Replace
    };

    // Writes the sprite file of the sprite's tree node atomically: with `includeTextures` the media files'
    // contents go into the file, otherwise only their absolute paths. False when the sprite has no tree node
    // or the file cannot be written, with the reason in `error` when given.
    static bool SaveSpriteToFileIncludeTextures(const ZTSprite* sprite, const QString& path,
                                                bool includeTextures, QString* error = nullptr);
    // The archive of one node's item dictionary; with the node it was taken from, the origins of its links
    // (SpriteLinkOrigins) when it holds any.
    static Dict SpriteFileDict(const Dict& itemDict, bool includeTextures, const ZTTreeNode* node = nullptr);
    // The pasteboard's archive of the sprites' nodes, each with its subtree, in order, and the origins of
    // their links when they hold any.
    static Dict PasteboardDict(const std::vector<ZTSprite*>& sprites);

    // One {"fileName", "contentsData"} per path naming a readable regular file of a media kind; none when
    // no file could be read.
    static std::optional<ValueArray> GetUsedCastFilesContents(const QStringList& paths);

    // For each path, the path of the file of the same name in `folder`, copied there unless it lies there
    // already; a copy that fails, or a path naming no regular file of a media kind, is skipped and answers
    // the source's path. One answer per path, in order.
    static QStringList CopyCastFileBeforePasteToFolder(const QStringList& paths, const QString& folder,
                                                       SameNameInFolder sameName = SameNameInFolder::Keep);

    // The archived dictionary of pasteboard data or a sprite file; none when the data is not an archive of
    // a dictionary.
    static std::optional<Dict> unarchive(const QByteArray& data);
    // Taken by value: a dictionary becomes the archived value by moving, where a reference would be copied.
    static QByteArray archive(Dict archiveDict);
};
