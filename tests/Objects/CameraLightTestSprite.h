/*
 * A sprite for tests that has fixed timing, no child sprites and its own value tables. A parameter
 * write is logged first, then put into the table, then passed on to the cast object, so a test can
 * check any of the three.
 */
#pragma once

#include "Objects/ObjectSprite.h"
#include "Objects/ZTGLObject.h"

#include <utility>
#include <vector>

// A sprite with per-frame tables and no curves: a write-back records the value and puts it into every
// frame of the table, as a constant axis would take it.
class CameraLightTestSprite : public ObjectSprite
{
public:
    explicit CameraLightTestSprite(float duration = 100.0f, float start = 0.0f)
        : mStart(start), mDuration(duration)
    {
    }

    void setConstant(int parameter, float value)
    {
        // Frames run from 0 to the duration inclusive, hence the + 1: a duration of 100 gives 101
        // entries. A fraction of a frame is cut off.
        mTables[parameter] = std::vector<float>(static_cast<size_t>(mDuration) + 1, value);
    }

    QString spriteName() const override { return mName; }
    int spriteKind() const override { return 0; }
    bool GetLocked() const override { return false; }
    ZTGLObject* castObject() const override { return mCast; }
    void AddOwner(ObjectSprite* owner) override { mOwnerList.push_back(owner); }
    void RemoveOwner(ObjectSprite* owner) override { std::erase(mOwnerList, owner); }
    std::vector<ObjectSprite*> childSprites() const override { return {}; }
    std::vector<ObjectSprite*> descendantSprites() const override { return {}; }

    float start() const override { return mStart; }
    float duration() const override { return mDuration; }
    const SpriteValueTables& mParametersCode() const override { return mTables; }
    const std::vector<ObjectSprite*>& mOwners() const override { return mOwnerList; }
    void SetTimeParameterTo(int tag, float value) override
    {
        writes.emplace_back(tag, value);
        // Only a parameter that already has a table is refilled. A write to one without values is
        // logged and passed on but creates no table.
        if (tag >= 0 && tag < 76 && !mTables[tag].empty())
            setConstant(tag, value);
        if (mCast)
            mCast->SetTimeParameterTo(tag, value);
    }

    QString mName = "Sprite";
    // Not owned. With null, a write ends at this sprite.
    ZTGLObject* mCast = nullptr;
    std::vector<std::pair<int, float>> writes;

private:
    float mStart;
    float mDuration;
    SpriteValueTables mTables;
    std::vector<ObjectSprite*> mOwnerList;
};
