#include "Animation/PictureClock.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {
constexpr double kNanosecondsPerSecond = 1e9;
}

PictureClock& PictureClock::program()
{
    static PictureClock clock;
    return clock;
}

PictureClock::PictureClock(double framesPerSecond)
    : mFramesPerSecond(framesPerSecond > 0.0 && std::isfinite(framesPerSecond) ? framesPerSecond : 60.0)
{
}

void PictureClock::frameShown(int frame, std::int64_t nowNs)
{
    ++mFramesShown;
    const bool continues = mInRun && frame >= mRunLastFrame && frame - mRunLastFrame <= stepsSinceLast(nowNs);
    if (!continues) {
        clearLine();
        // Playback that starts shows its first frame a while after drawing it; the frames drawn meanwhile
        // belong to the run. After a loop or a seek the frames before it do not.
        mRunFirstFrame = mInRun ? frame : std::numeric_limits<int>::min();
    } else if (!lineEmpty() && (nowNs < lineBack().ns || nowNs - lineBack().ns > kStaleNanoseconds)) {
        clearLine();
    }
    mInRun = true;
    mRunLastFrame = frame;
    mRunLastNs = nowNs;
    pushLine({frame, nowNs});
}

const PictureClock::Shown& PictureClock::lineBack() const
{
    return mLine[(mLineNext + kFramesKept - 1) % kFramesKept];
}

void PictureClock::pushLine(Shown shown)
{
    mLine[mLineNext] = shown;
    mLineNext = (mLineNext + 1) % kFramesKept;
    mLineCount = std::min(mLineCount + 1, kFramesKept);
}

// The clock steps at most once per period of wall time, and a late tick at most kLongestStep frames.
int PictureClock::stepsSinceLast(std::int64_t nowNs) const
{
    const double periods = static_cast<double>(nowNs - mRunLastNs) / kNanosecondsPerSecond * mFramesPerSecond;
    return kLongestStep + static_cast<int>(std::clamp(std::ceil(periods), 0.0, 1e6));
}

void PictureClock::frameDrawn(int frame, std::int64_t nowNs)
{
    mFrameDrawn = frame;
    mFrameDrawnNs = nowNs;
    mDrawnFrameAwaited = true;
}

void PictureClock::drawnFrameShown(std::int64_t nowNs)
{
    mDrawnFrameAwaited = false;
    frameShown(mFrameDrawn, nowNs);
}

bool PictureClock::awaitsFrameDrawn(std::int64_t nowNs) const
{
    return mDrawnFrameAwaited && nowNs - mFrameDrawnNs <= kAwaitedNanoseconds;
}

void PictureClock::forget()
{
    clearLine();
    mInRun = false;
    mDrawnFrameAwaited = false;
}

bool PictureClock::knowsPictureAt(std::int64_t nowNs) const
{
    return !lineEmpty() && nowNs - lineBack().ns <= kStaleNanoseconds;
}

double PictureClock::lineOrigin() const
{
    if (lineEmpty())
        return 0.0;
    // Asked at every frame while a song plays: the median is taken on the stack.
    std::array<double, kFramesKept> origins{};
    const std::size_t oldest = (mLineNext + kFramesKept - mLineCount) % kFramesKept;
    for (std::size_t index = 0; index < mLineCount; ++index) {
        const Shown& shown = mLine[(oldest + index) % kFramesKept];
        origins[index] =
            shown.frame - static_cast<double>(shown.ns) / kNanosecondsPerSecond * mFramesPerSecond;
    }
    const auto end = origins.begin() + static_cast<std::ptrdiff_t>(mLineCount);
    const auto middle = origins.begin() + static_cast<std::ptrdiff_t>(mLineCount / 2);
    std::nth_element(origins.begin(), middle, end);
    return *middle;
}

double PictureClock::frameAt(std::int64_t ns) const
{
    return lineOrigin() + static_cast<double>(ns) / kNanosecondsPerSecond * mFramesPerSecond;
}

std::int64_t PictureClock::momentOfFrame(double frame) const
{
    return static_cast<std::int64_t>(std::llround((frame - lineOrigin()) / mFramesPerSecond * kNanosecondsPerSecond));
}

bool PictureClock::runHolds(int frame) const
{
    return mInRun && frame >= mRunFirstFrame && frame <= mRunLastFrame + kLongestStep;
}
