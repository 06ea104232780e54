#pragma once

#include <QImage>
#include <QString>

#include <optional>

// One package of the sprite library as the list shows it.
struct SpriteLibraryItem
{
    // Absolute path of the package folder.
    QString filePackagePath;
    // The package's name without its extension; renaming changes it.
    QString spriteName;
    // Known when the package says it ("spriteKind.txt") or the sprite came from the timeline.
    std::optional<int> spriteKind;
    // Null until loaded at the first selection, or made when the sprite came from the timeline.
    QImage previewImage;
};
