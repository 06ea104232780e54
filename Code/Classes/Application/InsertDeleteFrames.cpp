#include "Application/InsertDeleteFrames.h"

#include "Animation/FramesEdit.h"
#include "Animation/PlaybackClockGlobals.h"
#include "Animation/ZTSprite.h"
#include "Animation/ZTSprites.h"
#include "Animation/ZTTreeNode.h"
#include "Objects/AnimationGlobals.h"
#include "Platform/System/AlertService.h"

#include <QCoreApplication>

#include <algorithm>

bool InsertDeleteFrames::Open(int tag)
{
    if (tag != kInsertFramesTag && tag != kDeleteFramesTag)
        return false;
    if (mModeTag == 0)
        mCountText = QString::number(kFirstCount);
    mModeTag = tag;
    return true;
}

QString InsertDeleteFrames::title() const
{
    return isInsert() ? QCoreApplication::translate("ZTMain", "Insert Frames")
                      : QCoreApplication::translate("ZTMain", "Delete Frames");
}

bool InsertDeleteFrames::refuse(const QString& message)
{
    AlertService::instance().runAlert(labelText(), message, {QCoreApplication::translate("ZTMain", "OK")});
    return false;
}

bool InsertDeleteFrames::Apply(ZTSprites& sprites, FramesEdit& edit)
{
    bool numeric = false;
    const long long count = mCountText.trimmed().toLongLong(&numeric);
    if (!numeric || count <= 0)
        return refuse(QCoreApplication::translate("ZTMain", "Please insert a positive number of frames."));
    const int room = gEndTime - gPlayBackTime;
    if (!isInsert() && count > room) {
        mCountText = QString::number(room);
        return refuse(
            QCoreApplication::translate("ZTMain", "You can delete max %1 frames from this time point.")
                .arg(room));
    }
    // An insertion never pushes a frame past what a frame number can hold, nor a sprite past the timing it
    // can hold.
    const int frames = int(std::min<long long>(count, ZTSprite::kMaxDuration));
    const FramesEditRequest edited = request(sprites);
    const int insertable = edit.InsertableFrames(edited);
    if (isInsert() && frames > insertable) {
        mCountText = QString::number(insertable);
        return refuse(
            QCoreApplication::translate("ZTMain", "You can insert max %1 frames at this time point.")
                .arg(insertable));
    }
    if (isInsert())
        edit.InsertFrames(frames, edited);
    else
        edit.DeleteFrames(frames, edited);
    return true;
}

FramesEditRequest InsertDeleteFrames::request(const ZTSprites& sprites) const
{
    std::vector<ZTSprite*> concerned;
    const auto addSubtree = [&](const ZTTreeNode* node) {
        for (ZTSprite* sprite : sprites.SpritesDescendentOfItem(node)) {
            if (std::find(concerned.begin(), concerned.end(), sprite) == concerned.end())
                concerned.push_back(sprite);
        }
    };
    if (selectedSpritesOnly) {
        for (const ZTTreeNode* node : sprites.selection().selectedNodes())
            addSubtree(node);
    } else if (sprites.rootNode()) {
        addSubtree(sprites.rootNode());
    }

    FramesEditRequest request;
    for (const ZTSprite* sprite : concerned) {
        if (const auto index = sprites.HierarchicalIndexOfSprite(sprite))
            request.spritesIndexes.push_back(*index);
    }
    request.atFrame = gPlayBackTime;
    request.changeDuration = changeDuration;
    if (gSpritesSelectedSprite)
        request.selSpriteIndexes = sprites.HierarchicalIndexOfSprite(gSpritesSelectedSprite);
    return request;
}
