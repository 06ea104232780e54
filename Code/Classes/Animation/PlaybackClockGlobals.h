#pragma once

class ZTSprite;

// Program state of the playback clock that every subsystem reads. gPlayBackTime, gIsPlaying and
// gTicksPerSecond live with the rest of the frame state in AnimationGlobals.h.

// The frame to jump to on the next tick, -1 for none (set by scripts and the timeline ruler).
extern int gPendingPlayBackTime;
// The last frame of the animation, never below 0 (stored in documents as "gEndTime").
extern int gEndTime;
// Play in a loop (stored in documents as "gPlayInLoop").
extern bool gPlayInLoop;
// Unit of the rulers and of the frame counter: 0 frames, any other value seconds; -1 until the timeline
// sets it.
extern int gSpriteRulerUnits;
// The frames visible in the timeline's bars area, noted at play start and at seeks.
extern float gPlaybackVisibleMinX;
extern float gPlaybackVisibleMaxX;

// One-frame events of interactive playback: set by the stage's input handlers, read by scripts during the
// next tree walk, cleared after every frame and whenever playback starts or stops.
extern unsigned char gScriptKeyCharacter;
extern bool gPlaybackMouseDown;
extern ZTSprite* gClickedSprite;
