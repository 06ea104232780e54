#pragma once

#include "Platform/PropertyList/Value.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

// What a sprite archive (the data of the sprite pasteboard type or the contents of a sprite file) holds,
// checked whole before anything is pasted.
struct SpriteArchiveContents
{
    // A media file that travels inside a sprite file ("usedCastFileContents").
    struct CarriedFile
    {
        QString fileName;
        QByteArray contents;
    };

    int version = 0;
    // "itemDict" alone when present, else the dictionaries of "itemDictArray", in order.
    std::vector<Dict> items;
    std::vector<CarriedFile> carriedFiles;
    // Absolute paths of the media the sprites use ("usedCastFiles").
    QStringList usedCastFiles;
    // Where the items and the sprites their links name were taken ("spriteLinkOrigins", SpriteLinkOrigins);
    // null when the archive does not say.
    Value linkOrigins;
};

// The one reader of sprite archives. The bytes come from any program on the desktop or from a file of
// anywhere: the archive must be a binary property list of a dictionary with a sprite version of this
// program or older and at least one item dictionary; entries of the wrong type are left out, and the
// counts of items and files are bounded. The item dictionaries themselves are checked when their nodes
// are built.
class SpriteArchiveReader
{
public:
    static constexpr int kSpriteVersion = 160000;
    static constexpr int kMaxItems = 100000;
    static constexpr int kMaxMediaFiles = 10000;

    // Nothing, with the reason (a sentence for the user) in `reason`, unless the archive can be pasted. An
    // archive of a newer program is also logged ("Cannot import this sprite because its version is %d").
    static std::optional<SpriteArchiveContents> read(const QByteArray& data, QString* reason);

    // A name from an archive may name a file of the document folder only when it is one plain path
    // component: not empty, not "." or "..", without "/" or NUL.
    static bool isPlainFileName(const QString& name);
};
