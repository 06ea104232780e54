#pragma once

#include "Platform/PropertyList/Archive.h"
#include "Platform/PropertyList/BinaryPropertyListWriter.h"
#include "Platform/PropertyList/Value.h"

#include <QStringList>

#include <optional>

// The document's sprite tree as the document reader and writer see it (the timeline controller owns it):
// the "spritesDict" of a document.
class DocumentSpriteTree
{
public:
    virtual ~DocumentSpriteTree() = default;

    // Replaces the tree by the one of the dictionary, read at version gCurrentObjectVersion. False when no
    // tree could be built from it. A dictionary handed over whole lets the tree use its memory as it is built.
    virtual bool LoadSpritesDict(Dict spritesDict) = 0;
    // The root item's dictionary with all its "subItems".
    virtual Dict GetSpritesDict() const = 0;
    // The archive of GetSpritesDict(), byte for byte; empty on failure, with the reason in `error`.
    virtual QByteArray ArchiveSpritesDict(QString* error = nullptr) const = 0;
    // The same archive handed on to `spill` as it is made, where the tree is large enough for it to be
    // worth it (BinaryPropertyListWriter::writeWithItemsSpilling): answers the bytes before those handed
    // on, nothing on failure with the reason in `error`. A tree held whole answers the whole archive.
    virtual std::optional<QByteArray> ArchiveSpritesDictSpilling(const BinaryPropertyListWriter::Spill&,
                                                                 QString* error = nullptr) const
    {
        return Archive::madeOrNone(ArchiveSpritesDict(error));
    }
    // The distinct non-empty names of all items below the root, parents before their children.
    virtual QStringList ItemNames() const = 0;
    virtual void ReleaseRootNode() = 0;
    // Shows the loading window sized to the tree about to be built.
    virtual void ShowLoadingFileWindow(const Dict& spritesDict) = 0;
    // What the last LoadSpritesDict left out (damaged sprites, entries that are no sprites), one line each.
    virtual QStringList LeftOutItems() const { return {}; }
    // The plain texts of the 2D and 3D text objects, in tree order.
    virtual QStringList TextContents() const = 0;
};
