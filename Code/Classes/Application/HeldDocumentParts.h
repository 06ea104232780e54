#pragma once

#include "Animation/DocumentSpriteTree.h"
#include "Application/DocumentTimeline.h"
#include "Application/SceneMediaUsage.h"
#include "Stage/DocumentBackground.h"

// The parts of a document that the program keeps as data while it has no live owner for them (no sprite
// tree, background or stage views yet): whatever a document holds is written back unchanged, and every
// media file that the held data names counts as in use, so that no save, close or purge deletes it.
class HeldDocumentParts : public DocumentSpriteTree,
                          public DocumentBackground,
                          public DocumentTimeline,
                          public SceneMediaUsage
{
public:
    HeldDocumentParts();

    // DocumentSpriteTree
    bool LoadSpritesDict(Dict spritesDict) override;
    Dict GetSpritesDict() const override { return mSpritesDict; }
    QByteArray ArchiveSpritesDict(QString* error = nullptr) const override;
    QStringList ItemNames() const override;
    void ReleaseRootNode() override { mSpritesDict.clear(); }
    void ShowLoadingFileWindow(const Dict&) override {}
    QStringList TextContents() const override { return {}; }

    // DocumentBackground
    void SetBackgroundWithDict(const Dict* backgroundDict) override;
    Dict GetCastDict() const override { return mBackground; }
    void EmptyBackground() override { mBackground.clear(); }

    // DocumentTimeline
    int defaultSpriteDuration() const override { return kDefaultSpriteDuration; }
    int endTime() const override { return mEndTime; }
    void SetEndTime(int frame) override { mEndTime = frame; }
    bool playInLoop() const override { return mPlayInLoop; }
    void SetPlayInLoop(bool loop) override { mPlayInLoop = loop; }
    void SetTimeMarkerTo(int) override {}
    void StopPlaying() override;

    // SceneMediaUsage
    bool IsMediaFileInUse(const QString& fileName) const override;
    bool IsImageFileInUse(const QString& fileName) const override { return IsMediaFileInUse(fileName); }
    void ReloadTexture(const QString&) override {}

    static constexpr int kDefaultSpriteDuration = 800;

private:
    Dict mSpritesDict;
    Dict mBackground;
    int mEndTime = kDefaultSpriteDuration;
    bool mPlayInLoop = false;
};
