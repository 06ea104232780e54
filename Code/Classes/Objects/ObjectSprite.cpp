/*
 * The default answers are references to function-local statics, so they outlive the call.
 */
#include "Objects/ObjectSprite.h"

const SpriteValueTables& ObjectSprite::mParametersCode() const
{
    static const SpriteValueTables none;
    return none;
}

const std::vector<ObjectSprite*>& ObjectSprite::mOwners() const
{
    static const std::vector<ObjectSprite*> none;
    return none;
}
