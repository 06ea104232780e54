#pragma once

#include "Platform/PropertyList/Value.h"

#include <QSizeF>
#include <QStringList>

// The keys of a document's MetadataDict that every save computes.
class DocumentMetadata
{
public:
    struct Facts
    {
        int endTime = 0;
        QSizeF stageSize;
        // The distinct names of the sprite tree's items (DocumentSpriteTree::ItemNames).
        QStringList spriteNames;
        // The texts of the 2D and 3D text objects in tree order.
        QStringList texts;
    };

    static inline const QString kCreator = QStringLiteral("ORVX");

    static void AddThisFileMetadataTo(Dict& metadata, const Facts& facts);

    // The distinct non-empty names of all items below the root, parents before their children.
    static QStringList SpriteNames(const Dict& spritesDict);
    // CR, LF and TAB become spaces and runs of spaces become one.
    static QString RemoveUnusefulSpaces(const QString& text);
};
