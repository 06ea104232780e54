#pragma once

#include "ObjectKinds/SongPictureSync.h"
#include "Objects/ZTGLObject.h"
#include "Platform/Media/SongMixer.h"

#include <QString>

#include <cstdint>
#include <memory>

class SongVoice;

// The sound object: plays a sound file while its sprite plays. The sprite seeks, starts and stops it through
// the media operations; the song adds a start offset into the sound, an automatic repeat, a choice of
// restarting when the animation loops, and a volume from parameter 16 times the running volume of the sprite
// tree. It draws nothing and stays silent while a movie is exported (the exporter writes its sound itself,
// from `songAbsolutePath`, `mStartAt` and the sprite's volume curve).
//
// A sound that cannot be decoded leaves the object in place with its path and without sound, noted as
// missing media of the document, so that it plays again once the file is back.
class ZTGLSong : public ZTGLObject
{
public:
    ZTGLSong();
    ~ZTGLSong() override;

    bool initWithSpriteCastDict(ObjectSprite* sprite, const Dict& castDict) override;
    Dict GetCastDict() const override;
    Dict GetUndoCastDictWithKeys(const QStringList& keys) const override;
    // The song's own keys that the snapshot holds; a different path opens that sound.
    void SetUndoCastDictWithDict(const Dict& undoDict) override;

    static int GetCastKind() { return kCastKindSong; }
    static void GetCastParameterFlags(CastParameterFlags& flags);
    bool CanMapFace(int) const override { return false; }
    bool AcceptsValuesOnPos(int indexOrTag) const override { return indexOrTag == kVolume; }
    int GetSlices() const override { return -1; }
    bool GetShowInternalFaces() const override { return false; }
    void SetDepth(bool) override {}
    bool GetDepth() const override { return true; }
    int ImageFaceSelected() const override { return -1; }
    int MovieFaceSelected() const override { return -1; }
    void SetSelected(bool) override {}
    void SetSelectedMulti(bool) override {}
    void SelectMovieFace(int) override {}
    void SetMakeBoundingBox(ZTGLGroup*) override {}

    // Opens the sound of a stored path (a bare name lies in the document's folder). False, with a log line,
    // when the path is empty or the sound cannot be decoded; the path is kept either way.
    bool SetSongPath(const QString& songPath);
    // Whether the file at an absolute path holds sound that a song can play, tried as `SetSongPath` opens
    // it; when not, the reason, naming the file. Lets a caller refuse a file before the song gives up the
    // sound it has.
    static bool CanPlaySoundFile(const QString& absolutePath, QString* reason);
    void ReleaseSong();

    void SetMediaTime(float seconds) override;
    void StartMedia(int mode) override;
    void StopMedia() override;
    float mediaDuration() const override { return mSongDuration; }
    void SetTimeParameterTo(int index, float value) override;
    float GetTimeParameter(int index) const override;
    void PlaceObjectWithSpriteCodeAndTime(const SpriteValueTables* tables, int frame) override;

    // The volume on the 8.8 scale (256 full) for parameter 16's value under a running tree volume (0-255).
    static float VolumeForParameter(float parameterValue, float volumeFactor);

    void SetStartAt(float seconds) { mStartAt = seconds; }
    float startAt() const { return mStartAt; }
    void SetAutoRepeat(bool autoRepeat) { mAutoRepeat = autoRepeat; }
    bool autoRepeat() const { return mAutoRepeat; }
    void SetDontRestartWhenLoop(bool dontRestart) { mDontRestartWhenLoop = dontRestart; }
    bool dontRestartWhenLoop() const { return mDontRestartWhenLoop; }

    const QString& songPath() const { return mSongPath; }
    // The sound file where the document's folder is now: a song brought into an untitled document moves
    // with it when it is first saved, while the sound keeps playing from the file it opened.
    QString songAbsolutePath() const;
    bool hasSound() const;
    // The volume last given to the sound (8.8 scale), and the one computed for the current frame (-1 before
    // any).
    float volume() const { return mVolume; }
    float oldVolume() const { return mOldVolume; }
    // The sound being played; null without a sound.
    const SongVoice* voice() const { return mVoice.get(); }

private:
    // The moment the frame being drawn reaches the screen, as the picture tells once it is there; the moment
    // asked when the picture says nothing (no view reports its frames, or none came for too long).
    static SongMixer::HeardAt momentFrameIsShown(int frame);
    // Once per frame shown: a sound that left the picture is placed again.
    void keepWithPicture();
    void followRepeats();

    QString mSongPath;
    // The usable absolute path of the sound file.
    QString mSongURL;
    std::unique_ptr<SongVoice> mVoice;
    float mSongDuration = 0.0f;
    float mVolume = 1.0f;
    float mOldVolume = -1.0f;
    float mStartAt = 0.0f;
    bool mAutoRepeat = true;
    bool mDontRestartWhenLoop = true;
    SongPictureSync mPictureSync;
    std::uint64_t mFramesShownChecked = 0;
    // The voice's repeats that the picture's tie has followed.
    int mRepeatsFollowed = 0;
};
