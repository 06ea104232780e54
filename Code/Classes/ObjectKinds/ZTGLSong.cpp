/*
 * Opens a sound file as a voice of the shared mixer and keeps it in time with the picture.
 * SetSongPath replaces the voice, StartMedia and StopMedia run it, and each placed frame sets its
 * volume, follows its repeats and corrects its position. The path is kept when the file cannot be
 * opened, so the object survives and StartMedia can try again. The picture tie links a moment in
 * the sound to a playback time; it must be told of each seek and repeat before it is used to
 * correct the sound.
 */
#include "ObjectKinds/ZTGLSong.h"

#include "Animation/PictureClock.h"
#include "Animation/PlaybackClockGlobals.h"
#include "Objects/AnimationGlobals.h"
#include "Objects/DocumentMediaCache.h"
#include "Objects/FrameDrawingGlobals.h"
#include "Objects/MediaCache.h"
#include "Objects/ObjectServices.h"
#include "Objects/ObjectVersionScope.h"
#include "Platform/Media/AudioPlayhead.h"
#include "Platform/Media/SongMixer.h"
#include "Platform/Media/SongVoice.h"
#include "Platform/System/Log.h"
#include "Platform/System/RegularFile.h"

#include <algorithm>
#include <cmath>

namespace {
// Sound files in the document folder are recorded by the document's cache, which the stage installs.
DocumentMediaCache* documentCache()
{
    // Null when the current cache is of another kind, so callers test it and then simply record
    // nothing.
    return dynamic_cast<DocumentMediaCache*>(&MediaCache::current());
}

// Documents before this version hold the start offset in hundredths of a second.
constexpr int kStartAtInSecondsVersion = 153000;
} // namespace

ZTGLSong::ZTGLSong()
{
    mSizeW2 = 0.0f;
    mSizeH2 = 0.0f;
    mSizeD2 = 0.0f;
}

ZTGLSong::~ZTGLSong()
{
    // Stops the voice and takes the file off the document's list of sounds.
    ReleaseSong();
}

bool ZTGLSong::initWithSpriteCastDict(ObjectSprite* sprite, const Dict& castDict)
{
    Dict dict = castDict;
    dict.set("mTotSurfaces", 0);
    if (!ZTGLObject::initWithSpriteCastDict(sprite, dict))
        return false;
    mCastMediaIsAnimating = false;
    mSizeW2 = mSizeH2 = mSizeD2 = 0.0f;
    if (dict.contains("mStartAt")) {
        // An old document that holds 250 gives 2.5 seconds. Only the value read is converted, so a
        // document without the key keeps the member's default.
        mStartAt = dict.getFloat("mStartAt");
        if (gCurrentObjectVersion < kStartAtInSecondsVersion)
            mStartAt /= 100.0f;
    }
    if (!std::isfinite(mStartAt))
        mStartAt = 0.0f;
    mAutoRepeat = dict.getBool("mAutoRepeat", true);
    mDontRestartWhenLoop = dict.getBool("mDontRestartWhenLoop", true);
    // A song without a path is no object at all and fails here. One whose file cannot be opened is
    // still kept: the result of SetSongPath() below is passed over on purpose.
    if (dict.getString("songPath").isEmpty()) {
        Log::write(QStringLiteral("ZTGLSong SetSongPath songPath is nil"));
        return false;
    }
    SetSongPath(dict.getString("songPath"));
    return true;
}

void ZTGLSong::GetCastParameterFlags(CastParameterFlags& flags)
{
    flags.fill(0);
    flags[kVolume] = 1;
}

Dict ZTGLSong::GetCastDict() const
{
    Dict dict = ZTGLObject::GetCastDict();
    dict.set("className", "ZTGLSong");
    dict.set("songPath", mSongPath);
    dict.set("mStartAt", static_cast<double>(mStartAt));
    dict.set("mAutoRepeat", mAutoRepeat);
    dict.set("mDontRestartWhenLoop", mDontRestartWhenLoop);
    return dict;
}

Dict ZTGLSong::GetUndoCastDictWithKeys(const QStringList& keys) const
{
    // Only the keys asked for are added, unlike GetCastDict(), so a restore must leave alone
    // whatever the snapshot does not hold.
    Dict dict = ZTGLObject::GetUndoCastDictWithKeys(keys);
    dict.set("className", "ZTGLSong");
    if (keys.contains("songPath"))
        dict.set("songPath", mSongPath);
    if (keys.contains("mStartAt"))
        dict.set("mStartAt", static_cast<double>(mStartAt));
    if (keys.contains("mAutoRepeat"))
        dict.set("mAutoRepeat", mAutoRepeat);
    if (keys.contains("mDontRestartWhenLoop"))
        dict.set("mDontRestartWhenLoop", mDontRestartWhenLoop);
    return dict;
}

void ZTGLSong::SetUndoCastDictWithDict(const Dict& undoDict)
{
    ZTGLObject::SetUndoCastDictWithDict(undoDict);
    if (undoDict.getString("className") != QLatin1String("ZTGLSong"))
        return;
    // No conversion by version here: the snapshot was taken from the member, which is already in
    // seconds.
    if (undoDict.contains("mStartAt"))
        mStartAt = undoDict.getFloat("mStartAt");
    if (!std::isfinite(mStartAt))
        mStartAt = 0.0f;
    if (undoDict.contains("mAutoRepeat"))
        mAutoRepeat = undoDict.getBool("mAutoRepeat");
    if (undoDict.contains("mDontRestartWhenLoop"))
        mDontRestartWhenLoop = undoDict.getBool("mDontRestartWhenLoop");
    const QString path = undoDict.getString("songPath");
    // The file is opened again only when the path differs, since SetSongPath() stops the sound and
    // drops its position.
    if (!path.isEmpty() && path != mSongPath)
        SetSongPath(path);
}

QString ZTGLSong::songAbsolutePath() const
{
    return mSongPath.isEmpty() ? QString() : ObjectServices::current().GetAbsolutePathName(mSongPath);
}

bool ZTGLSong::hasSound() const
{
    return mVoice && mVoice->isOpen();
}

bool ZTGLSong::SetSongPath(const QString& songPath)
{
    if (songPath.isEmpty()) {
        Log::write(QStringLiteral("ZTGLSong SetSongPath songPath is nil"));
        return false;
    }
    // Must come before mSongURL changes, because ReleaseSong() uses the old address to remove the
    // old file from the cache. An empty path has returned above and leaves the present sound as it
    // was.
    ReleaseSong();
    mSongPath = songPath;
    mSongURL = ObjectServices::current().GetAbsolutePathName(songPath);
    // A path leading out of the document folder is refused unopened, and noted as the document names it.
    if (mSongURL.isEmpty()) {
        MediaCache::current().noteMissingMedia(songPath);
        return false;
    }
    // The voice stays local until it has opened, so a failed open leaves mVoice null and mCanDraw
    // false.
    auto voice = std::make_unique<SongVoice>(SongMixer::shared());
    QString error;
    if (!voice->open(mSongURL, &error)) {
        Log::write(QStringLiteral("ZTGLSong SetSongPath aQTSong is nil %1").arg(mSongURL));
        Log::write(error);
        MediaCache::current().noteMissingMedia(mSongURL);
        return false;
    }
    mVoice = std::move(voice);
    // The count of followed repeats belongs to the voice, so it starts again with the new one.
    mRepeatsFollowed = 0;
    if (DocumentMediaCache* cache = documentCache())
        cache->AddSongPath(mSongURL);
    mSongDuration = static_cast<float>(mVoice->duration());
    // A starting value only: the first placed frame works out the volume from the sprite's keys
    // and replaces it.
    mVolume = 1.0f;
    mVoice->setVolume(static_cast<int>(mVolume));
    mOldVolume = -1.0f;
    mCanDraw = true;
    return true;
}

bool ZTGLSong::CanPlaySoundFile(const QString& absolutePath, QString* reason)
{
    // A trial on a voice of its own, dropped on return; no song object or cache entry changes.
    SongVoice voice(SongMixer::shared());
    return voice.open(absolutePath, reason);
}

void ZTGLSong::ReleaseSong()
{
    // Cleared even when there is no voice, so a song whose file failed to open is not placed.
    mCanDraw = false;
    if (!mVoice)
        return;
    // The voice is stopped before it is destroyed. The cache entry is removed only when there was
    // a voice, as it is added only after a successful open.
    StopMedia();
    mVoice.reset();
    if (DocumentMediaCache* cache = documentCache())
        cache->DeleteSongPath(mSongURL);
    mSongDuration = 0.0f;
}

void ZTGLSong::SetMediaTime(float seconds)
{
    if (!mVoice)
        return;
    // With a start offset of 2.5, media time 3 is second 5.5 of the sound. The tie records that
    // this second belongs to the present playback time, so later corrections start from the right
    // place.
    const double soundSeconds = static_cast<double>(seconds) + mStartAt;
    mVoice->setCurrentTime(soundSeconds);
    mPictureSync.tie(soundSeconds, gPlayBackTime);
}

// Gives the mixer a function it can ask later for the moment the frame appears. It holds copies of
// the frame and of the asking time and no pointer to the song, so it stays valid if the song is
// released first.
SongMixer::HeardAt ZTGLSong::momentFrameIsShown(int frame)
{
    // Playback that starts, or loops, draws a frame that is not on the line yet: the first frame of a new
    // run can take far longer to reach the screen than the frames after it.
    return [frame, askedNs = AudioPlayhead::nowNanoseconds()]() -> std::optional<std::int64_t> {
        const PictureClock& picture = PictureClock::program();
        const std::int64_t now = AudioPlayhead::nowNanoseconds();
        // The real moment is used only when the picture clock is reliable now and its present run
        // contains this frame.
        if (picture.knowsPictureAt(now) && picture.runHolds(frame))
            return picture.momentOfFrame(frame);
        // No answer while a frame is still awaited, so the sound does not start ahead of the
        // picture.
        if (picture.awaitsFrameDrawn(now))
            return std::nullopt;
        // With no picture to wait for, the sound is due from the moment it was asked to play.
        return askedNs;
    };
}

void ZTGLSong::StartMedia(int mode)
{
    // A song already running is left alone, so starting it again neither restarts nor shifts it.
    if (mCastMediaIsAnimating)
        return;
    // A sound that was missing plays once its file is back.
    if (!mVoice && RegularFile::exists(songAbsolutePath()))
        SetSongPath(mSongPath);
    mCastMediaIsAnimating = true;
    // A sound that does not repeat and has reached its end stays silent.
    if (mVoice && !mAutoRepeat && mVoice->isDone())
        return;
    // Nothing is played aloud during an export, though the song still counts as running.
    if (mVoice && !gIsExporting)
        mVoice->playWhen(momentFrameIsShown(gPlayBackTime));
    if (mCastScript)
        mCastScript->StartMedia(mode);
}

void ZTGLSong::StopMedia()
{
    mCastMediaIsAnimating = false;
    if (mVoice)
        mVoice->stop();
}

void ZTGLSong::SetTimeParameterTo(int index, float value)
{
    // The value is cut to a whole number, as VolumeForParameter() does with a key. Other
    // parameters are ignored.
    if (index == kVolume && std::isfinite(value))
        mVolume = std::trunc(value);
}

float ZTGLSong::GetTimeParameter(int index) const
{
    return index == kVolume ? mVolume : 0.0f;
}

float ZTGLSong::VolumeForParameter(float parameterValue, float volumeFactor)
{
    if (!std::isfinite(parameterValue) || !std::isfinite(volumeFactor))
        return 0.0f;
    // The key is truncated before scaling: 200.7 with a factor of 127.5 gives 200 * 127.5 / 255 =
    // 100.
    return std::trunc(parameterValue) * volumeFactor / 255.0f;
}

void ZTGLSong::PlaceObjectWithSpriteCodeAndTime(const SpriteValueTables* tables, int frame)
{
    if (!mCanDraw || !tables || gIsExporting)
        return;
    // StartMedia() ignores a running song, so stopping it at the last frame is what lets the next
    // pass of the loop start it again.
    if (!mDontRestartWhenLoop && gPlayBackTime == gEndTime)
        StopMedia();
    const float volume = VolumeForParameter((*tables)[kVolume].valueAtFrame(frame), gVolumeFactor);
    mOldVolume = volume;
    // The voice is told only of a change. A key that is not finite has already become 0, so the
    // comparison never meets a NaN.
    if (volume != mVolume) {
        mVolume = volume;
        // Keys may hold any number; the voice's scale ends at silence and at full volume.
        if (mVoice)
            mVoice->setVolume(static_cast<int>(std::clamp(volume, 0.0f, float(SongVoice::kFullVolume))));
    }
    if (mVoice) {
        // Set on each frame, so a change to the repeat switch or the start offset reaches a voice
        // that is already playing.
        mVoice->setRepeatFrom(mAutoRepeat ? std::optional<double>(mStartAt) : std::nullopt);
        followRepeats();
    }
    // Runs after the repeats are followed, since the tie would otherwise compare the heard time
    // with a position from before the jump. The mixer is pumped afterwards, with any new placement
    // in force.
    keepWithPicture();
    SongMixer::shared().pump();
    if (mCastScript)
        mCastScript->PlaceObjectWithSpriteCodeAndTime(tables, frame);
}

// The voice repeats as it is mixed, without a gap; the picture's tie follows in the sound's own time. A
// repeat given back (the mixer mixing again from before it) is taken back from the tie as well.
void ZTGLSong::followRepeats()
{
    // Each repeat moves the tie from the end of the sound to the start offset: with 10 seconds and
    // an offset of 2, from 10 to 2. Several repeats since the last frame are followed one by one,
    // and the second loop undoes them with the two ends swapped.
    for (; mRepeatsFollowed < mVoice->repeats(); ++mRepeatsFollowed)
        mPictureSync.repeated(mVoice->duration(), mStartAt);
    for (; mRepeatsFollowed > mVoice->repeats(); --mRepeatsFollowed)
        mPictureSync.repeated(mStartAt, mVoice->duration());
}

void ZTGLSong::keepWithPicture()
{
    const PictureClock& picture = PictureClock::program();
    SongMixer& mixer = SongMixer::shared();
    // There is nothing to correct while the song is stopped, finished or not yet placed by the
    // mixer. The position is also checked at most once for each newly shown picture.
    if (!mVoice || !mCastMediaIsAnimating || mVoice->isDone() || !mixer.isPlaced(*mVoice) ||
        picture.framesShown() == mFramesShownChecked)
        return;
    mFramesShownChecked = picture.framesShown();
    // One reading of the time serves both the comparison and the new placement, so no delay slips
    // in between them. When the tie gives no position, the sound is left where it is.
    const std::int64_t now = AudioPlayhead::nowNanoseconds();
    if (const std::optional<double> due = mPictureSync.placement(mixer.heardTime(*mVoice), picture, now))
        mixer.place(*mVoice, *due, now);
}
