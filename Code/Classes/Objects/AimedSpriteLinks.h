#pragma once

class ObjectSprite;

// The links that cameras (eye, target) and lights (source, target) hold besides the position link that
// every scene object has. A class that has them implements this; the loop check of links walks them too.
class AimedSpriteLinks
{
public:
    virtual ~AimedSpriteLinks() = default;

    virtual ObjectSprite* eyeSprite() const { return nullptr; }
    virtual ObjectSprite* targetSprite() const { return nullptr; }
    virtual ObjectSprite* sourceSprite() const { return nullptr; }
};
