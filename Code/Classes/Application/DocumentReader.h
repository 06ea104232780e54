#pragma once

#include "Platform/PropertyList/Value.h"

#include <QString>
#include <QStringList>

#include <optional>

// Reads an animation document file and checks everything about it that could fail, before anything of the
// open document is touched: a damaged or hostile file is refused with its alert while the open document
// stays as it is.
class DocumentReader
{
public:
    // A document that can be applied to the scene.
    struct Contents
    {
        QString path;
        // The file's dictionary; keys whose values are unusable have been removed, so they take the
        // defaults of missing keys.
        Dict fileMainDict;
        int fileVersion = 0;
        // The decoded "spritesDict", or the tree of a new document when the file has none.
        Dict spritesDict;
        // The decoded and migrated "gBackground"; none gives the default background.
        std::optional<Dict> background;
        // The keys removed because their values were unusable, for the alert after opening: of the wrong
        // type, or of the right type and out of range.
        QStringList leftOutKeys;
        QStringList outOfRangeKeys;
    };

    // Shows the alert of the refusal and answers nothing when the file cannot be opened.
    static std::optional<Contents> ReadDocumentFile(const QString& path);
    // Whether the file begins as a property list does, as every document does: a movie or an image chosen
    // by mistake does not.
    static bool BeginsAsPropertyList(const QString& path);

    // The sprite tree of a new document (resource ":/spriteDict"); none when it cannot be read.
    static std::optional<Dict> NewDocumentSpritesDict();
    // Moves the keys of older backgrounds to their current names.
    static void MigrateBackground(Dict& background, const Dict& fileMainDict);
};
