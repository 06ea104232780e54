#pragma once

#include <QString>

// The image name of each sprite kind's icon, shared by the outline, the bars, the sprite library and the
// inspector's sprite area.
class SpriteKindIcons
{
public:
    // Kinds without an icon of their own (and kinds not known) show a rectangle.
    static QString IconForSpriteKind(int kind);
};
