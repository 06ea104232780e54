#pragma once

#include "Objects/HierarchicalIndex.h"
#include "Platform/PropertyList/Value.h"

#include <optional>

class ObjectSprite;
class ZTGLObject;

// The position link of a scene object: the sprite it follows, the index stored for documents and undo,
// the look-ahead and loop mode, and the followed point and rotation taken each frame. The follower's
// sprite is marked as an owner of the followed sprite while the link holds.
class PositionLink
{
public:
    ObjectSprite* sprite() const { return mSprite; }
    ZTGLObject* cast() const { return mCast; }
    const std::optional<HierarchicalIndex>& storedIndex() const { return mStoredIndex; }
    void setStoredIndex(const std::optional<HierarchicalIndex>& index) { mStoredIndex = index; }
    int lookAhead() const { return mLookAhead; }
    void setLookAhead(int lookAhead) { mLookAhead = lookAhead; }
    int loopMode() const { return mLoopMode; }
    // Answers false for a mode the placement has no rule for, which is not taken.
    bool setLoopMode(int mode);
    void resetSettings();

    // Follows `sprite` (null drops the link) on behalf of the owner's sprite; the loop check is the caller's.
    void follow(ObjectSprite* sprite, ObjectSprite* owner);
    // Drops the link when `sprite` is the followed one or the owner's own.
    void dropFor(ObjectSprite* sprite, ObjectSprite* owner);
    // The index of the followed sprite in the tree, else the stored one; null without a link.
    Value indexValue() const;

    // Takes the followed point at a global frame; out of link when the followed object has none. A held
    // link takes no point and turns nothing: the follower stands where its own values put it.
    void takeLinkedPoint(int globalFrame, int offset, bool held);
    bool outOfLink() const { return mOutOfLink; }
    const float* linkedPoint() const { return mLinkedPoint; }
    const double* rotationMatrix() const { return mRotationMatrix; }
    // Multiplies the modelview by the followed point and, with a look-ahead, the followed rotation.
    void applyTransformation() const;

private:
    ObjectSprite* mSprite = nullptr;
    ZTGLObject* mCast = nullptr;
    std::optional<HierarchicalIndex> mStoredIndex;
    int mLookAhead = -1;
    int mLoopMode = 0;
    bool mOutOfLink = false;
    bool mHeld = false;
    float mLinkedPoint[3] = {};
    double mRotationMatrix[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
};
