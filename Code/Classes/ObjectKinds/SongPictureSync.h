#pragma once

#include <cstdint>
#include <optional>

class PictureClock;

// Keeps a song's sound with the picture. A seek of the sprite ties a time of the sound to the frame being
// drawn: that time is to be heard when the screen shows that frame, and the sound moves on with the
// picture from there. Once per frame shown the song compares what is heard with where the picture stands;
// a sound that stays more than a frame away for several frames in a row is to be placed again, while a
// single late frame is let pass. When the picture jumps away from the frame the tie was made on (a loop
// that the sound plays through) the tie moves to where the sound stands.
class SongPictureSync
{
public:
    // Frames shown in a row with the sound more than a frame away before it is placed again.
    static constexpr int kFramesBeforePlacing = 3;

    // The sound at `soundSeconds` is due with `frame` of the clock.
    void tie(double soundSeconds, int frame);
    // The sound started again from `toSeconds` where it ended at `endSeconds`: it keeps its pace.
    void repeated(double endSeconds, double toSeconds);
    bool isTied() const { return mTied; }
    void untie() { mTied = false; }

    // The time of the sound that should be heard at `nowNs`, when the sound (heard at `heardSeconds`) has
    // been too far from it for long enough; none while it keeps time, or when the picture is not known.
    std::optional<double> placement(double heardSeconds, const PictureClock& picture, std::int64_t nowNs);

private:
    bool mTied = false;
    int mFrame = 0;
    // The time of the sound due with mFrame.
    double mSoundSeconds = 0.0;
    int mFramesAway = 0;
    int mSideAway = 0;
};
