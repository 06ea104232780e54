#pragma once

#include "Animation/DocumentSpriteTree.h"
#include "Animation/PlaybackClock.h"
#include "Animation/SpriteFrameDrawing.h"
#include "Animation/SpriteUndoCameraLightServices.h"
#include "Animation/ZTSprites.h"
#include "Application/DocumentTimeline.h"
#include "Application/MainViewCameras.h"
#include "Application/ProgramObjectServices.h"
#include "Application/ProgramStageDropServices.h"
#include "Application/ProgramStageKeyTargets.h"
#include "Application/SceneMediaUsage.h"
#include "Application/UndecodableMediaAlert.h"
#include "Objects/DocumentMediaCache.h"
#include "Stage/OVBackground.h"
#include "Stage/SpaceNavigatorClient.h"

#include <memory>

struct DocumentParts;
class StageWindow;
class TransportBar;
class ZTSpritesWindow;
class ZTGLManager;
class ZTMain;

// The live owners of a document's sprites, background, clock and stage: the sprite tree and the background
// take what a document holds, the clock plays it, and the scene manager draws it frame by frame in the
// stage window. Each joins the start-up at its own point and leaves at the release of the managers.
class StageDocumentParts : public DocumentSpriteTree, public DocumentTimeline, public SceneMediaUsage
{
public:
    explicit StageDocumentParts(StageWindow& window);
    ~StageDocumentParts() override;
    StageDocumentParts(const StageDocumentParts&) = delete;
    StageDocumentParts& operator=(const StageDocumentParts&) = delete;

    // Points the sprite tree, background, view cameras, timeline and media usage of `parts` at these
    // owners.
    void installInto(DocumentParts& parts);
    void registerHooks(ZTMain& main);

    ZTGLManager* manager() const { return mManager.get(); }
    PlaybackClock& clock() { return mClock; }
    ZTSprites& sprites() { return mSprites; }
    OVBackground& background() { return mBackground; }
    TransportBar* transport() const { return mTransport; }
    ZTSpritesWindow* timeline() const { return mTimeline; }

    // DocumentSpriteTree: the tree resolves media names against the folder of the document being read.
    bool LoadSpritesDict(Dict spritesDict) override;
    Dict GetSpritesDict() const override { return mSprites.GetSpritesDict(); }
    QByteArray ArchiveSpritesDict(QString* error = nullptr) const override
    {
        return mSprites.ArchiveSpritesDict(error);
    }
    std::optional<QByteArray> ArchiveSpritesDictSpilling(const BinaryPropertyListWriter::Spill& spill,
                                                         QString* error = nullptr) const override
    {
        return mSprites.ArchiveSpritesDictSpilling(spill, error);
    }
    QStringList ItemNames() const override { return mSprites.ItemNames(); }
    QStringList LeftOutItems() const override { return mSprites.LeftOutItems(); }
    void ReleaseRootNode() override { mSprites.ReleaseRootNode(); }
    void ShowLoadingFileWindow(const Dict& spritesDict) override
    {
        mSprites.ShowLoadingFileWindow(spritesDict);
    }
    QStringList TextContents() const override { return mSprites.TextContents(); }

    // DocumentTimeline
    int defaultSpriteDuration() const override;
    int endTime() const override;
    // Reading a document is no user edit: the end frame changes without an undo record.
    void SetEndTime(int frame) override;
    bool playInLoop() const override;
    void SetPlayInLoop(bool loop) override;
    void SetTimeMarkerTo(int frame) override { mClock.SetTimeMarkerTo(float(frame)); }
    void StopPlaying() override;

    // SceneMediaUsage: a file is in use when the cache holds it or the document's sprites or background name
    // it (textures not drawn yet are not in the cache, and their files must survive a purge).
    bool IsMediaFileInUse(const QString& fileName) const override;
    bool IsImageFileInUse(const QString& fileName) const override;
    void ReloadTexture(const QString& fileName) override { mMediaCache.ReloadTexture(fileName); }

private:
    void probeRenderer();
    void createSceneManager(Dict& preferences);
    void attachToWindow();
    void release();
    bool documentNamesFile(const QString& fileName) const;

    StageWindow& mWindow;
    ZTMain* mMain = nullptr;
    // Before the cache, whose textures tell it of pictures that do not decode.
    UndecodableMediaAlert mUndecodableMedia;
    DocumentMediaCache mMediaCache;
    ZTSprites mSprites;
    ProgramObjectServices mObjectServices{mSprites};
    SpriteUndoCameraLightServices mCameraLightServices;
    ProgramStageDropServices mDropServices;
    ProgramStageKeyTargets mKeyTargets;
    OVBackground mBackground;
    SpriteFrameDrawing mFrameDrawing;
    PlaybackClock mClock;
    MainViewCameras mViewCameras;
    SpaceNavigatorClient mNavigator;
    std::unique_ptr<ZTGLManager> mManager;
    // The timeline window's content, made with the stage and deleted with it: its views show this tree and
    // this clock.
    ZTSpritesWindow* mTimeline = nullptr;
    TransportBar* mTransport = nullptr;
};
