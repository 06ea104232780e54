#pragma once

#include "Browser/SpriteLibrarySprite.h"

#include <QIcon>

#include <optional>

class QMimeData;

// What the sprite library asks of the program: whether a drag carries a sprite of the open document, that
// sprite ready to be stored, and the icon of a sprite kind.
class SpriteLibraryServices
{
public:
    virtual ~SpriteLibraryServices() = default;

    virtual bool carriesSprite(const QMimeData& data) const = 0;
    // None when the drag names no sprite of the open document.
    virtual std::optional<SpriteLibrarySprite> spriteOfDrag(const QMimeData& data) const = 0;
    virtual QIcon iconForSpriteKind(int kind) const = 0;
};
