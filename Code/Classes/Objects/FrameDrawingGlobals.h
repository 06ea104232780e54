#pragma once

// Multipliers that the tree walk of a frame passes down the sprite tree: each object multiplies them by
// its own fade (percent) and volume (0-255) for the objects drawn inside it, and the walk restores them
// after each child. Main thread only.

// 1.0 at the root of every frame.
extern float gFadeFactor;
// gMasterVolume at the root of every frame.
extern float gVolumeFactor;
// The program's master volume, 0-255.
extern float gMasterVolume;
