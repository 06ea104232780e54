#include "Animation/KeyFrameMarkerDrag.h"

#include "Animation/CurveRulerMarkers.h"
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

// The neighbours are the key frames of the selected sprite and of every sprite with keys that move; a key
// stays one frame clear of them, so keys of one curve never meet or change order.
KeyFrameMarkerDrag::KeyFrameMarkerDrag(int frame, std::vector<ZTSprite*> sprites)
    : mStartFrame(frame), mFrame(frame), mSprites(std::move(sprites))
{
    ZTSprite& selected = *gSpritesSelectedSprite;
    // Within the selected sprite's span and the animation; a key that lies outside them (keys may be added
    // anywhere) goes no further out, and the span never pulls it onto or past a neighbour.
    const int spanEnd = std::min(gEndTime, int(std::trunc(selected.start() + selected.duration())));
    mRange = {std::min(selected.startFrame(), frame), std::max(spanEnd, frame)};
    keepBetweenNeighbours(selected);
    for (ZTSprite* sprite : mSprites) {
        sprite->CollectKeyFrameElementsAtGlobalTime(frame);
        if (!sprite->gKeyFrameElements().empty())
            keepBetweenNeighbours(*sprite);
    }
    mUndo = std::make_unique<OVUndoBracket>(gUndoObj, mSprites);
    collectAt(frame);
}

void KeyFrameMarkerDrag::keepBetweenNeighbours(ZTSprite& sprite)
{
    CurveRulerMarkers::narrowToNeighbours(mRange, mStartFrame, sprite.CollectKeyFrameMarkerLocations(),
                                          sprite.startFrame());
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
    const int clamped = int(std::clamp(frame, double(mRange.first), double(mRange.last)));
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
