#include "Animation/FramesEdit.h"

#include "Animation/KeyFrameEditor.h"
#include "Animation/PlaybackClock.h"
#include "Animation/PlaybackClockGlobals.h"
#include "Animation/ZTSprite.h"
#include "Animation/ZTSprites.h"
#include "Animation/ZTTreeNode.h"
#include "Objects/AnimationGlobals.h"
#include "Platform/Undo/UndoManager.h"

#include <QCoreApplication>

#include <algorithm>
#include <limits>

namespace {

int endFrame(const ZTSprite& sprite)
{
    return sprite.startFrame() + sprite.durationFrames();
}

// The sprite of the folder holding `sprite`; null at the top of the tree.
ZTSprite* folderOf(const ZTSprite& sprite)
{
    const ZTTreeNode* node = sprite.mItem();
    return node && node->parent() ? node->parent()->sprite() : nullptr;
}

bool withinFolder(const ZTSprite& sprite)
{
    const ZTSprite* folder = folderOf(sprite);
    return folder && sprite.startFrame() >= folder->startFrame() && endFrame(sprite) <= endFrame(*folder);
}

} // namespace

FramesEdit::FramesEdit(ZTSprites& sprites, PlaybackClock& clock, UndoManager* undoManager)
    : mSprites(sprites), mClock(clock), mUndoManager(undoManager)
{
}

void FramesEdit::InsertFrames(int count, const FramesEditRequest& request)
{
    count = std::min(count, InsertableFrames(request));
    if (count > 0)
        recordedEdit(count, request, QCoreApplication::translate("FramesEdit", "Insert Frames"));
}

// A sprite holds a start and a duration up to their limits only: past them it would take fewer frames than
// the others, and its later keys would leave its span.
int FramesEdit::InsertableFrames(const FramesEditRequest& request) const
{
    int room = std::numeric_limits<int>::max();
    const std::vector<ZTSprite*> sprites = spritesOf(request);
    for (const ZTSprite* sprite : sprites) {
        const int start = sprite->startFrame();
        const int duration = sprite->durationFrames();
        if (request.atFrame <= start)
            room = std::min(room, ZTSprite::kMaxStart - start);
        else if (request.atFrame < start + duration)
            room = std::min(room, ZTSprite::kMaxDuration - duration);
    }
    // A folder grows by at most the frames inserted to hold what it holds.
    for (const ZTSprite* folder : foldersOf(sprites))
        room = std::min(room, ZTSprite::kMaxDuration - folder->durationFrames());
    return std::max(room, 0);
}

void FramesEdit::DeleteFrames(int count, const FramesEditRequest& request)
{
    recordedEdit(-count, request, QCoreApplication::translate("FramesEdit", "Delete Frames"));
}

void FramesEdit::DeleteInsertFrames(int count, const FramesEditRequest& request)
{
    if (request.changeDuration)
        mClock.SetEndTime(endTimeAfter(count));
    editSprites(count, request);
}

// An end frame near the largest one a document may hold stops there rather than wrapping round.
double FramesEdit::endTimeAfter(int count)
{
    const long long end = std::clamp(static_cast<long long>(gEndTime) + count, 0LL,
                                     static_cast<long long>(PlaybackClock::kMaxEndTime));
    return double(end);
}

// The end frame is the clock's own undo record; the sprites are this edit's, in the same step.
void FramesEdit::recordedEdit(int count, const FramesEditRequest& request, const QString& actionName)
{
    if (!mUndoManager) {
        DeleteInsertFrames(count, request);
        return;
    }
    mUndoManager->beginUndoGrouping();
    if (request.changeDuration)
        mClock.SetEndTime(endTimeAfter(count));
    editSpritesRecorded(count, request, actionName);
    mUndoManager->setActionName(actionName);
    mUndoManager->endUndoGrouping();
}

void FramesEdit::editSpritesRecorded(int count, const FramesEditRequest& request, const QString& actionName)
{
    const std::vector<SpriteSnapshot> snapshots = snapshot(request);
    // The records hold a copy of this edit: the command that made it is gone by the time of an undo.
    mUndoManager->registerUndo([edit = *this, snapshots, count, request, actionName]() mutable {
        edit.restoreRecorded(snapshots, count, request, actionName);
    });
    editSprites(count, request);
}

void FramesEdit::restoreRecorded(const std::vector<SpriteSnapshot>& snapshots, int count,
                                 const FramesEditRequest& request, const QString& actionName)
{
    mUndoManager->registerUndo([edit = *this, count, request, actionName]() mutable {
        edit.editSpritesRecorded(count, request, actionName);
    });
    mUndoManager->setActionName(actionName);
    for (const SpriteSnapshot& entry : snapshots) {
        if (ZTSprite* sprite = mSprites.SpriteOfHierarchicalIndex(entry.index))
            sprite->SetUndoSpriteDict(entry.undoDict);
    }
    gPlayBackTime = std::clamp(request.atFrame, 0, gEndTime);
    mClock.UpdateWithPlayBackTimer();
}

std::vector<FramesEdit::SpriteSnapshot> FramesEdit::snapshot(const FramesEditRequest& request) const
{
    std::vector<SpriteSnapshot> snapshots;
    for (const HierarchicalIndex& index : request.spritesIndexes) {
        if (const ZTSprite* sprite = mSprites.SpriteOfHierarchicalIndex(index))
            snapshots.push_back({index, sprite->GetUndoSpriteDict()});
    }
    for (const ZTSprite* folder : foldersOf(spritesOf(request))) {
        if (const auto index = mSprites.HierarchicalIndexOfSprite(folder))
            snapshots.push_back({*index, folder->GetUndoSpriteDict()});
    }
    return snapshots;
}

std::vector<ZTSprite*> FramesEdit::spritesOf(const FramesEditRequest& request) const
{
    std::vector<ZTSprite*> sprites;
    for (const HierarchicalIndex& index : request.spritesIndexes) {
        ZTSprite* sprite = mSprites.SpriteOfHierarchicalIndex(index);
        if (sprite && std::find(sprites.begin(), sprites.end(), sprite) == sprites.end())
            sprites.push_back(sprite);
    }
    return sprites;
}

std::vector<ZTSprite*> FramesEdit::foldersOf(const std::vector<ZTSprite*>& sprites)
{
    std::vector<ZTSprite*> folders;
    for (const ZTSprite* sprite : sprites) {
        for (ZTSprite* folder = folderOf(*sprite); folder; folder = folderOf(*folder)) {
            if (std::find(sprites.begin(), sprites.end(), folder) == sprites.end() &&
                std::find(folders.begin(), folders.end(), folder) == folders.end())
                folders.push_back(folder);
        }
    }
    return folders;
}

// A sprite that lay within its folder still does after the edit: the folders that no longer reach its end
// grow to it, up the tree as far as each one lay within its own.
void FramesEdit::growFoldersHolding(const std::vector<ZTSprite*>& held)
{
    const auto isHeld = [&](const ZTSprite* sprite) {
        return std::find(held.begin(), held.end(), sprite) != held.end();
    };
    for (const ZTSprite* sprite : held) {
        const ZTSprite* inner = sprite;
        for (ZTSprite* folder = folderOf(*inner); folder && isHeld(inner); folder = folderOf(*folder)) {
            if (endFrame(*folder) < endFrame(*inner))
                setTiming(*folder, folder->startFrame(), endFrame(*inner) - folder->startFrame());
            inner = folder;
        }
    }
}

void FramesEdit::editSprites(int count, const FramesEditRequest& request)
{
    const std::vector<ZTSprite*> sprites = spritesOf(request);
    ZTSprite* reselected =
        request.selSpriteIndexes ? mSprites.SpriteOfHierarchicalIndex(*request.selSpriteIndexes) : nullptr;
    std::vector<ZTSprite*> held;
    for (ZTSprite* sprite : sprites) {
        if (withinFolder(*sprite))
            held.push_back(sprite);
    }
    for (ZTSprite* folder : foldersOf(sprites)) {
        if (withinFolder(*folder))
            held.push_back(folder);
    }
    mSprites.SelectSprite(nullptr);
    for (ZTSprite* sprite : sprites) {
        const bool inside = std::find(held.begin(), held.end(), sprite) != held.end();
        editSprite(*sprite, count, request.atFrame, inside ? folderOf(*sprite)->startFrame() : 0);
    }
    growFoldersHolding(held);
    if (reselected)
        mSprites.SelectSprite(reselected);
    gPlayBackTime = std::clamp(request.atFrame, 0, gEndTime);
    mClock.UpdateWithPlayBackTimer();
}

// A deletion takes from a spanning sprite only the frames it has after the edit frame, and never leaves it
// shorter than the shortest bar; a sprite after the frame moves back no further than the frame, so no start
// lands inside the frames that went, nor before `earliest`, the start of the folder that holds it.
void FramesEdit::editSprite(ZTSprite& sprite, int count, int frame, int earliest)
{
    const int start = sprite.startFrame();
    const int duration = sprite.durationFrames();
    const int end = start + duration;
    if (frame <= start) {
        const int moved = count < 0 ? std::max({start + count, frame, earliest}) : start + count;
        setTiming(sprite, std::max(0, moved), duration);
        return;
    }
    if (frame >= end)
        return;
    if (count > 0) {
        setTiming(sprite, start, duration + count);
        KeyFrameEditor(sprite).ShiftPointsAfterTo(frame, count);
        return;
    }
    const int removed = std::clamp(std::min(-count, end - frame), 0, std::max(0, duration - kMinDuration));
    if (removed == 0)
        return;
    KeyFrameEditor(sprite).ShiftPointsAfterTo(frame, -removed);
    setTiming(sprite, start, duration - removed);
}

void FramesEdit::setTiming(ZTSprite& sprite, int start, int duration)
{
    Dict timing = sprite.GetUndoSpriteDict();
    timing.set("start", start);
    timing.set("duration", duration);
    sprite.SetUndoSpriteDict(timing);
}
