#pragma once

#include "Browser/SpriteLibraryServices.h"

class ZTSprite;

// The sprite library's questions answered from the open document: a sprite dragged from the timeline is
// found by its link, written with the program's sprite file writer, and pictured by the stage showing it
// alone.
class ProgramSpriteLibraryServices : public SpriteLibraryServices
{
public:
    bool carriesSprite(const QMimeData& data) const override;
    std::optional<SpriteLibrarySprite> spriteOfDrag(const QMimeData& data) const override;
    QIcon iconForSpriteKind(int kind) const override;

    // Whether the library keeps the sprite's media in its sprite file: 2D texts and counters only while
    // they are saved as images, every other kind always.
    static bool keepsTextures(int kind, bool textAsImage);
    // The stage with only the sprite and its descendants switched on and nothing selected, shrunk into a
    // preview; null without a stage. Every switch and selection is back afterwards.
    static QImage renderPreview(ZTSprite& sprite);
};
