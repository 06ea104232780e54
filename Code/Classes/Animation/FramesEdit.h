#pragma once

#include "Animation/FramesEditRequest.h"
#include "Platform/PropertyList/Value.h"

#include <QString>

#include <vector>

class PlaybackClock;
class UndoManager;
class ZTSprite;
class ZTSprites;

// Inserting and deleting frames across the timeline: sprites that start at or after the frame move, sprites
// that span it grow or shrink with their later key frames moved along, and the end frame may follow (the
// clock records that change itself). A sprite within its folder stays within it, the folder growing to hold
// it, so none of its frames is hidden by the folder's end. One undo step per edit: undoing restores every
// changed sprite exactly as it was, keys that a deletion removed included; redoing makes the edit again.
class FramesEdit
{
public:
    // A deletion leaves every spanning sprite at least this many frames long.
    static constexpr int kMinDuration = 4;

    // `undoManager` may be null: nothing is recorded.
    FramesEdit(ZTSprites& sprites, PlaybackClock& clock, UndoManager* undoManager);

    // Inserts at most InsertableFrames(request); nothing, and nothing recorded, when none fit.
    void InsertFrames(int count, const FramesEditRequest& request);
    // The most frames an insertion may take so that every sprite it moves or lengthens moves by all of them.
    int InsertableFrames(const FramesEditRequest& request) const;
    void DeleteFrames(int count, const FramesEditRequest& request);
    // count > 0 inserts, count < 0 deletes; nothing recorded.
    void DeleteInsertFrames(int count, const FramesEditRequest& request);

private:
    struct SpriteSnapshot
    {
        HierarchicalIndex index;
        Dict undoDict;
    };

    void recordedEdit(int count, const FramesEditRequest& request, const QString& actionName);
    void editSpritesRecorded(int count, const FramesEditRequest& request, const QString& actionName);
    void restoreRecorded(const std::vector<SpriteSnapshot>& snapshots, int count,
                         const FramesEditRequest& request, const QString& actionName);
    std::vector<SpriteSnapshot> snapshot(const FramesEditRequest& request) const;
    // The sprites the request names that exist, each once.
    std::vector<ZTSprite*> spritesOf(const FramesEditRequest& request) const;
    // The folders above `sprites` that are not among them, each once.
    static std::vector<ZTSprite*> foldersOf(const std::vector<ZTSprite*>& sprites);
    void editSprites(int count, const FramesEditRequest& request);
    static void editSprite(ZTSprite& sprite, int count, int frame, int earliest);
    static void growFoldersHolding(const std::vector<ZTSprite*>& held);
    static double endTimeAfter(int count);
    static void setTiming(ZTSprite& sprite, int start, int duration);

    ZTSprites& mSprites;
    PlaybackClock& mClock;
    UndoManager* mUndoManager;
};
