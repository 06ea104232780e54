#pragma once

// Which stretched frames an export renders and which output frames they make.
//
// The export renders the animation in a timeline stretched by factor = frame rate / 60 x sub-frames, one
// stretched frame per step. Output frame k (from 0) is made of the sub-frames at steps k x n .. k x n + n -
// 1, counted from the first stretched frame, so every output frame holds all its n sub-frames, and output
// frame k shows animation frame first + k x 60 / rate. The number of output frames depends on the range and
// the rate only: the frames whose time lies within first .. last.
struct ExportFramePlan
{
    // The animation's own frame rate: an export at this rate stretches nothing and ignores the blur.
    static constexpr double kTicksPerSecond = 60.0;
    // Longest stretched timeline an export accepts (frames), so that the stretched sprites' tables stay
    // within reach of memory.
    static constexpr double kMaxStretchedFrames = 4.0e6;

    // `subFrames` below 1 counts as 1.
    ExportFramePlan(int firstFrame, int lastFrame, double framesPerSecond, int subFrames);

    // Output frames (also the number of files of an image sequence) of a range; 0 for an empty range or a
    // rate below any frame.
    static int FilesToExport(int firstFrame, int lastFrame, double framesPerSecond);

    int stepCount() const { return outputFrames * subFrames; }
    int stretchedFrameOfStep(int step) const { return stretchedFirst + step; }
    int subFrameOfStep(int step) const { return step % subFrames; }
    // The animation time, in frames, the first output frame shows: its stretched frame is a whole frame, which
    // at most rates lies a little before the range's first frame.
    double firstFrameShown() const { return stretchedFirst / double(resampleFactor); }
    // The animation frame an output frame shows (the progress window's frame number).
    int animationFrameOfOutput(int outputFrame) const;
    // The stretched last frame of an animation of `endTime` frames fits the bound.
    bool fitsTimeline(int endTime) const;

    int firstFrame;
    int lastFrame;
    double framesPerSecond;
    int subFrames;
    float resampleFactor;
    int stretchedFirst;
    int outputFrames;
};
