#pragma once

#include <QColor>
#include <QString>

// The image name of each sprite kind's icon, shared by the outline, the bars, the sprite library and the
// inspector's sprite area, and how a sprite's name is written on its bar there.
class SpriteKindIcons
{
public:
    // Kinds without an icon of their own (and kinds not known) show a rectangle.
    static QString IconForSpriteKind(int kind);
    // The bar texture of the kind ("icnTracks_<kind>"; kinds not known take the rectangle's).
    static QString BarTextureForSpriteKind(int kind);
    // The colour of a name written on the kind's bar texture: dark on the light textures, else light.
    static QColor NameColorForSpriteKind(int kind);
    static QColor darkNameColor() { return {64, 64, 64}; }
};
