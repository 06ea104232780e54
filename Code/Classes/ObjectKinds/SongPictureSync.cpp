/*
 * Compares the heard time of a sound with the time due for the current picture frame, and asks for
 * a new placement once the gap has lasted. placement() counts its own calls, so it relies on
 * running once per shown frame after tie(); a sound back in time, or off to the other side,
 * restarts the count.
 */
#include "ObjectKinds/SongPictureSync.h"

#include "Animation/PictureClock.h"

#include <cmath>

void SongPictureSync::tie(double soundSeconds, int frame)
{
    mTied = true;
    mFrame = frame;
    mSoundSeconds = soundSeconds;
    mFramesAway = 0;
    mSideAway = 0;
}

void SongPictureSync::repeated(double endSeconds, double toSeconds)
{
    mSoundSeconds -= endSeconds - toSeconds;
}

std::optional<double> SongPictureSync::placement(double heardSeconds, const PictureClock& picture,
                                                 std::int64_t nowNs)
{
    if (!mTied || !picture.knowsPictureAt(nowNs))
        return std::nullopt;
    const double frameSeconds = 1.0 / picture.framesPerSecond();
    const double pictureFrame = picture.frameAt(nowNs);
    if (!picture.runHolds(mFrame)) {
        // The picture left the run the tie was made in: the sound goes on from where it is.
        mFrame = static_cast<int>(std::llround(pictureFrame));
        mSoundSeconds = heardSeconds - (pictureFrame - mFrame) * frameSeconds;
        mFramesAway = 0;
        return std::nullopt;
    }
    // Tied at 2.0 s to frame 20 at 10 frames a second, picture frame 25 makes 2.5 s due; a sound
    // heard at 2.65 s is 0.15 s ahead, and the third such call in a row returns 2.5.
    const double due = mSoundSeconds + (pictureFrame - mFrame) * frameSeconds;
    const double away = heardSeconds - due;
    const int side = away > frameSeconds ? 1 : away < -frameSeconds ? -1 : 0;
    if (side == 0 || side != mSideAway) {
        mSideAway = side;
        mFramesAway = side == 0 ? 0 : 1;
    } else {
        ++mFramesAway;
    }
    if (mFramesAway < kFramesBeforePlacing)
        return std::nullopt;
    mFramesAway = 0;
    mSideAway = 0;
    return due;
}
