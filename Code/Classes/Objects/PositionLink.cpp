/*
 * Ties an object to a followed sprite and turns that sprite's point and rotation into an OpenGL
 * transformation. follow() sets the link and registers the owner with the sprite, dropFor() undoes
 * both, and takeLinkedPoint() samples the followed object at a frame. applyTransformation()
 * multiplies the last sample into the current matrix, so it has to come after takeLinkedPoint()
 * for that frame.
 */
#include "Objects/PositionLink.h"

#include "Objects/ObjectServices.h"
#include "Objects/ObjectSprite.h"
#include "Objects/VectorMath.h"
#include "Objects/ZTGLObject.h"

#include <GL/gl.h>

#include <algorithm>

bool PositionLink::setLoopMode(int mode)
{
    if (mode < ZTGLObject::kLinkLoopNone || mode > ZTGLObject::kLinkLoopRepeat)
        return false;
    mLoopMode = mode;
    return true;
}

void PositionLink::resetSettings()
{
    mLookAhead = -1;
    mLoopMode = 0;
}

void PositionLink::follow(ObjectSprite* sprite, ObjectSprite* owner)
{
    ObjectServices& services = ObjectServices::current();
    // The old link is released first, so following the same sprite again ends with the owner
    // registered rather than removed.
    if (mSprite && owner)
        mSprite->RemoveOwner(owner);
    if (sprite) {
        mSprite = sprite;
        mCast = sprite->castObject();
        if (owner)
            sprite->AddOwner(owner);
        services.SetPositionsSpriteLinkOutlets(sprite);
        // When the sprite has no index the former one stays, and indexValue() can fall back to it.
        if (auto index = services.HierarchicalIndexOfSprite(sprite))
            mStoredIndex = index;
    } else {
        mSprite = nullptr;
        mCast = nullptr;
        services.SetPositionsSpriteLinkOutlets(nullptr);
        mStoredIndex.reset();
        mOutOfLink = false;
    }
}

void PositionLink::dropFor(ObjectSprite* sprite, ObjectSprite* owner)
{
    // Acts when either end of the link is named: the followed sprite or the owner itself.
    if (!mSprite || !sprite || (sprite != mSprite && sprite != owner))
        return;
    if (owner)
        mSprite->RemoveOwner(owner);
    mSprite = nullptr;
    mCast = nullptr;
    mStoredIndex.reset();
    ObjectServices::current().SetPositionsSpriteLinkOutlets(nullptr);
}

Value PositionLink::indexValue() const
{
    if (!mSprite)
        return Value();
    if (auto index = ObjectServices::current().HierarchicalIndexOfSprite(mSprite))
        return index->toValue();
    return mStoredIndex ? mStoredIndex->toValue() : Value();
}

void PositionLink::takeLinkedPoint(int globalFrame, int offset, bool held)
{
    mOutOfLink = false;
    mHeld = held;
    if (held) {
        std::fill_n(mLinkedPoint, 3, 0.0f);
        Mat4dIdentity(mRotationMatrix);
    }
    if (!mSprite || held)
        return;
    ZTGLObject* followed = mSprite->castObject();
    mOutOfLink = !followed || !followed->GetLinkedPointAtGlobalTimeOffsetLoopMode(mLinkedPoint, globalFrame,
                                                                                  offset, mLoopMode);
    if (followed && mLookAhead >= 0) {
        followed->GetRotationMatrix(mRotationMatrix);
        // The translation is cleared because applyTransformation() already moves by the linked
        // point.
        mRotationMatrix[12] = mRotationMatrix[13] = mRotationMatrix[14] = 0.0;
    }
}

void PositionLink::applyTransformation() const
{
    if (mHeld)
        return;
    // OpenGL multiplies on the right, so vertices are turned by the fixed angle first, then by the
    // followed rotation, and moved to the point last.
    glTranslatef(mLinkedPoint[0], mLinkedPoint[1], mLinkedPoint[2]);
    if (mLookAhead == -1)
        return;
    glMultMatrixd(mRotationMatrix);
    switch (mLookAhead) {
    case 0:
        glRotatef(90.0f, 0.0f, 1.0f, 0.0f);
        break;
    case 1:
        glRotatef(-90.0f, 0.0f, 1.0f, 0.0f);
        break;
    case 2:
        glRotatef(-180.0f, 0.0f, 1.0f, 0.0f);
        break;
    case 4:
        glRotatef(-90.0f, 0.0f, 0.0f, 1.0f);
        break;
    case 5:
        glRotatef(90.0f, 0.0f, 0.0f, 1.0f);
        break;
    // Mode 3 lands here and keeps the followed rotation without an extra turn.
    default:
        break;
    }
}
