#pragma once

#include <QString>

#include <vector>

class ZTGLObject;

// What a scene object asks of the sprite that owns it. ZTSprite implements it; the object keeps a plain,
// non-owning pointer back to its sprite.
class ObjectSprite
{
public:
    virtual ~ObjectSprite() = default;

    virtual QString spriteName() const = 0;
    // The CastKind of the sprite's scene object (mSpriteKind).
    virtual int spriteKind() const = 0;
    // Surface edits are ignored while the sprite's node is locked.
    virtual bool GetLocked() const = 0;
    // The sprite's scene object (gCastOfSprite), or null while it has none.
    virtual ZTGLObject* castObject() const = 0;

    // Sprites whose objects follow this sprite register themselves as its owners.
    virtual void AddOwner(ObjectSprite* owner) = 0;
    virtual void RemoveOwner(ObjectSprite* owner) = 0;

    // The sprites of the direct children of the sprite's tree node, in order.
    virtual std::vector<ObjectSprite*> childSprites() const = 0;
    // The sprite itself followed by every sprite below its node, depth first (SpritesDescendentOfItem).
    virtual std::vector<ObjectSprite*> descendantSprites() const = 0;
};
