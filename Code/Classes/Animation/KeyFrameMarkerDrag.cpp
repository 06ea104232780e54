#include "Animation/KeyFrameMarkerDrag.h"

#include "Animation/KeyFrameEditor.h"
#include "Animation/OVUndo.h"
#include "Animation/PlaybackClockGlobals.h"
#include "Animation/SpriteSelection.h"
#include "Animation/SpriteTreeViews.h"
#include "Animation/TimelineHooks.h"
#include "Animation/ZTSprite.h"
#include "Objects/AnimationGlobals.h"

#include <QCoreApplication>

#include <algorithm>
#include <cmath>

std::unique_ptr<KeyFrameMarkerDrag> KeyFrameMarkerDrag::begin(int frame)
{
    ZTSprite* selected = gSpritesSelectedSprite;
    if (gIsExporting || !selected || selected->GetLocked())
        return nullptr;
    return std::unique_ptr<KeyFrameMarkerDrag>(new KeyFrameMarkerDrag(frame, gMultiSelectedSprites));
}

// The neighbours are the selected sprite's key frames; a key stays one frame clear of them, so keys of one
// curve never meet or change order.
KeyFrameMarkerDrag::KeyFrameMarkerDrag(int frame, std::vector<ZTSprite*> sprites)
    : mStartFrame(frame), mFrame(frame), mSprites(std::move(sprites))
{
    ZTSprite& selected = *gSpritesSelectedSprite;
    mMinFrame = 0;
    mMaxFrame = gEndTime;
    for (const int location : selected.CollectKeyFrameMarkerLocations()) {
        const int keyFrame = selected.startFrame() + location;
        if (keyFrame < frame)
            mMinFrame = std::max(mMinFrame, keyFrame + 1);
        else if (keyFrame > frame)
            mMaxFrame = std::min(mMaxFrame, keyFrame - 1);
    }
    mMinFrame = std::max(mMinFrame, selected.startFrame());
    mMaxFrame = std::min(mMaxFrame, int(std::trunc(selected.start() + selected.duration())));
    mMaxFrame = std::max(mMaxFrame, mMinFrame);
    mUndo = std::make_unique<OVUndoBracket>(gUndoObj, mSprites);
    collectAt(frame);
}

KeyFrameMarkerDrag::~KeyFrameMarkerDrag()
{
    finish();
}

void KeyFrameMarkerDrag::collectAt(int frame)
{
    for (ZTSprite* sprite : mSprites)
        sprite->CollectKeyFrameElementsAtGlobalTime(frame);
}

void KeyFrameMarkerDrag::moveKeysTo(int frame)
{
    for (ZTSprite* sprite : mSprites)
        KeyFrameEditor(*sprite).MoveKeyFrameElementsToGlobalTime(float(frame));
    mFrame = frame;
}

int KeyFrameMarkerDrag::moveTo(double location, bool command)
{
    if (mFinished)
        return mFrame;
    double frame = std::trunc(location);
    if (command)
        frame = std::trunc(frame / kSnapStep) * kSnapStep;
    const int clamped = int(std::clamp(frame, double(mMinFrame), double(mMaxFrame)));
    if (clamped != mFrame) {
        moveKeysTo(clamped);
        SpriteTreeViews::current().ActiveParameterOutlets_UpdateToCurrentTime();
    }
    return mFrame;
}

void KeyFrameMarkerDrag::remove()
{
    if (mFinished)
        return;
    mFinished = true;
    // Back where they were, unrecorded, so that the deletion's own undo step brings them back there.
    moveKeysTo(mStartFrame);
    mUndo->commit(QString());
    collectAt(mStartFrame);
    for (ZTSprite* sprite : mSprites)
        KeyFrameEditor(*sprite).RemoveAllPointsFromKeyFrame();
}

QString KeyFrameMarkerDrag::finish()
{
    if (mFinished)
        return {};
    mFinished = true;
    const QString name = mFrame == mStartFrame
                             ? QString()
                             : QCoreApplication::translate("KeyFrameMarkerDrag", "Move KeyFrame");
    mUndo->commit(name);
    for (ZTSprite* sprite : mSprites)
        sprite->CollectKeyFrameElementsAtGlobalTime(gPlayBackTime);
    TimelineHooks::current().RefreshKeyFramesMarkersInRulerView();
    TimelineHooks::current().SetContentsWithSelectedSprite();
    return name;
}
